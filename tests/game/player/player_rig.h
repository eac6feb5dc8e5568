/*
 * Wires a player controller, look components and weapon selector into a TestWorld, with recording
 * probes in place of the weapons. The constructor only creates the player object; build() attaches
 * the components, fills in their references, activates the player and runs a frame, so it must
 * come before pc, look, selector or thrower is used. Tests then drive the rig through press() or
 * the world's input and read the components or the messages the probes heard.
 */
#pragma once
// The player's rig cut down to what the controller, the look components and the
// selector touch: a floor, the body with its capsule, view, animators, sounds, labels,
// panel images and eighteen weapon slots that note the messages they hear.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_library.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/arsenal/weaponselector.h"
#include "game/player/look.h"
#include "game/player/playercontroller.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

namespace testing_support {

// A weapon slot's stand-in: it notes every message from the selector.
struct WeaponProbe : eng::Component {
    // Kept in order of arrival, with pickAmmo's argument appended, as in "pickAmmo 30"; count()
    // matches whole strings, so asking it for "pickAmmo" alone finds none of those.
    std::vector<std::string> heard;
    void doRetract() { heard.push_back("doRetract"); }
    void doNormal() { heard.push_back("doNormal"); }
    void pickAmmo(int reserve) { heard.push_back("pickAmmo " + std::to_string(reserve)); }
    void throwstuff() { heard.push_back("throwstuff"); }
    void melee() { heard.push_back("melee"); }
    int count(const std::string& what) const { return static_cast<int>(std::count(heard.begin(), heard.end(), what)); }

    // Messages are matched to methods by these strings, so they must be spelled as the sender
    // spells them.
    static void describe(eng::Describe<WeaponProbe>& d) {
        d.op("doRetract", &WeaponProbe::doRetract)
            .op("doNormal", &WeaponProbe::doNormal)
            .op("pickAmmo", &WeaponProbe::pickAmmo)
            .op("throwstuff", &WeaponProbe::throwstuff)
            .op("melee", &WeaponProbe::melee);
    }
};

struct PlayerRig {
    static constexpr int kPlayerLayer = 8;

    TestWorld& t;
    rotline::Preferences& prefs = rotline::Preferences::Instance();
    eng::SceneObject& player;
    // These raw pointers are null until build() and do not notice when the player is destroyed.
    rotline::playercontroller* pc = nullptr;
    rotline::weaponselector* selector = nullptr;
    rotline::camerarotate* look = nullptr;
    std::vector<WeaponProbe*> slots;
    WeaponProbe* thrower = nullptr;

    explicit PlayerRig(TestWorld& world) : t(world), player(world.object("playerController")) {}

    // The position is the box's centre: the floor at y -0.5, one unit tall, has its top at 0.
    eng::SceneObject& box(const std::string& name, eng::Vec3 position, eng::Vec3 size) {
        eng::SceneObject& o = t.object(name);
        o.transform().setPosition(position);
        o.addComponent<eng::BoxCollider>().setSize(size);
        return o;
    }

    static std::shared_ptr<const eng::Controller> viewController() {
        auto c = std::make_shared<eng::Controller>();
        c->parameters = {
            {"jump", eng::ParameterKind::Bool}, {"grounded", eng::ParameterKind::Bool}, {"speed", eng::ParameterKind::Float}};
        c->states.push_back({"idle", eng::AnimLibrary::clip("weapon_idle"), 1});
        return c;
    }

    eng::SceneObject& child(const std::string& name, eng::SceneObject& parent) { return t.object(name, &parent.transform()); }

