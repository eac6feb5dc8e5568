/*
 * Adds the engine's ad components and the game's own five to the registry under fixed names, then
 * leaves it a reset callback that empties the static state those classes hold.
 */
#include "game/ads/register_ads.h"

#include "engine/ads/ad_screen.h"
#include "engine/core/registry.h"
#include "game/ads/ads_initializer.h"
#include "game/ads/ammo_rewards.h"
#include "game/ads/apply_pop.h"
#include "game/ads/brantlow_games_sdk.h"
#include "game/ads/main_pop.h"

namespace rotline {

void registerAdsComponents(eng::Registry& registry) {
    // The eng:: prefix is needed: without it the name would also find this very function.
    eng::registerAdsComponents(registry);
    registry.add<AdsInitializer>("AdsInitializer");
    registry.add<BrantlowGamesSdk>("BrantlowGamesSdk");
    registry.add<AmmoRewards>("AmmoRewards");
    registry.add<MainPop>("MainPop");
    registry.add<ApplyPop>("ApplyPop");
    registry.addReset([] {
        BrantlowGamesSdk::instance = {};
        AmmoRewards::instance = {};
        MainPop::Instance = {};
        MainPop::feedUrl.clear();
    });
}

}  // namespace rotline
