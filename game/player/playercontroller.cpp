/*
 * Drives the first-person body once per frame. onFrame derives the yaw-only axes and the
 * body-relative velocity, then lets climb() or walk() fill moveDirection, which a single
 * controller move applies at the end. Death, eye height, animators and the crowd focus are handled
 * in between. Several values carry over from one frame to the next: speed, moveDirection.y,
 * nextjump, crouching and the canrun and canclimb flags. onCreate has to resolve the component
 * references before the first frame uses them.
 */
#include "game/player/playercontroller.h"

#include "engine/anim/tweens.h"
#include "engine/core/detail_focus.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "game/arsenal/weaponselector.h"
#include "game/player/look.h"
#include "game/progress/player_options.h"

namespace rotline {

// Set by a body's onCreate and emptied by the reset that registerPlayerComponents adds.
eng::Ref<playercontroller> playercontroller::instance;

// The strings are the names the members are registered under; renaming a member does not change
// them.
void playercontroller::describe(eng::Describe<playercontroller>& d) {
    using P = playercontroller;
    d.field("ReloadCashPrice", &P::ReloadCashPrice)
        .field("GunForce", &P::GunForce)
        .field("CurrentGun_Damage", &P::CurrentGun_Damage)
        .field("respondstoInput", &P::respondstoInput)
        .field("mycamera", &P::mycamera)
        .field("reference", &P::reference)
        .field("jumpHeight", &P::jumpHeight)
        .field("jumpinterval", &P::jumpinterval)
        .field("nextjump", &P::nextjump)
        .field("maxhitpoints", &P::maxhitpoints)
        .field("hitpoints", &P::hitpoints)
        .field("regen", &P::regen)
        .field("healthtext", &P::healthtext)
        .field("hurtsounds", &P::hurtsounds)
        .field("painflashtexture", &P::painflashtexture)
        .field("alpha", &P::alpha)
        .field("recoilCamera", &P::recoilCamera)
        .field("gravity", &P::gravity)
        .field("rotatespeed", &P::rotatespeed)
        .field("speed", &P::speed)
        .field("normalspeed", &P::normalspeed)
        .field("runspeed", &P::runspeed)
        .field("crouchspeed", &P::crouchspeed)
        .field("crouchHeight", &P::crouchHeight)
        .field("crouching", &P::crouching)
        .field("normalHeight", &P::normalHeight)
        .field("camerahighposition", &P::camerahighposition)
        .field("cameralowposition", &P::cameralowposition)
        .field("cameranewpositionY", &P::cameranewpositionY)
        .field("cameranewposition", &P::cameranewposition)
        .field("cameranextposition", &P::cameranextposition)
        .field("dampTime", &P::dampTime)
        .field("moveAmount", &P::moveAmount)
        .field("smoothSpeed", &P::smoothSpeed)
        .field("forward", &P::forward)
        .field("moveDirection", &P::moveDirection)
        .field("right", &P::right)
        .field("movespeed", &P::movespeed)
        .field("localvelocity", &P::localvelocity)
        .field("climbladder", &P::climbladder)
        .field("ladderRotation", &P::ladderRotation)
        .field("ladderposition", &P::ladderposition)
        .field("ladderforward", &P::ladderforward)
        .field("climbdirection", &P::climbdirection)
        .field("climbspeed", &P::climbspeed)
        .field("canclimb", &P::canclimb)
        .field("addVector", &P::addVector)
        .field("running", &P::running)
        .field("canrun", &P::canrun)
        .field("myAudioSource", &P::myAudioSource)
        .field("myAudioSource2", &P::myAudioSource2)
        .field("walkloop", &P::walkloop)
        .field("runloop", &P::runloop)
        .field("crouchloop", &P::crouchloop)
        .field("climbloop", &P::climbloop)
        .field("jumpclip", &P::jumpclip)
        .field("landclip", &P::landclip)
        .field("targetDirection", &P::targetDirection)
        .field("canrun2", &P::canrun2)
        .field("hideselectedweapon", &P::hideselectedweapon)
        .field("targetVelocity", &P::targetVelocity)
        .field("falldamage", &P::falldamage)
        .field("airTime", &P::airTime)
        .field("falltreshold", &P::falltreshold)
        .field("prevGrounded", &P::prevGrounded)
        .field("Deadplayer", &P::Deadplayer)
        .field("weaponroot", &P::weaponroot)
        .field("weaponanimator", &P::weaponanimator)
        .field("head", &P::head)
        .field("headanimator", &P::headanimator)
        .field("mask", &P::mask)
        .field("controller", &P::controller)
        .field("rotatescript", &P::rotatescript)
        .field("inventory", &P::inventory)
        .field("nextcheck", &P::nextcheck)
        .op("Damage", &P::Damage)
        .op("crouchcheck", &P::crouchcheck);
}

namespace {

// Our sources keep playing the old clip when the field changes, so a change stops it first.
void useClip(eng::AudioSource& source, const eng::SoundRef& clip) {
    // Callers come here every frame, so an unchanged clip must be left alone or it would be cut
    // off each time.
    if (source.clip == clip) return;
    source.stop();
    source.clip = clip;
}

// Starts the loop only from silence, so calling it every frame does not restart the clip.
void playLooped(eng::AudioSource& source) {
    if (source.isPlaying()) return;
    source.loop = true;
    source.play();
}

}  // namespace

// Overwrites both animator references from weaponroot and head, so those two must be assigned
// beforehand. The inventory may stay empty, but climb() and walk() use rotatescript unchecked, so
// a playerrotate has to sit on the same object.
void playercontroller::onCreate() {
    reference->setPosition({0, 0, 0});
    weaponanimator = weaponroot->object().getComponent<eng::Animator>();
    headanimator = head->object().getComponent<eng::Animator>();
    controller = getComponent<eng::CharacterController>();
    rotatescript = getComponent<playerrotate>();
    inventory = getComponent<weaponselector>();
    instance = eng::Ref<playercontroller>(this);
}

// The first frame may be airborne, when applyPosture() does not run, so the standing eye height is
// set here.
void playercontroller::onStart() {
    speed = normalspeed;
    cameranextposition = camerahighposition;
}

// onFrame reports the focus each frame; clearing it here keeps a stale position from holding the
// crowds' detail.
void playercontroller::onDisable() { eng::World::current().service<eng::DetailFocus>().clear(); }

void playercontroller::onFrame() {
    // Only the camera's yaw is copied, so looking up or down neither tilts nor slows the walking
    // direction.
    reference->setEulerAngles({0, mycamera->eulerAngles().y, 0});
    forward = reference->forward();
    // Forward turned a quarter turn about the vertical: forward (0, 0, 1) gives right (1, 0, 0).
    right = {forward.z, 0, -forward.x};
    // Read before this frame's move, so it is the velocity left by the previous one.
    localvelocity = transform().inverseTransformDirection(controller->velocity());

    // On the ground the body walks even at a ladder, so climbing down ends once the feet touch the
    // floor.
    if (climbladder && !controller->isGrounded() && canclimb) climb();
    else walk();

    // Damage() only subtracts, so a fatal hit takes effect here, at the body's next frame.
    if (hitpoints <= 0) die();
    followEyeHeight();
    feedAnimators();
    // Crowds spend their care where the player looks and stands.
    eng::World::current().service<eng::DetailFocus>().set(mycamera->position(), mycamera->forward());
    // moveDirection is a velocity in world axes; the frame time turns it into a distance.
    controller->move(moveDirection * eng::Time::deltaTime());
}

// Share of the current target speed actually reached, vertical motion included; 0 when speed is 0,
// which avoids the division. Below 0.1 the callers treat the body as standing still.
float playercontroller::speedRatio() const { return speed != 0 ? localvelocity.length() / speed : 0; }

void playercontroller::climb() {
    if (inventory) inventory->hideweapons = true;
    crouching = false;
    airTime = 0;
    if (speedRatio() >= 0.1f) {
        useClip(*myAudioSource, climbloop);
        playLooped(*myAudioSource);
    } else {
        myAudioSource->stop();
    }
    eng::Vec3 toLine = ladderposition - transform().position();
    // Pulls the body towards the ladder position, with a 0.05 dead zone so that it does not jitter
    // around the point once it has arrived.
    addVector = toLine.length() > 0.05f ? toLine.normalized() : eng::Vec3{};
    rotatescript->climbing = true;
    rotatescript->ladderforward = ladderforward;
    float v = eng::Input::current().axisRaw("Vertical");
    moveDirection = ((climbdirection * v).normalized() + addVector) * climbspeed;
}

// A body without the weapon selector (the training arena's simpler guns) has no weapons to hide.
void playercontroller::walk() {
    if (inventory) inventory->hideweapons = false;
    rotatescript->climbing = false;
    const eng::Input& input = eng::Input::current();
    // Normalized so that a diagonal is no faster than a straight line: axes (1, 1) give about 0.71
    // along each.
    targetVelocity = (right * input.axisRaw("Horizontal") + forward * input.axisRaw("Vertical")).normalized();
    if (controller->isGrounded()) {
        airTime = 0;
        if (input.buttonDown("Crouch")) crouchcheck();
        applyPosture();
        jump();
        footsteps();
    } else {
        airTime += eng::Time::deltaTime();
        moveDirection.y -= gravity * eng::Time::deltaTime();
        // Pushed forward on every airborne frame, so the jump interval effectively counts from
        // landing: with 1.5, the next jump comes at least 1.5 seconds after the last frame in the
        // air.
        nextjump = static_cast<float>(eng::Time::time()) + jumpinterval;
    }
    // Needs real forward motion, so holding the button while standing, strafing or backing up does
    // not count as running.
    running = input.button("Fire2") && canrun && canrun2 && localvelocity.z > 0.5f;
    speed = running ? runspeed : crouching ? crouchspeed : normalspeed;
    // Without input the sideways motion stops, but y is left alone, so gravity and jumps still
    // act.
    eng::Vec3 across = respondstoInput ? targetVelocity * speed : eng::Vec3{};
    moveDirection.x = across.x;
    moveDirection.z = across.z;
}

void playercontroller::applyPosture() {
    setHeightKeepingFeet(crouching ? crouchHeight : normalHeight);
    // Refreshed on grounded frames only; in the air the flags keep the values of the last grounded
    // posture.
    canrun = canrun2 = canclimb = !crouching;
    cameranextposition = crouching ? cameralowposition : camerahighposition;
}

// The capsule grows and shrinks from the feet: a crouch lowers the head, and standing
// up never pushes the feet into the floor.
void playercontroller::setHeightKeepingFeet(float height) {
    eng::CharacterController& cc = *controller;
    if (cc.height == height) return;
    // The feet are the fixed point. With center y 0 and height 2 they are at -1; crouching to
    // height 1 then moves the center to -0.5.
    float feet = cc.center.y - cc.height / 2;
    cc.setHeight(height);
    cc.setCenter({cc.center.x, feet + height / 2, cc.center.z});
}

void playercontroller::jump() {
    const float now = static_cast<float>(eng::Time::time());
    // Tests the held button, not the press, so keeping it down jumps again as soon as the interval
    // has passed.
    bool jumps = eng::Input::current().button("Jump") && now > nextjump;
    if (jumps) {
        moveDirection.y = jumpHeight;
        nextjump = now + jumpinterval;
        myAudioSource->playOneShot(jumpclip);
    }
    weaponanimator->setBool("jump", jumps);
    headanimator->setBool("jump", jumps);
    // A jump also stands the body up if crouchcheck() finds headroom; the capsule itself changes
    // at the next grounded applyPosture().
    if (jumps && crouching) crouchcheck();
}

// Runs before walk() picks the new speed, so the loop follows the speed chosen on the previous
// frame.
void playercontroller::footsteps() {
    eng::AudioSource& source = *myAudioSource;
    if (speedRatio() < 0.1f) {
        // Pausing instead of stopping lets the same loop go on from where it was when the body
        // moves again.
        source.pause();
        return;
    }
    // Exact comparison works because speed is assigned straight from these fields and never
    // computed.
    if (speed == runspeed) {
        if (source.clip == walkloop || source.clip == crouchloop) useClip(source, runloop);
    } else if (speed == crouchspeed) {
        if (source.clip == walkloop || source.clip == runloop) useClip(source, crouchloop);
    } else {
        useClip(source, walkloop);
    }
    playLooped(source);
}

// The dead-player template waits inactive in the scene, so its copy is switched on here.
void playercontroller::die() {
    // The copy is placed before it is switched on, so it starts where the body stood, and it is
    // made before this object is destroyed.
    eng::SceneObject& body = eng::instantiate(Deadplayer->object());
    body.transform().setPosition(transform().position());
    body.transform().setRotation(transform().rotation());
    body.setActive(true);
    eng::World::current().destroy(object());
}

void playercontroller::followEyeHeight() {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    eng::Transform& eye = camera->transform();
    eng::Vec3 at = eye.localPosition();
    // Covers a share of the remaining distance each frame. At 0.02 seconds the share is 0.08, so
    // crouching from 1.75 towards 0.9 first gives 1.682. The clamp keeps a frame longer than a
    // quarter second from overshooting.
    cameranewpositionY = eng::lerp(at.y, cameranextposition, eng::clamp01(eng::Time::deltaTime() * 4));
    cameranewposition = {at.x, cameranewpositionY, at.z};
    eye.setLocalPosition(cameranewposition);
}

void playercontroller::feedAnimators() {
    // Without the view bob the animators hold their idle pose, whatever the pace.
    const float pace = PlayerOptions::current().flag("opt.viewBob") ? localvelocity.length() : 0.0f;
    for (eng::Animator* a : {&*weaponanimator, &*headanimator}) {
        a->setBool("grounded", controller->isGrounded());
        a->setFloat("speed", pace, dampTime, 0.1f);
    }
}

// One test guards both directions: if the upward ray hits something in mask within 2.2 units, the
// body can neither stand up nor crouch.
void playercontroller::crouchcheck() {
    if (!eng::Physics::raycast(transform().position(), eng::Vec3::up(), 2.2f, mask)) crouching = !crouching;
}

// The hurt sound is decided on the hit points before the subtraction, so a fatal hit can still be
// heard. The recoil gets a third of the damage: a hit of 30 sends 10.
void playercontroller::Damage(float damage) {
    // The tween captures this copy of the reference and not the component, which die() may destroy
    // while the flash is still running.
    eng::Ref<eng::ui::RawImage> flash = painflashtexture;
    eng::Tweens::current().value(*flash, flash->color.a, 0.5f, 0.5f, [flash](float a) { flash->color.a = a; });
    recoilCamera->object().sendMessage("dorecoil", damage / 3, eng::Receiver::Optional);
    // Entry 0 is never picked, so with fewer than two clips there is nothing to play.
    if (!myAudioSource->isPlaying() && hitpoints >= 0 && hurtsounds.size() > 1) {
        int pick = eng::Random::current().range(1, static_cast<int>(hurtsounds.size()));
        myAudioSource2->playOneShot(hurtsounds.at(static_cast<std::size_t>(pick)));
    }
    hitpoints -= damage;
}

}  // namespace rotline
