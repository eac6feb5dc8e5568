#pragma once
// Turns the laid-out user interface into flat drawing. Backend-free, so headless tests
// can check what a frame would show.
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/ui_layout.h"

namespace eng {
class Overlay;
class SceneObject;
class World;
}  // namespace eng

namespace eng::ui {

// `focused`: the element the keyboard or the pad has the focus on, framed; null for none.
void paintUi(const std::vector<UiElement>& elements, DrawList& out, const SceneObject* focused = nullptr);

// The immediate overlay on top: lower depths last, so they cover higher ones.
void paintOverlay(const Overlay& overlay, DrawList& out);

// Has the world's renderer paint its user interface, then the last overlay, over the world.
void addUiPass(World& world);

}  // namespace eng::ui