    // Builds the rig inactive, then switches it on at `at` and runs one frame.
    void build(eng::Vec3 at = {0, 0.05f, 0}) {
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        // Components added under an inactive player do not start yet, so the controller and
        // selector find their references set when the player is activated at the end.
        player.setActive(false);
        player.tag = "Player";
        player.layer = kPlayerLayer;
        player.transform().setPosition(at);
        auto& cc = player.addComponent<eng::CharacterController>();
        cc.center = {0, 1, 0};
        // The view tilts at Recoil, below the body, so the camera and the weapon slots under it
        // pitch together while the body only turns.
        eng::SceneObject& recoil = child("Recoil", player);
        look = &recoil.addComponent<rotline::camerarotate>();
        eng::SceneObject& eye = child("MainCamera", recoil);
        eye.tag = "MainCamera";
        eye.addComponent<eng::Camera>();
        eye.transform().setLocalPosition({0, 1.75f, 0});
        player.addComponent<rotline::playerrotate>();
        pc = &player.addComponent<rotline::playercontroller>();
        selector = &player.addComponent<rotline::weaponselector>();

        pc->mycamera = &eye.transform();
        pc->reference = &t.object("Reference").transform();
        pc->recoilCamera = &recoil.transform();
        // Each pair joins a controller field to its object's name; both fields must have the same
        // type for the list to compile.
        for (auto [field, name] : {std::pair{&rotline::playercontroller::weaponroot, "WeaponRoot"},
                                   std::pair{&rotline::playercontroller::head, "Head"}}) {
            eng::SceneObject& o = child(name, player);
            o.addComponent<eng::Animator>().useController(viewController());
            pc->*field = &o.transform();
        }
        pc->myAudioSource = &quietSource("Steps");
        pc->myAudioSource2 = &quietSource("Hurt");
        pc->walkloop.name = "footsteps_walk";
        pc->runloop.name = "footsteps_run";
        pc->crouchloop.name = "footsteps_crouch";
        pc->climbloop.name = "ladder_climb";
        pc->jumpclip.name = "jump";
        eng::SceneObject& flash = t.object("PainFlash");
        flash.addComponent<eng::ui::RawImage>().color = {1, 0, 0, 0};
        pc->painflashtexture = flash.getComponent<eng::ui::RawImage>();
        eng::SceneObject& dead = t.object("DeadPlayer");
        dead.setActive(false);
        pc->Deadplayer = &dead.transform();
        // Clears bit 8 and keeps the others, so the player's own layer is left out of the
        // controller's mask.
        pc->mask = eng::LayerMask{~(1u << kPlayerLayer)};

        // The bound is inclusive because kGrenadeSlot is itself a slot, and slots[i] and
        // Weapons[i] belong to the same object.
        for (int i = 0; i <= rotline::weaponselector::kGrenadeSlot; ++i) {
            eng::SceneObject& w = child("weapon" + std::to_string(i), recoil);
            slots.push_back(&w.addComponent<WeaponProbe>());
            selector->Weapons.push_back(&w.transform());
        }
        selector->WeaponsAmmo = {0};
        selector->ammotext = &t.object("Ammo").addComponent<eng::ui::Text>();
        selector->greandetext = &t.object("Grenades").addComponent<eng::ui::Text>();
        selector->AIM = &t.object("AIM");
        selector->AmmoEmpty = &t.object("AmmoEmpty");
        selector->AmmoEmpty->setActive(false);
        selector->myaudioSource = &quietSource("Switch");
        selector->myaudio = &quietSource("Panel");
        for (auto field : {&rotline::weaponselector::vUI1, &rotline::weaponselector::vUI2, &rotline::weaponselector::hUI1,
                           &rotline::weaponselector::hUI2, &rotline::weaponselector::sUI}) {
            // These objects share one name, so reach them through the selector's fields and not by
            // looking up the name.
            eng::SceneObject& o = t.object("PanelImage");
            o.addComponent<eng::ui::Image>();
            o.setActive(false);
            selector->*field = &o;
        }
        eng::SceneObject& grenade = t.object("Grenade");
        thrower = &grenade.addComponent<WeaponProbe>();
        selector->Grenade = &grenade;
        player.setActive(true);
        t.frames(1);
    }

    eng::AudioSource& quietSource(const std::string& name) {
        auto& s = child(name, player).addComponent<eng::AudioSource>();
        // This is still in time, since build() makes the sources while the player is inactive.
        s.playOnAwake = false;
        return s;
    }

    // The button is held for one frame and let go after it, so run a frame between two presses of
    // the same button, or the game may never see it up.
    void press(const std::string& button) {
        t.input().hold(button);
        t.frames(1);
        t.input().release(button);
    }
};

}  // namespace testing_support
