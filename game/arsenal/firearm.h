#pragma once
#include <optional>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/render/camera.h"
#include "engine/scene/templates.h"
#include "game/arsenal/weaponselector.h"
#include "game/player/look.h"
#include "game/player/playercontroller.h"

namespace rotline {

// The cycle every firearm in the player's hands shares: the ready step, the pose and
// zoom, the grenade and melee interludes, firing paced by the fire clip, the clip and
// the shared reserve, the refill decision and the reload in two timed halves. The
// members differ only in what a shot releases and in a few small habits, which they
// supply through the hooks below.
class Firearm : public eng::Component {
public:
    eng::Vec3 normalposition;
    eng::Vec3 aimposition;
    eng::Vec3 retractPos;
    float aimFOV = 45;
    float normalFOV = 65;
    float weaponnormalFOV = 32;
    float weaponaimFOV = 20;
    float speed = 1;
    eng::Ref<eng::AudioSource> myAudioSource;
    eng::Ref<eng::AudioSource> fireAudioSource;
    eng::SoundRef emptySound;
    eng::SoundRef fireSound;
    eng::SoundRef readySound;
    eng::SoundRef reloadSound;
    float smoothdamping = 2;
    float recoil = 5;
    eng::ClipRef fireAnim;
    float fireAnimSpeed = 1.1f;
    eng::ClipRef reloadAnim;
    eng::ClipRef readyAnim;
    eng::ClipRef hideAnim;
    int ammo = 200;
    int currentammo = 20;
    int clipSize = 20;
    eng::Ref<eng::Transform> muzzle;
    eng::Ref<eng::Camera> weaponcamera;
    eng::Ref<eng::Transform> recoilCamera;
    float runXrotation = 20;
    float runYrotation = 0;
    eng::Vec3 runposition;
    float nextField = 0;
    float weaponnextfield = 0;
    eng::Vec3 wantedrotation;
    bool canaim = true;
    bool canfire = true;
    bool canreload = true;
    bool retract = false;
    bool isreloading = false;
    eng::Ref<eng::Transform> grenadethrower;
    eng::Ref<eng::Transform> meleeweapon;
    eng::Ref<eng::Transform> player;
    eng::Ref<playercontroller> playercontrol;
    eng::Ref<weaponselector> inventory;
    eng::Ref<camerarotate> cameracontroller;
    eng::Ref<eng::Animation> myanimation;

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onFrame() override;

    virtual void fire();
    virtual void reload();
    void doNormal() { onstart(); }
    virtual void doRetract();
    void pickAmmo(int inventoryAmmo) { ammo = inventoryAmmo; }
    virtual void onstart();

protected:
    template <class C>
    static void describeFirearm(eng::Describe<C>& d);

    // What one shot releases: a projectile, or rays through the hit-scan component.
    virtual void discharge() {}
    // Where the next shot leaves: its flash, and the start of its rays.
    virtual eng::Ref<eng::Transform> firingMuzzle() const { return muzzle; }
    // The gun damage this member hands the player controller, if it has one.
    virtual std::optional<float> gunDamage() const = 0;
    // The first required reference this member lacks ("" when it has them all); a
    // weapon that lacks one says so once and does nothing.
    virtual std::string missingReference();
    // Fire pressed with nothing left anywhere.
    virtual void fireWhenEmpty();
    // Nothing left anywhere and fire not pressed; the default takes up ammunition
    // granted meanwhile (a rewarded video).
    virtual void idleWhenEmpty();
    // Shells, smoke and the visible clip; members without them keep these empty.
    virtual void ejectShell() {}
    virtual void emitSmoke() {}
    virtual void showClipShell(bool) {}
    // Called first in each frame and when the pose settles on aiming or not.
    virtual void beforeFrame() {}
    virtual void poseSettled(bool /*aiming*/) {}
    // A member can be configured to fire without its sound.
    virtual bool silent() const { return false; }
    // The touch-control buttons a member reads; null for one it does not read.
    virtual const char* reloadButton() const { return "Reload"; }
    virtual const char* grenadeButton() const { return "ThrowGrenade"; }
    virtual const char* meleeButton() const { return "Melee"; }
    virtual bool readsAim() const { return true; }
    // Melee members have no clip, no reserve and no ammunition label.
    virtual bool countsAmmunition() const { return true; }
    virtual void pose();
    virtual bool crosshairShown() const { return weaponnextfield != weaponaimFOV; }
    // Whether a held grenade button throws now (the once-a-second pace is kept apart).
    virtual bool mayThrowGrenade() { return !clipPlaying() && canfire && inventory->grenade >= 1; }
    // What "Fire1" does this frame once the pose and the ammunition are settled.
    virtual void triggerStep();
    // The ready step has just begun the ready clip.
    virtual void readied() {}
    virtual void throwGrenade() { startSequence(grenadeInterlude()); }
    // The reload's refill step has just filled the clip.
    virtual void clipLoaded() {}
    // How far into the reload clip the refill comes; the visible clip shows again then.
    virtual float refillShare() const { return 0.5f; }

