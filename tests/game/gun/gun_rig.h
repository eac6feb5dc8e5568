/*
 * Sets up the scene shared by the gun tests and offers helpers to fill it. Building a GunRig
 * creates the world, camera and crosshair and resets the saved ammo and detect tag; a test then
 * adds a gun, targets or enemies and runs frames, which is when the components start. DamageLog,
 * placed on each enemy, records the damage its hub raises, and clonesOf counts the copies that
 * shots leave in the scene.
 */
#pragma once
// A simpler gun as a scene holds it: a camera at the origin looking along +z, the gun
// with its clips, hub, damage listener, flash and empty click, the crosshair canvas
// with its four bars and two labels, and the detect tag "Enemy".
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "game/enemies/enemy_master.h"
#include "game/enemies/enemy_take_damage.h"
#include "game/gun/gun_cross_air_script.h"
#include "game/gun/gun_take_damage.h"
#include "game/gun/weapon.h"
#include "game/progress/game_manager_references.h"
#include "game/progress/preferences.h"
#include "support/test_world.h"

namespace gun_test {

// What an enemy's hub hears, in order.
struct DamageLog : eng::Component {
    std::vector<int> amounts;
    // Needs the hub on the same object already, so this component has to be added after it.
    void onEnable() override { getComponent<rotline::Enemy_Master>()->EventEnemyDeductHealth.subscribe(this, &DamageLog::heard); }
    void heard(int amount) { amounts.push_back(amount); }
    static void describe(eng::Describe<DamageLog>&) {}
};

struct GunRig {
    // Has to stay the first member: the ones below are created in this world, in the order they
    // are declared.
    testing_support::TestWorld t;
    eng::SceneObject& eye = t.object("Eye");
    eng::Camera& camera = eye.addComponent<eng::Camera>();
    eng::SceneObject& canvas = t.object("Canvas");
    eng::ui::Text& magazine = t.object("Magazine", &canvas.transform()).addComponent<eng::ui::Text>();
    eng::ui::Text& reserve = t.object("Reserve", &canvas.transform()).addComponent<eng::ui::Text>();
    // Added before its bars and labels exist; the constructor fills them in before a frame can
    // run.
    rotline::Gun_CrossAirScript& crosshair = canvas.addComponent<rotline::Gun_CrossAirScript>();

    explicit GunRig(int savedAmmo = 100) {
        eng::Registry::instance().add<DamageLog>("TestDamageLog");
        // Ammo and tag live outside the world and outlast a rig, so each rig sets them again and a
        // value left by an earlier test does not carry over.
        rotline::Preferences::Instance().TotalAmmo(savedAmmo);
        rotline::GameManager_References::_Detect = "Enemy";
        canvas.addComponent<eng::ui::Canvas>();
        // Up, right, left, down, each 20 from the centre. The crosshair tests rely on both this
        // order and the distance.
        const eng::Vec3 bars[4] = {{0, 20, 0}, {20, 0, 0}, {-20, 0, 0}, {0, -20, 0}};
        for (eng::Vec3 at : bars) {
            eng::SceneObject& bar = t.object("Bar", &canvas.transform());
            bar.transform().setLocalPosition(at);
            crosshair.CrossAir.push_back(&bar.addComponent<eng::ui::RectTransform>());
        }
        crosshair.ammo = &magazine;
        crosshair.totaltamo = &reserve;
    }

    // A gun under the camera; not yet started, so a test can change it first.
    rotline::Weapon& gun(const std::string& name = "Rifle") {
        eng::SceneObject& o = t.object(name, &eye.transform());
        auto& clips = o.addComponent<eng::Animation>();
        // Keeps the animation from starting by itself, so a clip that plays was asked for.
        clips.playAutomatically = false;
        // The weapon's fireA, reloadA and undrawA below name these same three clips and have to
        // stay in step with them.
        clips.clips = {eng::ClipRef{"weapon_fire"}, eng::ClipRef{"weapon_reload"}, eng::ClipRef{"weapon_hide"}};
        // The hub goes on first, then the damage listener and the weapon, all on one object.
        o.addComponent<rotline::Gun_Master>();
        o.addComponent<rotline::Gun_TakeDamage>();
        auto& w = o.addComponent<rotline::Weapon>();
        w.am = &clips;
        w.fireA = {"weapon_fire"};
        w.reloadA = {"weapon_reload"};
        w.undrawA = {"weapon_hide"};
        w.cam = &camera;
        w.Fire_Clip = {"shot_rifle"};
        w.Reload_Clip = {"reload_mag_in"};
        w.hit = {"weapons/impact_dust"};
        w.BloodHit = {"weapons/blood_hit"};
        w.BloodHit2 = {"weapons/blood_hit_big"};
        // Scales the crosshair: a bar distance of 20 becomes 30 at full walking size.
        w.CrossAirSize = 1.5f;
        auto& flash = t.object("Flash", &o.transform()).addComponent<eng::ParticleSystem>();
        flash.playOnAwake = false;
        // No steady emission, so particles come only from the burst of 6 when the flash is played.
        flash.emissionRate = 0;
        flash.burst = 6;
        w.muzzleflash = &flash;
        auto& click = t.object("Click", &o.transform()).addComponent<eng::AudioSource>();
        // Silent until the weapon plays it.
        click.playOnAwake = false;
        click.clip = {"empty_click"};
        w.Reload_Dry = &click;
        return w;
    }

    // A box straight ahead of the camera, `distance` metres off.
    eng::SceneObject& target(const std::string& name, const std::string& tag, float distance = 10) {
        eng::SceneObject& o = t.object(name);
        o.tag = tag;
        o.transform().setPosition({0, 0, distance});
        // The box is centred on the given distance and 0.5 deep, so at the default 10 its near
        // face is at z 9.75. Being 2 m wide and high, it covers the camera's straight line of
        // sight with 1 m to spare on each side.
        o.addComponent<eng::BoxCollider>().size = {2, 2, 0.5f};
        return o;
    }

    // Uses the tag set as the detect tag and stands at the default 10 m. The hub is added before
    // the two components that work with it; DamageLog would find none otherwise.
    eng::SceneObject& enemy(const std::string& name = "Walker") {
        eng::SceneObject& o = target(name, "Enemy");
        o.addComponent<rotline::Enemy_Master>();
        o.addComponent<rotline::Enemy_TakeDamage>();
        o.addComponent<DamageLog>();
        return o;
    }

    // Looks through every loaded scene and at any depth, so copies parented to another object
    // count as well as those at the root. Pass the template's name without the suffix.
    std::size_t clonesOf(const std::string& name) {
        std::size_t n = 0;
        for (const auto& scene : t.world().scenes())
            for (const auto& root : scene->roots()) n += countIn(root->transform(), name + "(Clone)");
        return n;
    }

private:
    static std::size_t countIn(const eng::Transform& at, const std::string& name) {
        // The object itself counts too, and the whole name has to match: a matching root with one
        // matching child gives 2.
        std::size_t n = at.object().name == name ? 1 : 0;
        for (std::size_t i = 0; i < at.childCount(); ++i) n += countIn(at.child(i), name);
        return n;
    }
};

}  // namespace gun_test
