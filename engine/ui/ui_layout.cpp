/*
 * Computes the rectangle and the screen transform of user-interface elements. layoutUi() walks
 * down from each root canvas, handing every element's rectangle and matrix to its children, while
 * localRect() and toScreen() answer for one object by recursing up to its root canvas. Both ways
 * share place() for the position inside the parent and localMatrix() for the object's own
 * transform, so a change to either reaches painting and queries alike. Rectangles are in units
 * with y up and the origin at the pivot; the flip to pixels with y down happens once, in the root
 * canvas's matrix.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

// The product applies `n` first and `m` second, so a chain reads parent * child.
Affine2 operator*(const Affine2& m, const Affine2& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

Affine2 Affine2::inverse() const {
    float det = a * d - b * c;
    // A scale of 0 on an axis leaves nothing to invert; the all-zero matrix avoids the division
    // and maps every point to the origin.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

bool UiElement::contains(Vec2 screenPoint) const {
    // Testing in the element's own units keeps the check a plain box test even when the element is
    // rotated or scaled. Points on the edge count as inside.
    Vec2 p = toScreen.inverse().apply(screenPoint);
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

float canvasScale(const Canvas& canvas, int screenWidth, int screenHeight) {
    Vec2 ref = canvas.referenceResolution;
    if (ref.x <= 0 || ref.y <= 0) return 1;
    // The tighter axis decides. A reference of 1920 by 1080 on a 2400 by 1080 screen gives
    // min(1.25, 1) = 1, and the canvas is then 2400 units wide, not 1920.
    return std::min(screenWidth / ref.x, screenHeight / ref.y);
}

namespace {

// One axis of a rectangle inside its parent's span [lo, hi]: a stretched axis fills
// the span between its anchors, a pinned one takes sizeDelta.
void placeAxis(float lo, float hi, float anchorMin, float anchorMax, float pivot, float offset, float sizeDelta, float& pivotAt,
               float& size) {
    // In a span of 0 to 1000, anchors 0.5 and 1 with pivot 0.5 and no offset give size 500 and the
    // pivot at 750. With equal anchors `from` and `to` coincide, so the pivot lands on the anchor
    // plus the offset.
    float from = lo + (hi - lo) * anchorMin, to = lo + (hi - lo) * anchorMax;
    size = anchorMin == anchorMax ? sizeDelta : to - from;
    pivotAt = from + (to - from) * pivot + offset;
}

Affine2 localMatrix(const Transform& t, Vec2 pivotAt) {
    Quat q = t.localRotation();
    Vec3 s = t.localScale(), p = t.localPosition();
    // The rotated, scaled axes become the matrix columns and their z is dropped, so a turn about x
    // or y shows as a flattened element.
    Vec3 xAxis = q * Vec3{s.x, 0, 0}, yAxis = q * Vec3{0, s.y, 0};
    return {xAxis.x, xAxis.y, yAxis.x, yAxis.y, pivotAt.x + p.x, pivotAt.y + p.y};
}

// The element's pivot point in its parent's units, its size and its pivot.
struct Placement {
    // The centred default stays in force for grid cells and for objects without a RectTransform.
    Vec2 pivotAt, size, pivot{0.5f, 0.5f};
};

// The cell of `object`, counted among its parent's active children.
Placement cell(const GridLayout& grid, const SceneObject& object, Vec2 parentMin, Vec2 parentMax) {
    const Transform& parent = grid.transform();
    int index = 0;
    // Inactive siblings take no cell, so hiding one moves the later ones up.
    for (std::size_t i = 0; i < parent.childCount() && &parent.child(i).object() != &object; ++i)
        if (parent.child(i).object().activeSelf()) ++index;
    // At least one column, as the count is a divisor below.
    const int columns = std::max(grid.columns, 1);
    const float span = parentMax.x - parentMin.x - grid.spacing.x * static_cast<float>(columns - 1);
    // In a parent 340 wide with 3 columns, spacing 10 and a maximum of 80, the span is 320 and a
    // third of it is 106.7, cut to 80. The row is then 260 wide and starts at 40, centred. Index 4
    // falls in column 1 of row 1, with its centre at 40 + 90 + 40 = 170.
    const float width = std::max(0.0f, std::min(grid.maxCellWidth, span / static_cast<float>(columns)));
    const float row = width * static_cast<float>(columns) + grid.spacing.x * static_cast<float>(columns - 1);
    const float left = (parentMin.x + parentMax.x - row) / 2;
    Placement p;
    p.size = {width, grid.cellHeight};
    p.pivotAt = {left + static_cast<float>(index % columns) * (width + grid.spacing.x) + width / 2,
                 parentMax.y - static_cast<float>(index / columns) * (grid.cellHeight + grid.spacing.y) - grid.cellHeight / 2};
    return p;
}

Placement place(const SceneObject& object, Vec2 parentMin, Vec2 parentMax) {
    const Transform* parent = object.transform().parent();
    const GridLayout* grid = parent ? parent->object().getComponent<GridLayout>() : nullptr;
    // An enabled grid on the parent overrides the child's RectTransform entirely: its anchors,
    // size and pivot are not read.
    if (grid && grid->enabled()) return cell(*grid, object, parentMin, parentMax);
    Placement p;
    if (const auto* rt = object.getComponent<RectTransform>()) {
        p.pivot = rt->pivot;
        placeAxis(parentMin.x, parentMax.x, rt->anchorMin.x, rt->anchorMax.x, p.pivot.x, rt->anchoredPosition.x, rt->sizeDelta.x,
                  p.pivotAt.x, p.size.x);
        placeAxis(parentMin.y, parentMax.y, rt->anchorMin.y, rt->anchorMax.y, p.pivot.y, rt->anchoredPosition.y, rt->sizeDelta.y,
                  p.pivotAt.y, p.size.y);
    } else {
        p.size = parentMax - parentMin;
        p.pivotAt = parentMin + p.size * 0.5f;
    }
    return p;
}

bool isRootCanvas(const SceneObject& object) {
    const Transform* parent = object.transform().parent();
    // A canvas nested under another is laid out as an ordinary element of the outer one.
    return object.getComponent<Canvas>() && !(parent && parent->object().getComponentInParent<Canvas>());
}

void addTree(SceneObject& object, const UiElement& parent, std::vector<UiElement>& out) {
    if (!object.activeInHierarchy()) return;
    Placement p = place(object, parent.min, parent.max);
    UiElement e;
    e.object = &object;
    e.toScreen = parent.toScreen * localMatrix(object.transform(), p.pivotAt);
    // Measured from the pivot: a width of 200 runs from -100 to 100 with pivot 0.5, and from 0 to
    // 200 with pivot 0.
    e.min = {-p.pivot.x * p.size.x, -p.pivot.y * p.size.y};
    e.max = {(1 - p.pivot.x) * p.size.x, (1 - p.pivot.y) * p.size.y};
    e.canvasScale = parent.canvasScale;
    // Pushed before the children, which gives the painting order. The recursion is passed the
    // local `e`, since a reference into `out` would dangle once the vector grows.
    out.push_back(e);
    const Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) addTree(t.child(i).object(), e, out);
}

}  // namespace

LocalRect localRect(const SceneObject& object) {
    if (isRootCanvas(object)) {
        ScreenSize s = screenSize();
        float k = canvasScale(*object.getComponent<Canvas>(), s.width, s.height);
        return {{0, 0}, {s.width / k, s.height / k}};
    }
    const Transform* parent = object.transform().parent();
    // Outside a canvas the parent span is empty, so a pinned axis still gets its sizeDelta and a
    // stretched one gets 0.
    LocalRect outer = parent && parent->object().getComponentInParent<Canvas>() ? localRect(parent->object()) : LocalRect{};
    Placement p = place(object, outer.min, outer.max);
    return {{-p.pivot.x * p.size.x, -p.pivot.y * p.size.y}, {(1 - p.pivot.x) * p.size.x, (1 - p.pivot.y) * p.size.y}};
}

namespace {

// From the units of `object` (origin at its pivot) to screen pixels; identity outside a canvas.
Affine2 toScreen(const SceneObject& object) {
    if (isRootCanvas(object)) {
        ScreenSize s = screenSize();
        float k = canvasScale(*object.getComponent<Canvas>(), s.width, s.height);
        // Unit y 0 maps to the bottom row of the screen and the canvas's top edge to pixel 0.
        return {k, 0, 0, -k, 0, static_cast<float>(s.height)};
    }
    const Transform* parent = object.transform().parent();
    if (!parent || !parent->object().getComponentInParent<Canvas>()) return {};
    LocalRect outer = localRect(parent->object());
    return toScreen(parent->object()) * localMatrix(object.transform(), place(object, outer.min, outer.max).pivotAt);
}

}  // namespace

Vec3 localPositionAtScreenPoint(const SceneObject& object, Vec2 screenPoint) {
    float z = object.transform().localPosition().z;
    const Transform* parent = object.transform().parent();
    if (!parent) return {screenPoint.x, screenPoint.y, z};
    Vec2 inParent = toScreen(parent->object()).inverse().apply(screenPoint);
    LocalRect outer = localRect(parent->object());
    // localMatrix() adds the local position to pivotAt, so pivotAt is taken off here. The object's
    // own rotation and scale play no part, because they leave its pivot where it is.
    Vec2 local = inParent - place(object, outer.min, outer.max).pivotAt;
    return {local.x, local.y, z};
}

std::vector<UiElement> layoutUi(const World& world, int screenWidth, int screenHeight) {
    std::vector<Canvas*> canvases = EnabledList<Canvas>::in(world);
    // Nested canvases are reached through their root's tree; kept here, they would be laid out
    // twice.
    std::erase_if(canvases, [](Canvas* c) { return !isRootCanvas(c->object()); });
    // Stable, so canvases with equal sort orders keep their list order instead of swapping places
    // between frames.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });

    std::vector<UiElement> out;
    for (Canvas* canvas : canvases) {
        float k = canvasScale(*canvas, screenWidth, screenHeight);
        // The root always spans the whole screen; its own RectTransform and Transform are not
        // read. The size comes from the arguments, whereas localRect() asks screenSize(), so the
        // two agree only for the current screen's size.
        UiElement root{&canvas->object(),
                       {k, 0, 0, -k, 0, static_cast<float>(screenHeight)},
                       {0, 0},
                       {screenWidth / k, screenHeight / k},
                       k};
        out.push_back(root);
        const Transform& t = canvas->transform();
        for (std::size_t i = 0; i < t.childCount(); ++i) addTree(t.child(i).object(), root, out);
    }
    return out;
}

}  // namespace eng::ui
