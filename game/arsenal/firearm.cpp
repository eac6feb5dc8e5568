/*
 * Runs a hand-held weapon through its ready step, pose, zoom, shots, reloads and the grenade and
 * melee interludes. In a frame pose() first sets canfire, ammunitionStep() may withdraw it from an
 * empty weapon, and triggerStep() reads the result last. Shots and reloads are paced by animation,
 * since fire() and reload() turn back while a clip plays. Timed work runs in sequences that share
 * isreloading, retract, canfire and canaim with the frame's steps. Rounds pass from the shared
 * reserve in ammo to currentammo, either at once through refill() or partway through a reload in
 * loadClip(). ShellFirearm adds spent shells, muzzle smoke and a visible clip.
 */
#include "game/arsenal/firearm.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/scene/instantiate.h"
#include "game/arsenal/weaponselector.h"
#include "game/player/look.h"
#include "game/player/playercontroller.h"
#include "game/progress/player_options.h"
#include "game/progress/preferences.h"
#include "game/progress/run_stats.h"

namespace rotline {
namespace {

// clamp(value, low, high) as the reload counts it: `low` wins over `high`.
int clampLowFirst(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

void Firearm::onCreate() {
    std::string missing = missingReference();
    if (!missing.empty()) {
        // The references below stay unset on a broken weapon, so the entry points that use them
        // must check broken_ first.
        broken_ = true;
        eng::logError("weapons: " + object().name + " has no " + missing + " and will not fire");
        return;
    }
    playercontrol = player->getComponent<playercontroller>();
    myanimation = getComponent<eng::Animation>();
    cameracontroller = recoilCamera->getComponent<camerarotate>();
    if (std::optional<float> damage = gunDamage()) playercontrol->CurrentGun_Damage = *damage;
}

// The checks run in order and stop at the first gap, so the log names one missing reference at a
// time. The player and the camera come with their components, because onCreate() reads those
// straight afterwards.
std::string Firearm::missingReference() {
    if (!player || !player->getComponent<playercontroller>()) return "player";
    if (!recoilCamera || !recoilCamera->getComponent<camerarotate>()) return "recoilCamera";
    if (!getComponent<eng::Animation>()) return "Animation";
    if (!myAudioSource) return "myAudioSource";
    if (!fireAudioSource) return "fireAudioSource";
    if (!weaponcamera) return "weaponcamera";
    eng::Animation& clips = *getComponent<eng::Animation>();
    // A clip without a positive length counts as missing: the reload waits for shares of its
    // clip's length.
    if (clips.length(readyAnim.name) <= 0) return "readyAnim";
    if (countsAmmunition()) {
        for (auto [clip, name] : {std::pair{&fireAnim, "fireAnim"}, std::pair{&reloadAnim, "reloadAnim"}})
            if (clips.length(clip->name) <= 0) return name;
        if (!muzzle) return "muzzle";
    }
    if (!grenadethrower) return "grenadethrower";
    // Only a member that reads a melee button needs the melee weapon.
    if (meleeButton() && !meleeweapon) return "meleeweapon";
    return "";
}

void Firearm::onEnable() {
    // A reload cut short by putting the weapon away never reaches endReload(). Left set,
    // isreloading would make mayReload() refuse each later reload and triggerStep() each shot.
    isreloading = false;
    firing_ = false;
    // A flash cut short when the weapon was put away must not greet the player later.
    if (muzzle) muzzle->object().setActive(false);
}

void Firearm::onStart() {
    if (broken_) return;
    // The rounds the weapon starts with define a full clip, whatever clipSize was set to: starting
    // with 30 makes it 30.
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    myanimation->stop();
    onstart();
}

// Runs at the start and again through doNormal(), so it must leave the weapon ready whatever state
// it was in before.
void Firearm::onstart() {
    if (broken_) return;
    myAudioSource->stop();
    fireAudioSource->stop();
    if (!inventory) inventory = player->getComponent<weaponselector>();
    // Every firearm draws on the one shared reserve, which is the saved amount: a weapon
    // brings no rounds of its own, or the label would count rounds the player never gets,
    // and one put away meanwhile would write an old count back at its next reload.
    if (countsAmmunition()) ammo = inventory->reserve();
    inventory->showAIM(false);
    if (inventory->ammotext) inventory->ammotext->object().setActive(countsAmmunition());
    myanimation->stop();
    if (isreloading) {
        reload();
        return;
    }
    // A reload cut short may have left the visible clip hidden.
    showClipShell(true);
    playOn(*myAudioSource, readySound);
    myanimation->play(readyAnim.name);
    canaim = canfire = true;
    readied();
}

// The selector also puts away a weapon that has never been shown, which has nothing to hide.
void Firearm::doRetract() {
    if (myanimation && !broken_) myanimation->play(hideAnim.name);
}

void Firearm::onFrame() {
    if (broken_) return;
    beforeFrame();
    eng::Input& input = eng::Input::current();
    const char* reloadInput = reloadButton();
    // Holding the button is harmless, as mayReload() refuses while a clip plays or a reload runs.
    // A full clip or an empty reserve asks for nothing.
    if (reloadInput && input.button(reloadInput) && currentammo != clipSize && ammo >= 1) reload();
    // The zoom comes before pose(), so it eases towards the fields chosen in the previous frame.
    zoom();
    if (countsAmmunition()) inventory->currentammo = currentammo;

    startInterludes(mayThrowGrenade(), !clipPlaying() && canfire);
    pose();
    turnTowardsWanted(3);
    if (countsAmmunition()) ammunitionStep();
    triggerStep();
}

void Firearm::triggerStep() {
    // pose() sets canfire again even during a reload, so isreloading has to be tested here as
    // well.
    if (!isreloading && canfire) {
        inventory->showAIM(crosshairShown());
        if (pressed("Fire1")) fire();
    } else {
        inventory->showAIM(false);
    }
}

// The player's field of view stands for the unzoomed one; a zoom keeps its share of it.
float Firearm::viewField() const {
    // With normalFOV 65, aimFOV 45 and the option at 90, the view is 90 unzoomed and about 62.3
    // aimed. normalFOV must not be zero.
    return nextField * static_cast<float>(PlayerOptions::current().whole("opt.fieldOfView")) / normalFOV;
}

// Covers a share of the remaining gap each frame, so the change slows as it nears its target: at
// 0.02 s a frame, 4% of it. The weapon camera keeps its own fields, untouched by the player's
// option.
void Firearm::zoom() {
    float t = 2 * eng::Time::deltaTime();
    if (eng::Camera* main = eng::Camera::main()) main->fieldOfView = eng::lerp(main->fieldOfView, viewField(), t);
    weaponcamera->fieldOfView = eng::lerp(weaponcamera->fieldOfView, weaponnextfield, t);
}

void Firearm::moveTo(eng::Vec3 target, float step) {
    transform().setLocalPosition(eng::moveTowards(transform().localPosition(), target, step));
}

// Unlike pose(), this leaves canfire, canaim and the zoom alone.
void Firearm::carry(float retractStep) {
    if (retract) {
        moveTo(retractPos, retractStep);
        return;
    }
    const bool running = playercontrol->running;
    wantedrotation = running ? eng::Vec3{runXrotation, runYrotation, 0} : eng::Vec3{};
    moveTo(running ? runposition : normalposition, speed * eng::Time::deltaTime());
}

void Firearm::aimFields(bool aiming) {
    nextField = aiming ? aimFOV : normalFOV;
    weaponnextfield = aiming ? weaponaimFOV : weaponnormalFOV;
}

// Retracting wins over running, and running over aiming. Only the last case can aim, so the other
// two also send the zoom back to normal.
void Firearm::pose() {
    float dt = eng::Time::deltaTime();
    float step = speed * dt;
    eng::Vec3 target = normalposition;
    bool aiming = false;
    if (retract) {
        // canaim is never given back in this method; the interlude that set retract does that when
        // it ends.
        canaim = canfire = false;
        target = retractPos;
        // Retracting goes at 5 units a second whatever the weapon's own speed.
        step = 5 * dt;
    } else if (playercontrol->running) {
        canfire = false;
        target = runposition;
        wantedrotation = {runXrotation, runYrotation, 0};
    } else {
        // Set afresh each frame, so an empty weapon must have it withdrawn again afterwards.
        canfire = true;
        wantedrotation = {};
        aiming = readsAim() && pressed("Aim") && canaim;
        if (aiming) target = aimposition;
    }
    moveTo(target, step);
    aimFields(aiming);
    poseSettled(aiming);
}

void Firearm::ammunitionStep() {
    if (currentammo > 0) return;
    if (ammo > 0) {
        // Asked again each frame, so a reload refused while the last shot's clip plays begins once
        // that clip ends.
        reload();
        return;
    }
    canfire = canreload = false;
    if (pressed("Fire1")) {
        // Without this test a held trigger would restart the empty sound each frame.
        if (!myAudioSource->isPlaying()) fireWhenEmpty();
        return;
    }
    idleWhenEmpty();
}

void Firearm::fireWhenEmpty() {
    playOn(*myAudioSource, emptySound);
    inventory->ShowAmmoEmpty();
}

void Firearm::idleWhenEmpty() {
    int saved = Preferences::Instance().TotalAmmo();
    // Once ammo is above zero, the next frame's ammunitionStep() goes on to reload by itself.
    if (saved > 0) ammo = saved;
    canreload = true;
}

// The clip test sets the rate of fire: a held trigger gets its next shot only when the fire clip
// has ended, so a higher fireAnimSpeed shoots faster.
void Firearm::fire() {
    if (broken_ || clipPlaying()) return;
    kick();
    cameracontroller->dorecoil(recoil);
    ejectShell();
    releaseShot(fireAnimSpeed);
    refillDecision();
}

void Firearm::releaseShot(float clipSpeed) {
    emitSmoke();
    startSequence(muzzleFlash(firingMuzzle()));
    discharge();
    if (!silent()) playVaried(*fireAudioSource, fireSound);
    playClip(fireAnim, clipSpeed);
    // The round comes off after the hooks have run, so they still see the count from before this
    // shot; refillDecision() then sees the new one.
    currentammo -= 1;
    RunStats::shotFired();
}

void Firearm::playVaried(eng::AudioSource& source, const eng::SoundRef& sound) {
    source.clip = sound;
    // A value() of 0.5 gives a pitch of 0.95.
    source.pitch = 0.9f + 0.1f * eng::Random::current().value();
    source.play();
}

void Firearm::playClip(const eng::ClipRef& clip, float clipSpeed) {
    // The speed is set on the clip's state before it plays; without a state the clip is still
    // started.
    if (eng::AnimationState* state = myanimation->state(clip.name)) state->speed = clipSpeed;
    myanimation->play(clip.name);
}

float Firearm::clipLength(const eng::ClipRef& clip) { return myanimation->length(clip.name); }

// Shifts the weapon along its local z, by default 0.01 to 0.05 backwards; the pose's moveTo()
// brings it back over the next frames.
void Firearm::kick(float low, float high) {
    eng::Vec3 p = transform().localPosition();
    p.z += eng::Random::current().range(low, high);
    transform().setLocalPosition(p);
}

// Acts only on an emptied clip. With both ReloadCoil and BulletBox the refill is instant and free,
// with the coil alone it costs ReloadCashPrice, and with the box alone it is free.
void Firearm::refillDecision() {
    Preferences& prefs = Preferences::Instance();
    bool coil = prefs.ReloadCoil() > 0;
    bool box = prefs.BulletBox() > 0;
    if (currentammo < 1 && coil && box && ammo > 0) {
        refill();
    } else if (currentammo > 0) {
        return;
    } else if (coil && ammo > 0) {
        refill();
        prefs.AddCash(-playercontrol->ReloadCashPrice);
    } else if (box && ammo > 0) {
        refill();
    } else {
        // The fire clip has normally just begun, so this request is refused and ammunitionStep()
        // repeats it later.
        reload();
    }
}

// Adds to currentammo, so it relies on being called with an empty clip. With a clip of 20, a
// reserve of 50 becomes 30; a reserve of 12 puts 12 in the clip and then stands at 200.
void Firearm::refill() {
    if (ammo < clipSize) {
        // A short reserve is topped up to 200 for free.
        currentammo += ammo;
        inventory->PickAmmo(0, 200);
        ammo = 200;
        inventory->UpdateCurrentWeaponAmmo(200);
    } else {
        ammo -= clipSize;
        currentammo += clipSize;
        inventory->UpdateCurrentWeaponAmmo(ammo);
    }
}

bool Firearm::mayReload() { return !broken_ && !clipPlaying() && canreload && !isreloading; }

// Both sequences wait for the same share of the clip, so the visible clip returns as the rounds
// arrive. The reserve is not checked here.
void Firearm::reload() {
    if (!mayReload()) return;
    float length = clipLength(reloadAnim);
    startSequence(reloading(length));
    startSequence(clipShellHidden(length * refillShare()));
    playOn(*myAudioSource, reloadSound);
    myanimation->play(reloadAnim.name);
}

// What is locked here must be released in endReload(), or the player could no longer switch
// weapons or climb.
void Firearm::beginReload() {
    playercontrol->canclimb = false;
    inventory->canswitch = false;
    canaim = false;
    isreloading = true;
}

void Firearm::endReload() {
    canaim = true;
    isreloading = false;
    inventory->canswitch = true;
    playercontrol->canclimb = true;
}

// With a clip of 20 and 5 rounds left, a reserve of 200 gives 20 and leaves 180; a reserve of 8
// gives 8 and leaves 0.
void Firearm::loadClip() {
    // Rounds left in the clip are dropped with it; the reserve pays for a full clip.
    currentammo = clampLowFirst(clipSize, clipSize - currentammo, ammo);
    // Must follow the line above, which needs the reserve as it was before paying.
    ammo -= clampLowFirst(clipSize, clipSize, ammo);
    inventory->UpdateCurrentWeaponAmmo(ammo);
    clipLoaded();
}

// For a 2 s clip and a share of 0.5, the rounds arrive after 1 s and the locks lift after 2 s.
eng::Sequence Firearm::reloading(float length) {
    beginReload();
    co_await eng::wait(length * refillShare());
    loadClip();
    co_await eng::wait(length * (1 - refillShare()));
    endReload();
}

eng::Sequence Firearm::clipShellHidden(float seconds) {
    showClipShell(false);
    co_await eng::wait(seconds);
    showClipShell(true);
}

// The muzzle is taken by value because the sequence outlives the call, and the caller passes a
// temporary. The random roll keeps successive flashes from looking alike.
eng::Sequence Firearm::muzzleFlash(eng::Ref<eng::Transform> flash) {
    flash->setLocalEulerAngles({0, 0, eng::Random::current().range(0.0f, 360.0f)});
    flash->object().setActive(true);
    co_await eng::wait(0.05f);
    flash->object().setActive(false);
}

// While retract is set, pose() keeps the weapon pulled back and unable to fire for as long as the
// thrower's own clip lasts.
eng::Sequence Firearm::grenadeInterlude() {
    retract = true;
    canfire = false;
    grenadethrower->object().setActive(true);
    grenadethrower->object().broadcastMessage("throwstuff");
    co_await eng::wait(defaultClipLength(*grenadethrower));
    retract = false;
    canaim = canfire = true;
    grenadethrower->object().setActive(false);
}

eng::Sequence Firearm::meleeInterlude() {
    // A strike already under way is left to finish rather than begun again.
    if (meleeweapon->object().activeInHierarchy()) co_return;
    canfire = false;
    retract = true;
    meleeweapon->object().setActive(true);
    meleeweapon->object().broadcastMessage("melee");
    co_await eng::wait(defaultClipLength(*meleeweapon));
    retract = false;
    canaim = canfire = true;
    meleeweapon->object().setActive(false);
}

// Both readiness flags are worked out by the caller before anything starts here.
void Firearm::startInterludes(bool grenadeReady, bool meleeReady) {
    const eng::Input& input = eng::Input::current();
    const float now = static_cast<float>(eng::Time::levelTime());
    const char* grenadeInput = grenadeButton();
    // The time of the last throw lives in the inventory, so changing weapons does not get round
    // the pace: after a throw at 10 s the next must come later than 11 s.
    if (grenadeInput && input.button(grenadeInput) && grenadeReady && now > inventory->lastGrenade + 1) {
        inventory->lastGrenade = now;
        throwGrenade();
    }
    const char* meleeInput = meleeButton();
    if (meleeInput && input.button(meleeInput) && meleeReady) startSequence(meleeInterlude());
}

void Firearm::turnTowardsWanted(float rate) {
    // At rate 3, speed 1 and 0.02 s a frame, 6% of the remaining turn is made. The clamp stops a
    // long frame from turning past the target.
    transform().setLocalRotation(eng::Quat::slerp(transform().localRotation(), eng::Quat::euler(wantedrotation),
                                                  eng::clamp01(rate * speed * eng::Time::deltaTime())));
}

float Firearm::defaultClipLength(eng::Transform& attachment) {
    eng::Animation& animation = *eng::Ref<eng::Animation>(attachment.getComponent<eng::Animation>());
    return animation.length(animation.clip.name);
}

bool Firearm::clipPlaying() { return myanimation->isPlaying(); }

bool Firearm::pressed(const char* name) const {
    const eng::Input& input = eng::Input::current();
    // The threshold keeps an axis resting slightly off zero from counting as a press.
    return input.button(name) || input.axis(name) > 0.1f;
}

// Sets loop and volume anew so that an earlier sound's settings do not carry over; the pitch is
// left as it is.
void Firearm::playOn(eng::AudioSource& source, const eng::SoundRef& sound) {
    source.clip = sound;
    source.loop = false;
    source.volume = 1;
    source.play();
}

// The base's references come first; the ones added here are used without further checks by the
// shell, smoke and clip hooks.
std::string ShellFirearm::missingReference() {
    std::string missing = Firearm::missingReference();
    if (!missing.empty()) return missing;
    if (!shellPos) return "shellPos";
    if (!clipShell) return "clipShell";
    if (!muzzlesmoke || !muzzlesmoke->getComponent<eng::ParticleSystem>()) return "muzzlesmoke";
    return "";
}

void ShellFirearm::puff(const eng::Ref<eng::Transform>& smoke) {
    eng::Ref<eng::ParticleSystem>(smoke->getComponent<eng::ParticleSystem>())->emit(1);
}

// With a clip of 6 and 2 rounds left, 4 shells come out. It must run before the clip is refilled,
// or there is nothing to count.
void ShellFirearm::ejectSpent() {
    for (int spent = currentammo; spent < clipSize; ++spent) startSequence(shellOut(shellejectdelay, shellPos));
}

eng::Sequence ShellFirearm::shellOut(float delay, eng::Ref<eng::Transform> from) {
    co_await eng::wait(delay);
    eng::SceneObject& spent = eng::instantiate(shell, from->position(), from->rotation());
    eng::Ref<eng::SceneObject> out = &spent;
    co_await eng::nextFrame();
    // The shell may have been destroyed during the frame's wait, which the Ref shows and a plain
    // reference would not.
    if (!out) co_return;
    if (auto* body = out->getComponent<eng::Rigidbody>()) {
        body->addRelativeForce({60, 70, 0});
        body->addRelativeTorque({500, 20, 800});
    }
    out->transform().setLocalRotation(transform().localRotation() *
                                      eng::Quat::angleAxis(eng::Random::current().range(-90.0f, 90.0f), eng::Vec3::up()));
}

}  // namespace rotline
