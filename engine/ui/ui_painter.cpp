/*
 * Turns laid-out elements and overlay entries into textured quads and triangles in a DrawList.
 * paintUi walks the elements in list order and picks a routine by component type; apart from
 * radial fills, which emit triangles, these routines end in drawPatch, which maps a Patch from
 * element units to the screen through toScreen. Overlay rectangles are in screen units already and
 * skip that mapping. Elements are not sorted here, so their order in the list decides what covers
 * what. addUiPass hooks both painters into the renderer.
 */
#include "engine/ui/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene_object.h"
#include "engine/render/overlay.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_library.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

namespace eng::ui {

namespace {

Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A sub-rectangle of the element in its own units, with the texture's matching part.
struct Patch {
    // Element units have y growing upward, so max.y is the top edge and belongs with uvMin.y.
    Vec2 min, max;
    Vec2 uvMin, uvMax;  // v grows downward, with texture rows
};

void drawPatch(const UiElement& e, const std::string& texture, const Patch& p, Color color, DrawList& out) {
    const Affine2& m = e.toScreen;
    // Corners run top left, top right, bottom right, bottom left, and the uv list keeps the same
    // order; changing one without the other would turn or flip the picture.
    out.quad(texture, {m.apply({p.min.x, p.max.y}), m.apply(p.max), m.apply({p.max.x, p.min.y}), m.apply(p.min)},
             {p.uvMin, Vec2{p.uvMax.x, p.uvMin.y}, p.uvMax, Vec2{p.uvMin.x, p.uvMax.y}}, color);
}

// The 1 - turns upward y into downward v: a point at min.y gets v = 1, one at max.y gets v = 0.
Vec2 uvAt(const UiElement& e, Vec2 local) {
    return {(local.x - e.min.x) / (e.max.x - e.min.x), 1 - (local.y - e.min.y) / (e.max.y - e.min.y)};
}

Patch whole(const UiElement& e) { return {e.min, e.max, {0, 0}, {1, 1}}; }

// The largest centred part of the element with the texture's proportions.
Patch fitted(const UiElement& e, const std::string& texture) {
    const Pixels& px = TextureLibrary::current().get(texture);
    Patch p = whole(e);
    const Vec2 size = e.max - e.min;
    // Without usable proportions the whole element is drawn; leaving here also keeps zero heights
    // out of the divisions below.
    if (px.width <= 0 || px.height <= 0 || size.x <= 0 || size.y <= 0) return p;
    const float aspect = static_cast<float>(px.width) / static_cast<float>(px.height);
    // The tighter side sets the scale: a square texture in a 200 by 100 element gives 100 by 100,
    // leaving 50 free at the left and right.
    const Vec2 fit = size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
    const Vec2 middle = (e.min + e.max) * 0.5f;
    p.min = middle - fit * 0.5f;
    p.max = middle + fit * 0.5f;
    return p;
}

void drawSliced(const UiElement& e, const std::string& texture, Color color, DrawList& out) {
    const Pixels& px = TextureLibrary::current().get(texture);
    Vec2 size = e.max - e.min;
    // Capped at half the element so that opposite corners do not overlap: a border of 16 on an
    // element 20 wide becomes 10, and the middle column has no width. bu and bv still span the
    // full border, so the corner art is squeezed, not cut.
    float b = std::min({static_cast<float>(px.border), size.x / 2, size.y / 2});
    float bu = static_cast<float>(px.border) / static_cast<float>(std::max(px.width, 1));
    float bv = static_cast<float>(px.border) / static_cast<float>(std::max(px.height, 1));
    // Four cuts on each axis make nine patches, of which only the edges and the centre stretch
    // with the element. A border of 16 in a texture 64 wide puts the us at 0, 0.25, 0.75 and 1.
    const float xs[] = {e.min.x, e.min.x + b, e.max.x - b, e.max.x};
    const float ys[] = {e.max.y, e.max.y - b, e.min.y + b, e.min.y};  // top row first, like the texture
    const float us[] = {0, bu, 1 - bu, 1};
    const float vs[] = {0, bv, 1 - bv, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            drawPatch(e, texture,
                      {{xs[col], ys[row + 1]}, {xs[col + 1], ys[row]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}}, color,
                      out);
}

// Cuts the patch and its uv by the same share, so the picture is uncovered rather than squeezed:
// at 0.25 from the right, an element from 0 to 100 draws 75 to 100 with u from 0.75 to 1.
void drawBarFill(const UiElement& e, const Image& image, const std::string& texture, Color color, DrawList& out) {
    Patch p = whole(e);
    float f = image.fillAmount();
    bool fromEnd = image.fillOrigin == 1;  // 0 starts at the left or bottom, 1 at the right or top
    if (image.fillMethod == FillMethod::Horizontal) {
        float w = (e.max.x - e.min.x) * f;
        if (fromEnd) p.min.x = e.max.x - w, p.uvMin.x = 1 - f;
        else p.max.x = e.min.x + w, p.uvMax.x = f;
    } else {
        // v runs against y, so a fill from the bottom moves uvMin.y and one from the top moves
        // uvMax.y: 0.25 from the bottom shows v from 0.75 to 1.
        float h = (e.max.y - e.min.y) * f;
        if (fromEnd) p.min.y = e.max.y - h, p.uvMax.y = f;
        else p.max.y = e.min.y + h, p.uvMin.y = 1 - f;
    }
    drawPatch(e, texture, p, color, out);
}

// Clockwise from the origin side (0 bottom, 1 right, 2 top, 3 left), as a fan from
// the centre whose outer points lie on the rectangle. Angles are taken as if the
// rectangle were square, so each eighth of the fill ends at a corner or a side's
// middle; the corners are breakpoints so every triangle's outer edge stays on one side.
void drawRadialFill(const UiElement& e, const Image& image, const std::string& texture, Color color, DrawList& out) {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    const Vec2 starts[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    // The clamp keeps an origin outside 0 to 3 from indexing past starts.
    Vec2 s = starts[std::clamp(image.fillOrigin, 0, 3)];
    Vec2 c = (e.min + e.max) * 0.5f, half = (e.max - e.min) * 0.5f;
    // atan2 of the cross and dot products is the counterclockwise angle from s to v; negated, and
    // with a turn added to negatives, it becomes clockwise. From the bottom, s = (0, -1), the
    // corner (-1, -1) comes out at an eighth of a turn.
    auto clockwiseAngle = [&](Vec2 v) {
        float a = -std::atan2(s.x * v.y - s.y * v.x, s.x * v.x + s.y * v.y);
        return a < 0 ? a + kTurn : a;
    };
    // Turns s clockwise by a and stretches it until its longer component is 1, which lands on the
    // edge of a square from -1 to 1; half then scales that to the element. A unit vector's longer
    // component is at least about 0.7, so k stays finite.
    auto boundary = [&](float a) {
        Vec2 d{s.x * std::cos(a) + s.y * std::sin(a), -s.x * std::sin(a) + s.y * std::cos(a)};
        float k = 1 / std::max(std::fabs(d.x), std::fabs(d.y));
        return c + Vec2{d.x * k * half.x, d.y * k * half.y};
    };
    float end = image.fillAmount() * kTurn;
    // A half fill from the bottom ends up with 0, 1/8, 3/8 and 1/2 of a turn, which makes three
    // triangles. An empty fill holds 0 twice and makes one triangle without area.
    std::vector<float> angles{0, end};
    for (Vec2 corner : {Vec2{1, 1}, Vec2{1, -1}, Vec2{-1, -1}, Vec2{-1, 1}})
        if (float a = clockwiseAngle(corner); a < end) angles.push_back(a);
    // The corners were added in a fixed order that ignores the origin; each neighbouring pair must
    // bound one triangle.
    std::sort(angles.begin(), angles.end());
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        Vec2 p0 = boundary(angles[i]), p1 = boundary(angles[i + 1]);
        out.triangle(texture,
                     {Vertex2D{e.toScreen.apply(c), uvAt(e, c), color}, Vertex2D{e.toScreen.apply(p0), uvAt(e, p0), color},
                      Vertex2D{e.toScreen.apply(p1), uvAt(e, p1), color}});
    }
}

void drawImage(const UiElement& e, const Image& image, DrawList& out) {
    Color color = image.color;
    // A Button on the same object tints the image it sits on.
    if (const auto* button = e.object->getComponent<Button>()) color = color * button->tint();
    const std::string texture = image.sprite.empty() ? "white" : image.sprite;
    switch (image.type) {
        case ImageType::Simple: return drawPatch(e, texture, image.preserveAspect ? fitted(e, texture) : whole(e), color, out);
        case ImageType::Sliced: return drawSliced(e, texture, color, out);
        case ImageType::Filled:
            if (image.fillMethod == FillMethod::Radial360) return drawRadialFill(e, image, texture, color, out);
            return drawBarFill(e, image, texture, color, out);
    }
}

// Layouts are made for 1280 × 720; on a phone they shrink to half, where small print
// would be unreadable, so text grows to this height on screen where its box has room.
constexpr float kMinTextPixels = 12;

void drawText(const UiElement& e, const Text& text, DrawList& out) {
    // Dividing by canvasScale turns screen pixels into element units: at a scale of 0.5 the
    // minimum of 12 becomes 24.
    for (const PlacedGlyph& g : layoutText(text.runs(), e.max - e.min, text.alignment, kMinTextPixels / e.canvasScale)) {
        const GlyphQuad& q = g.quad;
        // Glyph quads measure y downward from the top of the box, so the larger y1 gives the
        // patch's lower edge.
        Patch p{{e.min.x + q.x0, e.max.y - q.y1}, {e.min.x + q.x1, e.max.y - q.y0}, {q.u0, q.v0}, {q.u1, q.v1}};
        drawPatch(e, *g.atlas, p, g.color, out);
    }
}

// A frame round the element the keyboard or the pad has the focus on.
void drawFocusFrame(const UiElement& e, DrawList& out) {
    constexpr float kGap = 5, kWidth = 4;
    const Color gold{1, 0.78f, 0.3f, 1};
    // The bars are thinner than the gap, which leaves 1 unit free between the frame and the
    // element.
    const float x0 = e.min.x - kGap, y0 = e.min.y - kGap, x1 = e.max.x + kGap, y1 = e.max.y + kGap;
    // The upright bars stop short of the level ones, so no corner is covered twice.
    const Patch sides[] = {{{x0, y0}, {x1, y0 + kWidth}, {0, 0}, {1, 1}},
                           {{x0, y1 - kWidth}, {x1, y1}, {0, 0}, {1, 1}},
                           {{x0, y0 + kWidth}, {x0 + kWidth, y1 - kWidth}, {0, 0}, {1, 1}},
                           {{x1 - kWidth, y0 + kWidth}, {x1, y1 - kWidth}, {0, 0}, {1, 1}}};
    for (const Patch& side : sides) drawPatch(e, "white", side, gold, out);
}

}  // namespace

void paintUi(const std::vector<UiElement>& elements, DrawList& out, const SceneObject* focused) {
    for (const UiElement& e : elements) {
        // Comes before the element's own components, so they paint over the frame where they reach
        // it.
        if (e.object == focused) drawFocusFrame(e, out);
        for (const auto& component : e.object->components()) {
            if (!component->enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(component.get())) drawImage(e, *image, out);
            if (const auto* raw = dynamic_cast<const RawImage*>(component.get()))
                drawPatch(e, raw->texture.empty() ? "white" : raw->texture, whole(e), raw->color, out);
            if (const auto* text = dynamic_cast<const Text*>(component.get())) drawText(e, *text, out);
        }
    }
}

void paintOverlay(const Overlay& overlay, DrawList& out) {
    std::vector<const OverlayDraw*> draws;
    for (const OverlayDraw& d : overlay.draws()) draws.push_back(&d);
    // Farthest first; the stable sort keeps equal depths in the order they were listed, so of two
    // the later one covers the earlier.
    std::stable_sort(draws.begin(), draws.end(), [](auto* a, auto* b) { return a->depth > b->depth; });
    for (const OverlayDraw* d : draws) {
        const ScreenRect& r = d->rect;
        // Screen y grows downward like v, so the corners pair up without a flip.
        out.quad(d->texture.empty() ? "white" : d->texture.name,
                 {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}},
                 {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}, d->color);
    }
}

void addUiPass(World& world) {
    // The pass holds a reference to world, so the world must outlive it. Layout, focus and overlay
    // are fetched anew on each call, so a resized screen or a service added later shows in the
    // next paint.
    world.service<Renderer>().addFlatPass([&world](ScreenSize screen, DrawList& out) {
        const auto* navigator = world.findService<FocusNavigator>();
        const Component* focused = navigator ? navigator->focused() : nullptr;
        paintUi(layoutUi(world, screen.width, screen.height), out, focused ? &focused->object() : nullptr);
        if (auto* overlay = world.findService<OverlayPass>()) paintOverlay(overlay->lastFrame(), out);
    });
}

}  // namespace eng::ui
