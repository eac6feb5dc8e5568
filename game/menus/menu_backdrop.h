#pragma once
#include <string>

#include "engine/core/describe.h"
#include "engine/core/math.h"

namespace rotline {

// Behind the menus: the looks of a level (its meshes, lights and air, none of its play)
// seen from this object's camera, which drifts from `from` to `to` and back over
// `seconds`, always facing `target`.
class MenuBackdrop : public eng::Component {
public:
    std::string level;  // a template under content/templates
    eng::Vec3 from;
    eng::Vec3 to;
    eng::Vec3 target;
    float seconds = 60;

    void onStart() override;
    void onFrame() override;

    static void describe(eng::Describe<MenuBackdrop>& d) {
        d.field("level", &MenuBackdrop::level)
            .field("from", &MenuBackdrop::from)
            .field("to", &MenuBackdrop::to)
            .field("target", &MenuBackdrop::target)
            .field("seconds", &MenuBackdrop::seconds);
    }

private:
    void place();
    float elapsed_ = 0;
};

}  // namespace rotline
