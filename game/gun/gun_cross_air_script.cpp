/*
 * Eases four crosshair bars toward offsets recomputed each frame from the held keys and the
 * current Weapon, and fills two ammunition labels. The reserve label is first filled at start;
 * after that, Weapon pushes new counts as it fires and reloads.
 */
#include "game/gun/gun_cross_air_script.h"

#include "engine/input/input.h"
#include "game/gun/weapon.h"
#include "game/progress/preferences.h"

namespace rotline {

eng::Ref<Gun_CrossAirScript> Gun_CrossAirScript::Instance;

void Gun_CrossAirScript::onStart() {
    Instance = eng::Ref<Gun_CrossAirScript>(this);
    // The first bar's starting height becomes the base spread, replacing whatever WalkSize held.
    WalkSize = CrossAir.at(0)->transform().localPosition().y;
    UpdateTotalAmmo(Preferences::Instance().TotalAmmo());
}

float Gun_CrossAirScript::CalculateCrossAir() {
    if (Weapon::Instance) size = WalkSize * Weapon::Instance->CrossAirSize;
    const eng::Input& input = eng::Input::current();
    bool moving = input.key(eng::Key::Z) || input.key(eng::Key::Q) || input.key(eng::Key::D);
    // With a base of 20, standing gives 10, moving 20, and moving with LeftShift 40.
    if (!moving) size *= 0.5f;
    else if (input.key(eng::Key::LeftShift)) size *= 2;
    return size;
}

void Gun_CrossAirScript::onFrame() {
    float s = CalculateCrossAir();
    const eng::Vec3 targets[4] = {{0, s, 0}, {s, 0, 0}, {-s, 0, 0}, {0, -s, 0}};
    // From 0.125 s upward the step clamps to 1, so a slow frame cannot overshoot the target.
    float t = eng::clamp01(8 * eng::Time::deltaTime());
    for (std::size_t i = 0; i < 4; ++i) {
        eng::Transform& bar = CrossAir.at(i)->transform();
        bar.setLocalPosition(eng::slerp(bar.localPosition(), targets[i], t));
    }
}

void Gun_CrossAirScript::UpdateAmmo(int _ammo) { ammo->text = std::to_string(_ammo); }

void Gun_CrossAirScript::UpdateTotalAmmo(int _ammo) { totaltamo->text = "/" + std::to_string(_ammo); }

}  // namespace rotline
