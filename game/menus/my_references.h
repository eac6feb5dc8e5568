#pragma once
#include <string>

#include "engine/core/describe.h"

namespace rotline {

// One shop entry's own buttons. Entries with an AreaId are not weapons.
class MyReferences : public eng::Component {
public:
    eng::Ref<eng::SceneObject> EquipBtn;
    eng::Ref<eng::SceneObject> CashBtn;
    eng::Ref<eng::SceneObject> TickButton;
    std::string AreaId;

    static void describe(eng::Describe<MyReferences>& d) {
        d.field("EquipBtn", &MyReferences::EquipBtn)
            .field("CashBtn", &MyReferences::CashBtn)
            .field("TickButton", &MyReferences::TickButton)
            .field("AreaId", &MyReferences::AreaId);
    }
};

}  // namespace rotline
