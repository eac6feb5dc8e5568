#pragma once
// The player's rig with a real firearm in slot 0: its clips, sound sources, muzzle,
// weapon camera, clip, shell point, smoke, hit-scan point, and grenade and melee
// attachments that note what they are told.
#include "engine/render/particle_system.h"
#include "game/arsenal/firearm.h"
#include "game/arsenal/raycastfire.h"
#include "game/player/player_rig.h"

namespace arsenal_test {

using testing_support::PlayerRig;
using testing_support::TestWorld;
using testing_support::WeaponProbe;

struct FirearmRig {
    static constexpr double kReady = 1.1;  // shown at 0.5 s, then the 0.5 s ready clip

    TestWorld& t;
    PlayerRig rig{t};
    eng::SceneObject* gun = nullptr;
    eng::SceneObject* clip = nullptr;
    eng::SceneObject* muzzle = nullptr;
    eng::Camera* weaponCamera = nullptr;
    WeaponProbe* thrower = nullptr;
    WeaponProbe* melee = nullptr;
    rotline::raycastfire* rays = nullptr;

    explicit FirearmRig(TestWorld& world) : t(world) {}

    // Builds the rig with an F in slot 0; `configure` sets it up before it first wakes.
    template <class F, class Configure>
    F& arm(Configure configure) {
        rig.build();
        gun = &rig.slots.at(0)->object();
        gun->setActive(false);
        eng::Transform& g = gun->transform();
        auto& animation = gun->addComponent<eng::Animation>();
        animation.playAutomatically = false;
        for (const char* name : {"weapon_fire", "weapon_reload", "weapon_ready", "weapon_hide"})
            animation.clips.push_back({name});
        t.object("Model", &g);
        clip = &t.object("Clip", &g);
        muzzle = &t.object("Muzzle", &g);
        muzzle->transform().setLocalPosition({0, 0, 0.6f});
        eng::SceneObject& smoke = t.object("Smoke", &g);
        smoke.addComponent<eng::ParticleSystem>().emissionRate = 0;
        eng::SceneObject& launch = t.object("Launch", &rig.look->transform());
        launch.transform().setLocalPosition({0, 1.6f, 1.5f});
        eng::SceneObject& rayPoint = t.object("Rays", &rig.look->transform());
        rayPoint.transform().setLocalPosition({0, 1.75f, 0.4f});
        rays = &rayPoint.addComponent<rotline::raycastfire>();
        rays->mask = eng::LayerMask{~(1u << PlayerRig::kPlayerLayer)};
        rays->PlayerController = &rig.player;
        rays->lineprefab = {"weapons/tracer"};
        rays->impactnormal = {"weapons/impact_hole"};
        rays->BloodHit = {"weapons/blood_hit"};
        weaponCamera = &t.object("WeaponCamera").addComponent<eng::Camera>();
        thrower = &attachment("Thrower", "throwAnim");
        melee = &attachment("MeleeArm", "melee_swing_a");

        F& f = gun->addComponent<F>();
        f.myAudioSource = &source("Fx");
        f.fireAudioSource = &source("Shot");
        f.fireAnim = {"weapon_fire"};
        f.reloadAnim = {"weapon_reload"};
        f.readyAnim = {"weapon_ready"};
        f.hideAnim = {"weapon_hide"};
        f.emptySound = {"empty_click"};
        f.fireSound = {"shot_rifle"};
        f.muzzle = &muzzle->transform();
        f.weaponcamera = weaponCamera;
        f.recoilCamera = &rig.look->transform();
        f.grenadethrower = &thrower->transform();
        f.meleeweapon = &melee->transform();
        f.player = &rig.player.transform();
        if constexpr (std::is_base_of_v<rotline::ShellFirearm, F>) {
            f.shell = {"weapons/shell"};
            f.shellPos = &t.object("ShellPoint", &g).transform();
            f.clipShell = &clip->transform();
            f.muzzlesmoke = &smoke.transform();
        }
        if constexpr (requires { f.projectilePos; }) {
            f.projectile = {"weapons/rocket"};
            f.projectilePos = &launch.transform();
        }
        if constexpr (requires { f.rayfirer; }) f.rayfirer = &rayPoint.transform();
        configure(f);
        return f;  // the selector shows it half a second into the level
    }

    template <class F>
    F& arm() {
        return arm<F>([](F&) {});
    }

    eng::AudioSource& source(const std::string& name) {
        auto& s = t.object(name, &gun->transform()).addComponent<eng::AudioSource>();
        s.playOnAwake = false;
        return s;
    }

    WeaponProbe& attachment(const std::string& name, const std::string& defaultClip) {
        eng::SceneObject& o = t.object(name, &rig.look->transform());
        auto& animation = o.addComponent<eng::Animation>();
        animation.playAutomatically = false;
        animation.clip = {defaultClip};
        animation.clips.push_back({defaultClip});
        o.setActive(false);
        return o.addComponent<WeaponProbe>();
    }

    void hold(const char* button, double seconds) {
        t.input().hold(button);
        t.run(seconds);
        t.input().release(button);
    }
};

// A clip the gun's animation holds, for one of the member's clip fields.
inline eng::ClipRef gunClip(FirearmRig& r, const std::string& name) {
    r.gun->getComponent<eng::Animation>()->clips.push_back({name});
    return {name};
}

// A part of the gun, for one of the member's transform fields.
inline eng::Transform& part(FirearmRig& r, const std::string& name) { return r.t.object(name, &r.gun->transform()).transform(); }

// How many of the scene's roots are named `name`: the projectiles and what they leave.
inline int roots(TestWorld& t, const std::string& name) {
    int n = 0;
    for (const auto& root : t.scene().roots()) n += root->name == name;
    return n;
}

}  // namespace arsenal_test
