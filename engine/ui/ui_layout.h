#pragma once
// Where every user-interface element sits on the screen this frame. Canvases are
// scaled so their reference resolution fits the screen; each element's rectangle
// follows its RectTransform inside its parent's, then its Transform's local position
// (in canvas units), z rotation and scale. Objects without a RectTransform fill their parent.
#include <vector>

#include "engine/core/math.h"

namespace eng {
class World;
class SceneObject;
}  // namespace eng

namespace eng::ui {

class Canvas;

// p' = (a·x + c·y + tx, b·x + d·y + ty)
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    friend Affine2 operator*(const Affine2& m, const Affine2& n);
    Affine2 inverse() const;
};

struct UiElement {
    SceneObject* object = nullptr;
    Affine2 toScreen;       // from the element's own units (y up, origin at its pivot) to screen pixels (y down)
    Vec2 min, max;          // its rectangle in its own units
    float canvasScale = 1;  // screen pixels per unit of its root canvas

    bool contains(Vec2 screenPoint) const;
};

// Every active element under a root canvas, in painting order: canvases by sort order,
// then each tree depth first, parents before children.
std::vector<UiElement> layoutUi(const World& world, int screenWidth, int screenHeight);

// An element's rectangle in its own units (origin at its pivot), laid out for the
// current screen; for an object outside any canvas, its RectTransform's size alone.
struct LocalRect {
    Vec2 min, max;
};
LocalRect localRect(const SceneObject& object);

// The local position that puts `object`'s pivot on a point of the screen (pixels from
// the top left), keeping its z: a marker that follows something in the world.
Vec3 localPositionAtScreenPoint(const SceneObject& object, Vec2 screenPoint);

// The factor from canvas units to pixels: the reference resolution fits inside the screen.
float canvasScale(const Canvas& canvas, int screenWidth, int screenHeight);

}  // namespace eng::ui
