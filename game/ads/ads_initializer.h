/*
 * Passes the scene's advertising settings to the network when the component is created, and
 * receives the outcome as the network's listener.
 */
#pragma once
#include <string>

#include "engine/ads/ad_network.h"
#include "engine/core/describe.h"

namespace rotline {

// Starts the advertising network with this platform's game id and logs the result.
class AdsInitializer : public eng::Component, public eng::AdInitializationListener {
public:
    // The id that is actually used: onCreate copies it into gameId.
    std::string androidGameId;
    std::string iOsGameId;
    bool testMode = true;
    bool enablePerPlacementMode = true;
    // Overwritten in onCreate, so a value stored in the scene has no effect.
    std::string gameId;

    void onCreate() override;
    // Both outcomes are only logged; nothing here retries after a failure.
    void onInitializationComplete() override;
    void onInitializationFailed(eng::AdInitializationError error, const std::string& message) override;

    static void describe(eng::Describe<AdsInitializer>& d) {
        d.field("androidGameId", &AdsInitializer::androidGameId)
            .field("iOsGameId", &AdsInitializer::iOsGameId)
            .field("testMode", &AdsInitializer::testMode)
            .field("enablePerPlacementMode", &AdsInitializer::enablePerPlacementMode)
            .field("gameId", &AdsInitializer::gameId);
    }
};

}  // namespace rotline
