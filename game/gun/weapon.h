#pragma once
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/describe.h"
#include "engine/input/key.h"
#include "engine/physics/contact.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/templates.h"
#include "game/gun/gun_master.h"

namespace rotline {

enum class fireMode { AUTOMATIC = 0, SEMI_AUTOMATIC = 1 };

}  // namespace rotline

template <>
struct eng::EnumNames<rotline::fireMode> {
    static constexpr std::array values{std::pair{rotline::fireMode::AUTOMATIC, "AUTOMATIC"},
                                       std::pair{rotline::fireMode::SEMI_AUTOMATIC, "SEMI_AUTOMATIC"}};
};

namespace rotline {

// The simpler gun: hit-scan shots through the screen centre, a magazine filled from
// the saved reserve, its clips and sounds, blood or impacts where the shots land, and
// the damage handed to enemies directly and through the gun's hub.
class Weapon : public eng::Component {
public:
    eng::Ref<eng::Animation> am;
    eng::ClipRef undrawA;
    eng::ClipRef fireA;
    eng::ClipRef reloadA;
    int TotalAmmo = 0;
    int ClipSize = 30;
    int Ammo = 0;
    int CoolDown = 11;
    fireMode mode = fireMode::AUTOMATIC;
    int _CoolDown = 0;
    eng::Ref<eng::Camera> cam;
    eng::Ref<eng::ParticleSystem> muzzleflash;
    eng::TemplateRef hit;
    eng::Vec3 startposition;
    float range = 400;
    eng::Ref<Gun_Master> GunMaster;
    eng::TemplateRef BloodHit;
    eng::TemplateRef BloodHit2;
    float CrossAirSize = 1;
    static eng::Ref<Weapon> Instance;
    eng::SoundRef Fire_Clip;
    eng::SoundRef Reload_Clip;
    eng::Ref<eng::AudioSource> Reload_Dry;
    int damage = 10;
    eng::Ref<eng::Transform> mytranform;

    // How far a shot reaches, whatever `range` says.
    static constexpr float kShotReach = 8000;
    // The setting that names the reload key.
    static constexpr const char* kReloadKeySetting = "R";

    void onEnable() override;
    void onStart() override;
    void onFrame() override;

    void Reload();
    void UpdateCoolDown();

    // The key the stored setting names; the R key, with one warning line, when it names none.
    static eng::Key reloadKey();
    static std::optional<std::string> warnedReloadKey;  // the last unusable setting warned about

    static void describe(eng::Describe<Weapon>& d) {
        d.field("am", &Weapon::am)
            .field("undrawA", &Weapon::undrawA)
            .field("fireA", &Weapon::fireA)
            .field("reloadA", &Weapon::reloadA)
            .field("TotalAmmo", &Weapon::TotalAmmo)
            .field("ClipSize", &Weapon::ClipSize)
            .field("Ammo", &Weapon::Ammo)
            .field("CoolDown", &Weapon::CoolDown)
            .field("mode", &Weapon::mode)
            .field("_CoolDown", &Weapon::_CoolDown)
            .field("cam", &Weapon::cam)
            .field("muzzleflash", &Weapon::muzzleflash)
            .field("hit", &Weapon::hit)
            .field("startposition", &Weapon::startposition)
            .field("range", &Weapon::range)
            .field("GunMaster", &Weapon::GunMaster)
            .field("BloodHit", &Weapon::BloodHit)
            .field("BloodHit2", &Weapon::BloodHit2)
            .field("CrossAirSize", &Weapon::CrossAirSize)
            .field("Fire_Clip", &Weapon::Fire_Clip)
            .field("Reload_Clip", &Weapon::Reload_Clip)
            .field("Reload_Dry", &Weapon::Reload_Dry)
            .field("damage", &Weapon::damage)
            .field("mytranform", &Weapon::mytranform)
            .op("Reload", &Weapon::Reload)
            .op("UpdateCoolDown", &Weapon::UpdateCoolDown);
    }

private:
    void fire();
    bool clipPlaying(const eng::ClipRef& clip);
    void playHere(const eng::SoundRef& clip);
    void hitEnemy(const eng::RaycastHit& shot);
    void hitSurface(const eng::RaycastHit& shot);
    void playMuzzleFlash();
};

}  // namespace rotline
