#pragma once
// The advertising network the game ships with: no servers, every ad is a screen the
// engine draws itself. A load is filled a moment later; an interstitial is a card the
// player closes once its countdown ends; a rewarded video is a countdown with a skip
// button. Results arrive as listener calls on the main thread, in a later frame.
// An ad on screen holds the game beneath it still, as on a phone, where a full-screen
// ad sends the game to the background; only the ad's own screen runs.
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/ads/ad_screen.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

enum class AdMode { Fill, NoFill, FailShow, Skip };

template <>
struct EnumNames<AdMode> {
    static constexpr std::array values{std::pair{AdMode::Fill, "fill"}, std::pair{AdMode::NoFill, "nofill"},
                                       std::pair{AdMode::FailShow, "fail-show"}, std::pair{AdMode::Skip, "skip"}};
};

class LocalAdNetwork : public Service, public AdNetwork {
public:
    static constexpr double kFillSeconds = 0.5;       // real time from a load to its fill
    static constexpr float kInterstitialSeconds = 3;  // before the card can be closed
    static constexpr float kRewardedSeconds = 5;      // a rewarded video's length
    static constexpr float kSkipSeconds = 1;          // in skip mode, when the video is closed

    explicit LocalAdNetwork(World& world) : world_(world) {}

    // fill: every load fills, every video plays; nofill: no load fills; fail-show:
    // loads fill but no show starts; skip: every rewarded video is closed a moment in,
    // as by a player who skips it.
    void setMode(AdMode mode) { mode_ = mode; }
    AdMode mode() const { return mode_; }

    void initialize(const std::string& gameId, bool testMode, bool enablePerPlacementMode,
                    AdInitializationListener* listener) override;
    void load(const std::string& unit, AdLoadListener* listener = nullptr) override;
    void show(const std::string& unit, AdShowListener* listener = nullptr) override;

    bool isLoaded(const std::string& unit) const { return loaded_.count(unit) > 0; }
    bool isShowing() const { return screen_.get() != nullptr; }

    void beforeFrame() override;

    // From the ad screen when its video ends or the player leaves it.
    void finishShow(const std::string& unit, AdShowCompletionState state, const Ref<Object>& listener);

private:
    struct Pending {
        double due;  // real time
        std::string unit;
        Ref<Object> listener;
        bool initialization;
    };

    void deliverLoad(const Pending& p);
    void deliverInitialization(const Pending& p);
    void openScreen(const std::string& unit, bool rewarded, const Ref<Object>& listener);

    World& world_;
    AdMode mode_ = AdMode::Fill;
    bool initialized_ = false;
    std::vector<Pending> pending_;
    std::set<std::string> loaded_;
    Ref<AdScreen> screen_;
};

}  // namespace eng
