#pragma once
#include "engine/anim/animation.h"
#include "engine/core/describe.h"
#include "engine/input/key.h"

namespace rotline {

// Plays a gun's fire, reload and draw clips from keys.
class WeaponAnimation : public eng::Component {
public:
    eng::Ref<eng::Animation> anim;
    eng::ClipRef fire;
    eng::ClipRef reload;
    eng::ClipRef draw;
    // Key codes; the primary mouse button is the code after the keyboard's.
    static constexpr int kPrimaryMouseButton = 323;
    int reloadKey = static_cast<int>(eng::Key::R);
    int fireKey = kPrimaryMouseButton;
    int drawKey = static_cast<int>(eng::Key::D);

    void onCreate() override;
    void onFrame() override;

    static void describe(eng::Describe<WeaponAnimation>& d) {
        d.field("anim", &WeaponAnimation::anim)
            .field("fire", &WeaponAnimation::fire)
            .field("reload", &WeaponAnimation::reload)
            .field("draw", &WeaponAnimation::draw)
            .field("reloadKey", &WeaponAnimation::reloadKey)
            .field("fireKey", &WeaponAnimation::fireKey)
            .field("drawKey", &WeaponAnimation::drawKey);
    }
};

// Plays a gun's idle, walk and run clips from the movement keys, leaving the holster
// clip alone while it plays.
class WeaponAnimationnew : public eng::Component {
public:
    eng::Ref<eng::Animation> am;
    eng::ClipRef Idle;
    eng::ClipRef walk;
    eng::ClipRef run;
    eng::ClipRef undraw;

    void onFrame() override;

    static void describe(eng::Describe<WeaponAnimationnew>& d) {
        d.field("am", &WeaponAnimationnew::am)
            .field("Idle", &WeaponAnimationnew::Idle)
            .field("walk", &WeaponAnimationnew::walk)
            .field("run", &WeaponAnimationnew::run)
            .field("undraw", &WeaponAnimationnew::undraw);
    }
};

}  // namespace rotline