    bool clipPlaying();
    bool mayReload();                      // not broken, no clip playing, allowed, and not reloading already
    bool pressed(const char* name) const;  // held, or its axis above 0.1
    void playOn(eng::AudioSource& source, const eng::SoundRef& sound);
    void playClip(const eng::ClipRef& clip, float clipSpeed = 1);
    float clipLength(const eng::ClipRef& clip);
    void playVaried(eng::AudioSource& source, const eng::SoundRef& sound);  // at a slightly varied pitch
    // The shot itself: smoke, flash, what it releases, its sound, the fire clip, one round less.
    void releaseShot(float clipSpeed);
    void kick(float low = -0.05f, float high = -0.01f);
    void moveTo(eng::Vec3 target, float step);
    // The melee members' pose: held the same walking or running, pulled back while retracted.
    void carry(float retractStep);
    void aimFields(bool aiming);
    void refillDecision();
    void loadClip();  // the reload's refill: a full clip from the reserve, old rounds dropped
    void beginReload();
    void endReload();
    eng::Sequence reloading(float length);
    eng::Sequence muzzleFlash(eng::Ref<eng::Transform> flash);
    eng::Sequence grenadeInterlude();
    eng::Sequence clipShellHidden(float seconds);
    bool broken() const { return broken_; }
    void zoom();
    eng::Sequence meleeInterlude();
    // The grenade (a second after the last) and the melee strike, when their buttons are
    // held and the weapon is ready for each.
    void startInterludes(bool grenadeReady, bool meleeReady);
    // The local rotation eased towards `wantedrotation` at `rate` × `speed` a second.
    void turnTowardsWanted(float rate);

    // A member's timed fire sequence (its pump or bolt) is still running; one cut short by
    // putting the weapon away is over.
    bool firing_ = false;

private:
    float viewField() const;
    void ammunitionStep();
    void refill();
    float defaultClipLength(eng::Transform& attachment);

    bool broken_ = false;
};

template <class C>
void Firearm::describeFirearm(eng::Describe<C>& d) {
    d.field("normalposition", &Firearm::normalposition)
        .field("aimposition", &Firearm::aimposition)
        .field("retractPos", &Firearm::retractPos)
        .field("aimFOV", &Firearm::aimFOV)
        .field("normalFOV", &Firearm::normalFOV)
        .field("weaponnormalFOV", &Firearm::weaponnormalFOV)
        .field("weaponaimFOV", &Firearm::weaponaimFOV)
        .field("speed", &Firearm::speed)
        .field("myAudioSource", &Firearm::myAudioSource)
        .field("fireAudioSource", &Firearm::fireAudioSource)
        .field("emptySound", &Firearm::emptySound)
        .field("fireSound", &Firearm::fireSound)
        .field("readySound", &Firearm::readySound)
        .field("reloadSound", &Firearm::reloadSound)
        .field("smoothdamping", &Firearm::smoothdamping)
        .field("recoil", &Firearm::recoil)
        .field("fireAnim", &Firearm::fireAnim)
        .field("fireAnimSpeed", &Firearm::fireAnimSpeed)
        .field("reloadAnim", &Firearm::reloadAnim)
        .field("readyAnim", &Firearm::readyAnim)
        .field("hideAnim", &Firearm::hideAnim)
        .field("ammo", &Firearm::ammo)
        .field("currentammo", &Firearm::currentammo)
        .field("clipSize", &Firearm::clipSize)
        .field("muzzle", &Firearm::muzzle)
        .field("weaponcamera", &Firearm::weaponcamera)
        .field("recoilCamera", &Firearm::recoilCamera)
        .field("runXrotation", &Firearm::runXrotation)
        .field("runYrotation", &Firearm::runYrotation)
        .field("runposition", &Firearm::runposition)
        .field("nextField", &Firearm::nextField)
        .field("weaponnextfield", &Firearm::weaponnextfield)
        .field("wantedrotation", &Firearm::wantedrotation)
        .field("canaim", &Firearm::canaim)
        .field("canfire", &Firearm::canfire)
        .field("canreload", &Firearm::canreload)
        .field("retract", &Firearm::retract)
        .field("isreloading", &Firearm::isreloading)
        .field("grenadethrower", &Firearm::grenadethrower)
        .field("meleeweapon", &Firearm::meleeweapon)
        .field("player", &Firearm::player)
        .field("playercontrol", &Firearm::playercontrol)
        .field("inventory", &Firearm::inventory)
        .field("cameracontroller", &Firearm::cameracontroller)
        .field("myanimation", &Firearm::myanimation)
        .op("fire", &Firearm::fire)
        .op("reload", &Firearm::reload)
        .op("doNormal", &Firearm::doNormal)
        .op("doRetract", &Firearm::doRetract)
        .op("pickAmmo", &Firearm::pickAmmo)
        .op("onstart", &Firearm::onstart);
}

// A firearm that throws out a spent shell after each shot, puffs smoke at the muzzle
// and hides its visible clip for the first half of a reload.
class ShellFirearm : public Firearm {
public:
    eng::TemplateRef shell;
    eng::Ref<eng::Transform> shellPos;
    eng::Ref<eng::Transform> clipShell;
    float shellejectdelay = 0;
    eng::Ref<eng::Transform> muzzlesmoke;

protected:
    template <class C>
    static void describeShells(eng::Describe<C>& d) {
        describeFirearm(d);
        d.field("shell", &ShellFirearm::shell)
            .field("shellPos", &ShellFirearm::shellPos)
            .field("clipShell", &ShellFirearm::clipShell)
            .field("shellejectdelay", &ShellFirearm::shellejectdelay)
            .field("muzzlesmoke", &ShellFirearm::muzzlesmoke);
    }

    std::string missingReference() override;
    void ejectShell() override { startSequence(shellOut(shellejectdelay, shellPos)); }
    void emitSmoke() override { puff(muzzlesmoke); }
    void showClipShell(bool shown) override { clipShell->object().setActive(shown); }
    static void puff(const eng::Ref<eng::Transform>& smoke);
    // A spent shell from each round fired since the clip was last full.
    void ejectSpent();
    eng::Sequence shellOut(float delay, eng::Ref<eng::Transform> from);
};

}  // namespace rotline
