#pragma once
#include "engine/core/describe.h"
#include "engine/core/enabled_list.h"

namespace eng::ui {

// The root of a user interface; higher sort orders draw on top.
class Canvas : public Component {
public:
    int sortOrder = 0;
    Vec2 referenceResolution{1280, 720};  // layouts are authored at this size and scaled to the screen

    // The interface is laid out every frame.
    void onEnable() override { EnabledList<Canvas>::add(*this); }
    void onDisable() override { EnabledList<Canvas>::remove(*this); }

    static void describe(Describe<Canvas>& d) {
        d.field("sortOrder", &Canvas::sortOrder).field("referenceResolution", &Canvas::referenceResolution);
    }
};

}  // namespace eng::ui
