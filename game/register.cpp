#include "game/register.h"

#include "engine/anim/register_anim.h"
#include "engine/audio/register_audio.h"
#include "engine/core/layers.h"
#include "engine/core/registry.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "engine/ui/register_ui.h"
#include "game/ads/register_ads.h"
#include "game/arsenal/register_arsenal.h"
#include "game/arsenal/register_props.h"
#include "game/arsenal/register_strikes.h"
#include "game/enemies/register_enemies.h"
#include "game/gun/register_gun.h"
#include "game/health/register_health.h"
#include "game/menus/register_menus.h"
#include "game/missions/register_missions.h"
#include "game/player/register_player.h"
#include "game/progress/register_progress.h"

namespace rotline {

void nameGameLayers(eng::World& world) {
    // The layers the game's scenes name: solid scenery the navmesh keeps clear of, the
    // enemies' bodies, the weapons the weapon camera draws, and the player's own capsule
    // that its rays skip.
    eng::LayerNames& names = world.service<eng::Layers>().names;
    names.add(8, "Scenery");
    names.add(9, "Enemy");
    names.add(12, "Weapon");
    names.add(13, "Player");
    // A blade in the player's hands cuts what it meets, never the one who holds it.
    world.service<eng::PhysicsWorld>().setLayerCollision(12, 13, false);
}

void registerGameComponents(eng::Registry& registry) {
    // Registering twice is harmless, but the reset hooks must only be added once.
    static bool done = false;
    if (done) return;
    done = true;
    eng::registerAnimComponents(registry);
    eng::registerAudioComponents(registry);
    eng::ui::registerUiComponents(registry);
    eng::registerRenderComponents(registry);
    eng::registerPhysicsComponents(registry);
    eng::registerNavComponents(registry);
    registerProgressComponents(registry);
    registerPlayerComponents(registry);
    registerArsenalComponents(registry);
    registerEnemiesComponents(registry);
    registerHealthComponents(registry);
    registerMenusComponents(registry);
    registerGunComponents(registry);
    registerAdsComponents(registry);
    registerStrikeComponents(registry);
    registerPropComponents(registry);
    registerMissionsComponents(registry);
}

}  // namespace rotline
