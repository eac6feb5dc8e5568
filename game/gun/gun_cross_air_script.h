#pragma once
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace rotline {

// The simpler gun's crosshair of four bars, which narrows while the player stands and
// spreads while they move or run, and the magazine and reserve labels beside it.
class Gun_CrossAirScript : public eng::Component {
public:
    eng::Ref<eng::ui::Text> totaltamo;
    eng::Ref<eng::ui::Text> ammo;
    std::vector<eng::Ref<eng::ui::RectTransform>> CrossAir;  // top, right, left, bottom
    static eng::Ref<Gun_CrossAirScript> Instance;
    float WalkSize = 0;
    float size = 0;

    void onStart() override;
    void onFrame() override;

    void UpdateAmmo(int _ammo);
    void UpdateTotalAmmo(int _ammo);
    float CalculateCrossAir();

    static void describe(eng::Describe<Gun_CrossAirScript>& d) {
        d.field("totaltamo", &Gun_CrossAirScript::totaltamo)
            .field("ammo", &Gun_CrossAirScript::ammo)
            .field("CrossAir", &Gun_CrossAirScript::CrossAir)
            .field("WalkSize", &Gun_CrossAirScript::WalkSize)
            .field("size", &Gun_CrossAirScript::size)
            .op("UpdateAmmo", &Gun_CrossAirScript::UpdateAmmo)
            .op("UpdateTotalAmmo", &Gun_CrossAirScript::UpdateTotalAmmo);
    }
};

}  // namespace rotline
