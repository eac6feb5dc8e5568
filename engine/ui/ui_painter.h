#pragma once
// Turns the laid-out user interface into flat drawing. Backend-free, so headless tests
// can check what a frame would show.
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/ui_layout.h"

namespace eng {
class Overlay;
}

namespace eng::ui {

void paintUi(const std::vector<UiElement>& elements, DrawList& out);

// The immediate overlay on top: lower depths last, so they cover higher ones.
void paintOverlay(const Overlay& overlay, DrawList& out);

}  // namespace eng::ui
