/*
 * Holds the settings, scene references and per-frame state of the player's body in one component.
 * Most of the state is public and registered through describe(), so code outside the class can
 * change it between frames. The private steps rely on the order in which onFrame and walk() call
 * them and pass results through the fields, not through return values.
 */
#pragma once
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace rotline {

// Forward declarations are enough here because the two types are used only through Ref; the source
// file includes their headers.
class playerrotate;
class weaponselector;

// The first-person body: walking, running, crouching, jumping, falling and ladders,
// the camera's eye height, the view animators, the movement sounds, and a small
// damage path of its own.
class playercontroller : public eng::Component {
public:
    int ReloadCashPrice = 0;
    float GunForce = 0;
    float CurrentGun_Damage = 0;
    bool respondstoInput = true;
    eng::Ref<eng::Transform> mycamera;
    // Helper transform turned to the camera's yaw; its forward becomes the walking direction.
    eng::Ref<eng::Transform> reference;
    // An upward speed, not a height: 2 against gravity 20 rises about 2 * 2 / (2 * 20) = 0.1
    // units.
    float jumpHeight = 2;
    float jumpinterval = 1.5f;
    // Game time that must be passed before a jump is allowed; the default also holds back the
    // first one.
    float nextjump = 1.2f;
    float maxhitpoints = 1000;
    float hitpoints = 1000;
    float regen = 100;
    eng::Ref<eng::ui::Text> healthtext;
    std::vector<eng::SoundRef> hurtsounds;
    eng::Ref<eng::ui::RawImage> painflashtexture;
    float alpha = 0;
    eng::Ref<eng::Transform> recoilCamera;
    float gravity = 20;
    float rotatespeed = 4;
    // Current target speed, copied from one of the three speeds below. Keep those distinct, since
    // footsteps() picks its loop by comparing against them.
    float speed = 0;
    float normalspeed = 4;
    float runspeed = 8;
    float crouchspeed = 1;
    float crouchHeight = 1;
    bool crouching = false;
    float normalHeight = 2;
    float camerahighposition = 1.75f;
    float cameralowposition = 0.9f;
    float cameranewpositionY = 0;
    eng::Vec3 cameranewposition;
    // Eye height being approached, not the present one.
    float cameranextposition = 0;
    float dampTime = 2;
    float moveAmount = 0;
    float smoothSpeed = 2;
    eng::Vec3 forward{0, 0, 1};
    // World-space velocity; x and z are rewritten while walking, y builds up from jumps and
    // gravity.
    eng::Vec3 moveDirection;
    eng::Vec3 right;
    float movespeed = 0;
    eng::Vec3 localvelocity;
    // Not set by this class, which only reads it together with the ladder vectors below.
    bool climbladder = false;
    eng::Quat ladderRotation;
    eng::Vec3 ladderposition;
    eng::Vec3 ladderforward;
    eng::Vec3 climbdirection;
    float climbspeed = 2;
    bool canclimb = true;
    eng::Vec3 addVector;
    bool running = false;
    bool canrun = true;
    eng::Ref<eng::AudioSource> myAudioSource;
    eng::Ref<eng::AudioSource> myAudioSource2;
    eng::SoundRef walkloop;
    eng::SoundRef runloop;
    eng::SoundRef crouchloop;
    eng::SoundRef climbloop;
    eng::SoundRef jumpclip;
    eng::SoundRef landclip;
    eng::Vec3 targetDirection;
    bool canrun2 = true;
    bool hideselectedweapon = false;
    eng::Vec3 targetVelocity;
    float falldamage = 0;
    float airTime = 0;
    float falltreshold = 2;
    bool prevGrounded = false;
    eng::Ref<eng::Transform> Deadplayer;
    eng::Ref<eng::Transform> weaponroot;
    eng::Ref<eng::Animator> weaponanimator;
    eng::Ref<eng::Transform> head;
    eng::Ref<eng::Animator> headanimator;
    eng::LayerMask mask;
    eng::Ref<eng::CharacterController> controller;
    eng::Ref<playerrotate> rotatescript;
    // May be empty, so check it before use.
    eng::Ref<weaponselector> inventory;
    float nextcheck = 0;
    static eng::Ref<playercontroller> instance;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;

    void Damage(float damage);
    void crouchcheck();

    static void describe(eng::Describe<playercontroller>& d);

private:
    void climb();
    void walk();
    void applyPosture();
    void jump();
    void footsteps();
    void die();
    void followEyeHeight();
    void feedAnimators();
    void setHeightKeepingFeet(float height);
    float speedRatio() const;
};

}  // namespace rotline
