#include "game/ads/ads_initializer.h"

#include "engine/core/log.h"

namespace rotline {

// Our builds run on desktops and Android, never iOS, so the iOS id is only kept for the scene.
void AdsInitializer::onCreate() {
    gameId = androidGameId;
    eng::adNetwork().initialize(gameId, testMode, enablePerPlacementMode, this);
}

void AdsInitializer::onInitializationComplete() { eng::logInfo("AdKit initialization complete."); }

void AdsInitializer::onInitializationFailed(eng::AdInitializationError error, const std::string& message) {
    eng::logInfo(std::string("AdKit Initialization Failed: ") + eng::adErrorName(error) + " - " + message);
}

}  // namespace rotline
