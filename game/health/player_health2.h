/*
 * Declares the second pair's health component, which has two ways of being hurt. Damage takes
 * fractions, gathers them in slivers_ and acts only on whole points, with overlay, sound and game
 * over. DeductHealth arrives through the Player_Master2 event, subscribed while the component is
 * enabled, and takes whole points directly. Both work on the same PlayerHealth and slider, using
 * the helpers in player_health.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/health/damage_slivers.h"
#include "game/health/player_health.h"

namespace rotline {

// The pair melee enemies hit: a blow through Damage fades an overlay in and out and
// plays the hurt sound once at a time; the hub's deduction only lowers the hit points.
class Player_Health2 : public eng::Component {
public:
    // Looked up again on each enable, which overwrites whatever was set here.
    eng::Ref<Player_Master2> playermaster;
    // Healing stops at kMaxHealth, but nothing stops the fall at zero, so readers must expect
    // negative values.
    int PlayerHealth = player_health::kMaxHealth;
    // May be left unset: the slider helpers check it before use.
    eng::Ref<eng::ui::Slider> HealthSlider;
    // Damage raises its alpha to 0.7 and, when that tween completes, brings it back to 0. It must
    // be set for Damage to get past that step.
    eng::Ref<eng::ui::Image> DamageImage;
    eng::Ref<eng::ui::Image> leftImg;
    eng::Ref<eng::ui::Image> rightImg;
    eng::Ref<eng::ui::Image> centreImg;
    eng::Ref<eng::ui::Image> BossImg;
    float flashspeed = 5;
    eng::Color flashcolor{171, 19, 19, 1};
    // Raised by both ways of being hurt, even when Damage has not yet made up a whole point, and
    // lowered again by onFrame.
    bool damage = false;
    eng::SoundRef DamageClip;
    eng::Ref<eng::Transform> mytranform;
    eng::Ref<eng::SceneObject> FadeIn;
    eng::Ref<eng::SceneObject> FadeOut;
    // Shown by failedon and hidden by faildeoff.
    eng::Ref<eng::SceneObject> MissionF;
    eng::Ref<eng::TerrainCollider> terrain;
    eng::Ref<eng::SceneObject> Player;
    // Size of the area pplace picks from, along x and z, with terpx and terpz as its lower corner:
    // terpx 10 and terw 40 place the player between x 10 and x 50.
    int terw = 0;
    int terl = 0;
    int terpx = 0;
    int terpz = 0;
    eng::Ref<eng::ui::Image> DmgImage;
    // Started only when it is not already playing, so quick blows do not restart the sound.
    eng::Ref<eng::AudioSource> myAudioSource;
    std::vector<eng::SoundRef> hurtsounds;
    eng::Ref<eng::AudioSource> myAudioSource2;

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFrame() override { damage = false; }

    // A fire's damage comes in slivers of a point per physics step: each whole point is
    // taken, and shown, as soon as the slivers make it up.
    void Damage(float healthCahnge);
    // EffectPosition is there to match the hub's event signature; the handler does not read it.
    void DeductHealth(int healthCahnge, std::string EffectPosition);
    void IncreaseHealth(int healthCahnge);
    // Writes PlayerHealth itself to the slider, whereas Damage lowers the slider by the points
    // taken.
    void SetUI();
    // Damage schedules this by its name, two seconds ahead, so a rename must also reach that
    // string and the op in describe.
    void gameover();
    void pplace();
    void failedon();
    void faildeoff();
    void FadeOuts();

    static void describe(eng::Describe<Player_Health2>& d) {
        d.field("playermaster", &Player_Health2::playermaster)
            .field("PlayerHealth", &Player_Health2::PlayerHealth)
            .field("HealthSlider", &Player_Health2::HealthSlider)
            .field("DamageImage", &Player_Health2::DamageImage)
            .field("leftImg", &Player_Health2::leftImg)
            .field("rightImg", &Player_Health2::rightImg)
            .field("centreImg", &Player_Health2::centreImg)
            .field("BossImg", &Player_Health2::BossImg)
            .field("flashspeed", &Player_Health2::flashspeed)
            .field("flashcolor", &Player_Health2::flashcolor)
            .field("damage", &Player_Health2::damage)
            .field("DamageClip", &Player_Health2::DamageClip)
            .field("mytranform", &Player_Health2::mytranform)
            .field("FadeIn", &Player_Health2::FadeIn)
            .field("FadeOut", &Player_Health2::FadeOut)
            .field("MissionF", &Player_Health2::MissionF)
            .field("terrain", &Player_Health2::terrain)
            .field("Player", &Player_Health2::Player)
            .field("terw", &Player_Health2::terw)
            .field("terl", &Player_Health2::terl)
            .field("terpx", &Player_Health2::terpx)
            .field("terpz", &Player_Health2::terpz)
            .field("DmgImage", &Player_Health2::DmgImage)
            .field("myAudioSource", &Player_Health2::myAudioSource)
            .field("hurtsounds", &Player_Health2::hurtsounds)
            .field("myAudioSource2", &Player_Health2::myAudioSource2)
            .op("Damage", &Player_Health2::Damage)
            .op("IncreaseHealth", &Player_Health2::IncreaseHealth)
            .op("SetUI", &Player_Health2::SetUI)
            .op("gameover", &Player_Health2::gameover)
            .op("pplace", &Player_Health2::pplace)
            .op("failedon", &Player_Health2::failedon)
            .op("faildeoff", &Player_Health2::faildeoff)
            .op("FadeOuts", &Player_Health2::FadeOuts);
    }

private:
    // Carries the fraction between calls: three calls of 0.4 return 0, 0 and 1, with about 0.2
    // kept for the next.
    DamageSlivers slivers_;
};

}  // namespace rotline
