/*
 * Runs a hit-scan gun: onFrame turns the fire button and the reload key into fire and Reload,
 * subject to a cooldown and to the clips in play. A shot casts a ray through the screen centre and
 * goes to hitEnemy or hitSurface by the tag of what it struck. The magazine belongs to each gun,
 * while the reserve lives in Preferences, which Reload reads afresh and writes back after a
 * refill. Other components reach the current gun through the static Instance.
 */
#include "game/gun/weapon.h"

#include <optional>

#include "engine/audio/audio.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/instantiate.h"
#include "engine/store/settings_service.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/gun/fire_button.h"
#include "game/gun/gun_cross_air_script.h"
#include "game/progress/game_manager.h"
#include "game/progress/game_manager_references.h"
#include "game/progress/preferences.h"

namespace rotline {
namespace {

constexpr float kSoundVolume = 0.7f;
constexpr float kImpactLife = 5;
constexpr std::size_t kShownSettingLength = 40;

// Shots start at the player's eye, so they pass through the player's own capsule, the
// weapons in hand, the interface and the enemies' trigger fields.
eng::LayerMask shotMask() {
    eng::LayerMask mask = eng::LayerMask::all();
    for (const char* skipped : {"Ignore Raycast", "UI", "Weapon", "Player"})
        mask.value &= ~eng::LayerMask::of(eng::layerIndex(skipped)).value;
    return mask;
}

Gun_CrossAirScript* crosshair() { return Gun_CrossAirScript::Instance.get(); }

}  // namespace

eng::Ref<Weapon> Weapon::Instance;
std::optional<std::string> Weapon::warnedReloadKey;

void Weapon::onEnable() {
    GunMaster = getComponent<Gun_Master>();
    // The gun enabled last becomes the one the crosshair and the weapon switcher read.
    Instance = eng::Ref<Weapon>(this);
}

void Weapon::onStart() {
    TotalAmmo = Preferences::Instance().TotalAmmo();
    // The first magazine is full without drawing on the reserve.
    Ammo = ClipSize;
    // The cooldown is counted in these 0.01 s ticks, so the default CoolDown of 11 spaces shots
    // about 0.11 s apart.
    invokeRepeating("UpdateCoolDown", 0.01f, 0.01f);
    if (!cam) eng::logError("gun: [" + object().name + "] has no camera to aim with; it will not fire");
}

void Weapon::UpdateCoolDown() {
    if (_CoolDown > 0) --_CoolDown;
}

void Weapon::onFrame() {
    if (mode == fireMode::AUTOMATIC && fireButtonHeld() && _CoolDown <= 0) fire();
    if (mode == fireMode::SEMI_AUTOMATIC && fireButtonPressed() && _CoolDown <= 0) {
        fire();
        eng::logInfo("yes");
    }
    // These clips hold back the reload key but not the shots above; a press made while one plays
    // is dropped, not queued.
    if (clipPlaying(fireA) || clipPlaying(undrawA) || clipPlaying(reloadA)) return;
    if (eng::Input::current().keyDown(reloadKey())) Reload();
}

eng::Key Weapon::reloadKey() {
    std::string name = eng::Settings::current().getString(kReloadKeySetting, "R");
    if (auto key = eng::keyFromName(name)) return *key;
    // An unusable name is warned about once, not on every frame that asks for the key; a different
    // unusable name warns again.
    if (warnedReloadKey != name) {
        warnedReloadKey = name;
        std::string shown = name.size() > kShownSettingLength ? name.substr(0, kShownSettingLength) + "…" : name;
        eng::logWarn("gun: [R] the reload key setting \"" + shown + "\" names no key, using R");
    }
    return eng::Key::R;
}

// A clip that was not assigned counts as not playing, so it never blocks a reload.
bool Weapon::clipPlaying(const eng::ClipRef& clip) { return !clip.empty() && am->isPlaying(clip.name); }

void Weapon::playHere(const eng::SoundRef& clip) {
    if (clip.empty()) return;
    mytranform = &transform();
    eng::Audio::current().playClipAtPoint(clip, transform().position(), kSoundVolume);
}

void Weapon::fire() {
    if (!cam) return;
    if (Ammo <= 0 || eng::Input::current().key(eng::Key::LeftShift)) {
        // This path sets no cooldown, so a held automatic trigger comes back every frame; the
        // check stops the dry sound from restarting each time.
        if (!Reload_Dry->isPlaying()) Reload_Dry->play();
        return;
    }
    am->stop();
    playHere(Fire_Clip);
    am->play(fireA.name);

    eng::ScreenSize screen = eng::screenSize();
    // Two points on the same screen position at depths 0 and 1 give the ray its start and its
    // direction.
    eng::Vec3 from = cam->screenToWorldPoint({static_cast<float>(screen.width / 2), static_cast<float>(screen.height / 2), 0});
    eng::Vec3 ahead = cam->screenToWorldPoint({static_cast<float>(screen.width / 2), static_cast<float>(screen.height / 2), 1});
    eng::RaycastHit shot;
    if (eng::Physics::raycastFromWithin(from, ahead - from, shot, kShotReach, shotMask())) {
        const std::string& detect = GameManager_References::_Detect;
        // While _Detect is empty, every hit is treated as a surface.
        if (!detect.empty() && shot.transform->object().tag == detect) {
            // The enemy may be gone by the time its blood is placed.
            try {
                hitEnemy(shot);
            } catch (const eng::DeadReference&) {
                eng::logInfo("Enemy is Killed");
            }
        } else {
            hitSurface(shot);
        }
    }
    // Hit or miss, the shot costs one round and starts the cooldown.
    _CoolDown = CoolDown;
    Ammo -= 1;
    if (Gun_CrossAirScript* labels = crosshair()) labels->UpdateAmmo(Ammo);
}

void Weapon::hitEnemy(const eng::RaycastHit& shot) {
    playMuzzleFlash();
    // Listeners run before the blood is placed and may remove the enemy; a DeadReference raised
    // from here on is caught in fire.
    GunMaster->CallEventShotEnemy(shot.point, shot.transform);
    eng::Transform& target = *shot.transform;
    const eng::TemplateRef& blood = target.object().name == "zombiefat" ? BloodHit2 : BloodHit;
    // Parenting the blood to the target makes it move with the enemy.
    eng::instantiate(blood, shot.point, eng::Quat::lookRotation(shot.normal), &target);
    if (auto* receiver = target.object().getComponent<Enemy_TakeDamage>()) receiver->ProcessDamage(damage);
}

void Weapon::hitSurface(const eng::RaycastHit& shot) {
    // The normal's components taken as Euler angles, as the gun always placed its impacts.
    eng::SceneObject& impact = eng::instantiate(hit, shot.point, eng::Quat::euler(shot.normal));
    // Timed removal keeps impacts from piling up during long fire.
    eng::World::current().destroy(impact, kImpactLife);
    playMuzzleFlash();
}

// A flash is one burst of the effect, not a stream.
void Weapon::playMuzzleFlash() { muzzleflash->emit(muzzleflash->burst > 0 ? muzzleflash->burst : 1); }

void Weapon::Reload() {
    // Every gun draws on the one saved reserve, which another gun or a rewarded video
    // may have changed since this one last looked.
    TotalAmmo = Preferences::Instance().TotalAmmo();
    if (Ammo <= 0 && TotalAmmo <= 0) {
        if (GameManager* level = GameManager::instance.get()) level->AmmoEmpty();
    }
    // A full magazine leaves the clip, the sound and the reserve untouched.
    if (Ammo == ClipSize) return;
    am->crossFade(reloadA.name);
    playHere(Reload_Clip);
    // With 12 of 30 rounds left, 18 are missing: a reserve of 10 gives 22 and 0, a reserve of 50
    // gives 30 and 32.
    int missing = ClipSize - Ammo;
    if (TotalAmmo < missing) {
        Ammo += TotalAmmo;
        TotalAmmo = 0;
    } else {
        TotalAmmo -= missing;
        Ammo = ClipSize;
    }
    // Saved at once so that the next gun to reload sees what this one took.
    Preferences::Instance().TotalAmmo(TotalAmmo);
    if (Gun_CrossAirScript* labels = crosshair()) {
        labels->UpdateAmmo(Ammo);
        labels->UpdateTotalAmmo(TotalAmmo);
    }
}

}  // namespace rotline
