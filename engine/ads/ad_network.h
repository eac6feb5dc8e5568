/*
 * An abstract network and three listener interfaces, one for each kind of request, so that game
 * code depends on neither the implementation nor its timing. Requests return nothing; the outcome
 * comes back as a call on the listener passed in, and load and show results carry the unit name so
 * that one listener can serve several units. The error enums get upper-case names through
 * EnumNames specialisations, which adErrorName searches when a result is logged.
 */
#pragma once
// The advertising network as the game sees it: initialise, load and show ad units,
// with listeners for the results. Listeners are components (or other engine objects);
// one that is gone when its result arrives simply misses it.
#include <array>
#include <string>
#include <utility>

#include "engine/core/field_traits.h"

namespace eng {

enum class AdInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class AdLoadError { Unknown, NoFill, InternalError, InvalidArgument, Timeout };
enum class AdShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, InternalError };
enum class AdShowCompletionState { Skipped, Completed, Unknown };

class AdInitializationListener {
public:
    virtual ~AdInitializationListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(AdInitializationError error, const std::string& message) = 0;
};

class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void onAdLoaded(const std::string& unit) = 0;
    virtual void onAdFailedToLoad(const std::string& unit, AdLoadError error, const std::string& message) = 0;
};

// A show that is refused ends in onShowFailure with no start before it. One that goes ahead gets
// onShowStart first and, when the ad ends, onShowComplete with how it ended.
class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void onShowFailure(const std::string& unit, AdShowError error, const std::string& message) = 0;
    virtual void onShowStart(const std::string& unit) = 0;
    virtual void onShowClick(const std::string& unit) = 0;
    virtual void onShowComplete(const std::string& unit, AdShowCompletionState state) = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // Has to complete before show is accepted: the local network answers an earlier show with
    // NotInitialized. It does not hold load to that order.
    virtual void initialize(const std::string& gameId, bool testMode, bool enablePerPlacementMode,
                            AdInitializationListener* listener) = 0;
    virtual void load(const std::string& unit, AdLoadListener* listener = nullptr) = 0;
    // A null listener means nobody is told the outcome, and the local network also takes it as the
    // mark of an interstitial rather than a rewarded ad.
    virtual void show(const std::string& unit, AdShowListener* listener = nullptr) = 0;
};

// The running world's network.
AdNetwork& adNetwork();

}  // namespace eng

// A new enumerator needs its pair in the table as well, or adErrorName reports it as UNKNOWN.
template <>
struct eng::EnumNames<eng::AdInitializationError> {
    using E = AdInitializationError;
    static constexpr std::array values{std::pair{E::Unknown, "UNKNOWN"}, std::pair{E::InternalError, "INTERNAL_ERROR"},
                                       std::pair{E::InvalidArgument, "INVALID_ARGUMENT"},
                                       std::pair{E::AdBlockerDetected, "AD_BLOCKER_DETECTED"}};
};

template <>
struct eng::EnumNames<eng::AdLoadError> {
    using E = AdLoadError;
    static constexpr std::array values{std::pair{E::Unknown, "UNKNOWN"}, std::pair{E::NoFill, "NO_FILL"},
                                       std::pair{E::InternalError, "INTERNAL_ERROR"},
                                       std::pair{E::InvalidArgument, "INVALID_ARGUMENT"}, std::pair{E::Timeout, "TIMEOUT"}};
};

template <>
struct eng::EnumNames<eng::AdShowError> {
    using E = AdShowError;
    static constexpr std::array values{std::pair{E::Unknown, "UNKNOWN"}, std::pair{E::NotInitialized, "NOT_INITIALIZED"},
                                       std::pair{E::NotReady, "NOT_READY"}, std::pair{E::VideoPlayerError, "VIDEO_PLAYER_ERROR"},
                                       std::pair{E::InternalError, "INTERNAL_ERROR"}};
};

namespace eng {

// "NO_FILL", for the log lines that report a result.
template <class E>
const char* adErrorName(E e) {
    for (auto& [value, name] : EnumNames<E>::values)
        if (value == e) return name;
    // Reached for a value that has no pair in the table, so the caller can print the result
    // without a null check.
    return "UNKNOWN";
}

}  // namespace eng
