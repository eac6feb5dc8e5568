#pragma once
#include "engine/core/describe.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"

namespace rotline {

// A minimal rigid-body mover with a health slider: the stand-alone enemy's prey.
class PlayerMoveSscript : public eng::Component {
public:
    float moveforce = 0;
    eng::Ref<eng::Rigidbody> rbody;
    int Hp = 0;
    eng::Ref<eng::ui::Slider> HpBar;

    void onStart() override;
    void onFrame() override;

    static void describe(eng::Describe<PlayerMoveSscript>& d) {
        d.field("moveforce", &PlayerMoveSscript::moveforce)
            .field("rbody", &PlayerMoveSscript::rbody)
            .field("Hp", &PlayerMoveSscript::Hp)
            .field("HpBar", &PlayerMoveSscript::HpBar);
    }
};

}  // namespace rotline
