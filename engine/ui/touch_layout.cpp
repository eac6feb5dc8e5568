/*
 * Moves, resizes and fades a set of touch controls by a layout, and reads the result back as a
 * layout or as JSON. remember() records each child as shipped, and that record has to be taken
 * before anything is moved: apply() computes from it, and placeOf() measures the current state
 * against it. Places are fractions of the area, so they are converted with the area's size at the
 * time of each call.
 */
#include "engine/ui/touch_layout.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace eng::ui {

namespace {

// The pointer leads into the component itself, so writing through it recolours the element. Null
// for components that are neither Image nor Text, which remember() uses to leave them out of
// `alphas`.
Color* colorOf(Component& c) {
    if (auto* image = dynamic_cast<Image*>(&c)) return &image->color;
    if (auto* text = dynamic_cast<Text*>(&c)) return &text->color;
    return nullptr;
}

// The whole rectangle inside the area: a centre no nearer an edge than half the size.
float keepOn(float centre, float halfSize) { return halfSize >= 0.5f ? 0.5f : std::clamp(centre, halfSize, 1 - halfSize); }

// A control's centre as a fraction of the area, from its anchor and its offset in canvas units.
Vec2 centreIn(Vec2 area, Vec2 anchor, Vec2 offset) { return {anchor.x + offset.x / area.x, anchor.y + offset.y / area.y}; }

// A missing key and a value of another type both give the fallback, so one bad number does not
// reject the layout.
float number(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

}  // namespace

std::string TouchLayout::toText() const {
    nlohmann::json controls = nlohmann::json::object();
    for (const auto& [name, p] : places)
        controls[name] = {{"x", p.centre.x}, {"y", p.centre.y}, {"scale", p.scale}, {"opacity", p.opacity}};
    return nlohmann::json{{"mirrored", mirrored}, {"controls", controls}}.dump();
}

std::optional<TouchLayout> TouchLayout::fromText(std::string_view text) {
    // With exceptions off, text that does not parse gives a discarded value, which is no object
    // and so ends at the next check.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("controls") || !j["controls"].is_object()) return std::nullopt;
    // Checked before value(), which throws when the key is there with a type it cannot convert.
    if (j.contains("mirrored") && !j["mirrored"].is_boolean()) return std::nullopt;
    TouchLayout layout;
    layout.mirrored = j.value("mirrored", false);
    for (const auto& [name, c] : j["controls"].items()) {
        if (!c.is_object()) return std::nullopt;
        TouchControlPlace p;
        // Centres are taken as written; apply() pulls them inside, because the limit depends on
        // the control's size and the area.
        p.centre = {number(c, "x", 0.5f), number(c, "y", 0.5f)};
        p.scale = std::clamp(number(c, "scale", 1), TouchControlPlace::kMinScale, TouchControlPlace::kMaxScale);
        p.opacity = std::clamp(number(c, "opacity", 1), TouchControlPlace::kMinOpacity, TouchControlPlace::kMaxOpacity);
        layout.places[name] = p;
    }
    return layout;
}

void TouchControlsLayout::remember() {
    shipped_.clear();
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        SceneObject& control = transform().child(i).object();
        auto* rect = control.getComponent<RectTransform>();
        if (!rect) continue;
        Shipped s{control.name,
                  Ref<RectTransform>(rect),
                  rect->anchorMin,
                  rect->anchorMax,
                  rect->anchoredPosition,
                  rect->sizeDelta,
                  {}};
        // Alphas are kept one by one, so a half transparent label stays half as opaque as a solid
        // image when both are faded.
        for (const auto& c : control.getComponentsInChildren<Component>(true))
            if (const Color* color = colorOf(*c)) s.alphas.emplace_back(Ref<Component>(c), color->a);
        shipped_.push_back(std::move(s));
    }
}

Vec2 TouchControlsLayout::areaSize() const {
    const LocalRect r = localRect(object());
    const Vec2 size = r.max - r.min;
    // At least one unit each way, since callers divide by it.
    return {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
}

const TouchControlsLayout::Shipped* TouchControlsLayout::find(std::string_view name) const {
    // The first match wins, so controls need distinct names; `places` also holds just one entry
    // per name.
    for (const Shipped& s : shipped_)
        if (s.name == name && !s.stretched()) return &s;
    return nullptr;
}

TouchControlPlace TouchControlsLayout::shippedPlace(const Shipped& s, bool mirrored) const {
    TouchControlPlace p;
    // Anchor plus offset is where the pivot sits, which is the centre for a pivot of (0.5, 0.5).
    p.centre = centreIn(areaSize(), s.anchorMin, s.anchoredPosition);
    if (mirrored) p.centre.x = 1 - p.centre.x;
    return p;
}

TouchControlPlace TouchControlsLayout::placeOf(const Shipped& s) const {
    const RectTransform& r = *s.rect;
    TouchControlPlace p;
    p.centre = centreIn(areaSize(), r.anchorMin, r.anchoredPosition);
    // Recovered from the width alone, as apply() scales both sides by one factor. Shipped 100 wide
    // and now 150 gives 1.5.
    p.scale = s.sizeDelta.x > 0 ? r.sizeDelta.x / s.sizeDelta.x : 1;
    // One visible part is enough, because apply() multiplies them all by the same opacity. Parts
    // shipped with alpha 0 cannot tell it; with no other part the opacity stays 1.
    for (const auto& [component, alpha] : s.alphas)
        if (component && alpha > 0) {
            p.opacity = colorOf(*component)->a / alpha;
            break;
        }
    return p;
}

void TouchControlsLayout::apply(const TouchLayout& layout) {
    // Covers a call that comes before onCreate(), which then finds the list filled and does not
    // record the moved places as shipped.
    if (shipped_.empty()) remember();
    mirrored_ = layout.mirrored;
    const Vec2 area = areaSize();
    for (const Shipped& s : shipped_) {
        if (!s.rect) continue;
        RectTransform& r = *s.rect;
        if (s.stretched()) {
            // The look area keeps its size and changes sides.
            r.anchorMin = s.anchorMin, r.anchorMax = s.anchorMax;
            // Both edges flip and swap roles so that min stays below max: 0.5 to 1 becomes 0 to
            // 0.5.
            if (layout.mirrored) r.anchorMin.x = 1 - s.anchorMax.x, r.anchorMax.x = 1 - s.anchorMin.x;
            continue;
        }
        auto it = layout.places.find(s.name);
        // A named place is used as it stands even when mirrored; only shipped places are flipped.
        // Centres from current() are already on their final side, so applying them again does not
        // flip them back.
        TouchControlPlace p = it != layout.places.end() ? it->second : shippedPlace(s, layout.mirrored);
        p.scale = std::clamp(p.scale, TouchControlPlace::kMinScale, TouchControlPlace::kMaxScale);
        p.opacity = std::clamp(p.opacity, TouchControlPlace::kMinOpacity, TouchControlPlace::kMaxOpacity);
        // Scaled from the shipped size, not the present one, so applying the same layout twice
        // does not grow the control twice.
        const Vec2 size = s.sizeDelta * p.scale;
        // A control 200 wide in an area of 1000 has a half size of 0.1, so a centre of 0.95
        // becomes 0.9.
        p.centre = {keepOn(p.centre.x, size.x / area.x / 2), keepOn(p.centre.y, size.y / area.y / 2)};
        // The whole position goes into the anchors and the offset is cleared, so the control keeps
        // its fraction when the area changes size. placeOf() reads both back.
        r.anchorMin = r.anchorMax = p.centre;
        r.anchoredPosition = {};
        r.sizeDelta = size;
        for (const auto& [component, alpha] : s.alphas)
            if (component) colorOf(*component)->a = alpha * p.opacity;
    }
}

TouchLayout TouchControlsLayout::current() const {
    TouchLayout layout;
    layout.mirrored = mirrored_;
    for (const Shipped& s : shipped_)
        if (s.rect && !s.stretched()) layout.places[s.name] = placeOf(s);
    return layout;
}

std::vector<std::string> TouchControlsLayout::movable() const {
    std::vector<std::string> names;
    for (const Shipped& s : shipped_)
        if (!s.stretched()) names.push_back(s.name);
    return names;
}

std::optional<std::pair<Vec2, Vec2>> TouchControlsLayout::rectOf(std::string_view name) const {
    const Shipped* s = find(name);
    if (!s || !s->rect) return std::nullopt;
    const TouchControlPlace p = placeOf(*s);
    const Vec2 area = areaSize();
    const Vec2 half{s->rect->sizeDelta.x / area.x / 2, s->rect->sizeDelta.y / area.y / 2};
    return std::pair{p.centre - half, p.centre + half};
}

std::optional<std::string> TouchControlsLayout::controlAt(Vec2 point) const {
    // Later children are drawn over earlier ones, so the search runs from the back. Stretched
    // children have no rectOf() and are passed over, leaving the controls beneath them reachable.
    for (auto it = shipped_.rbegin(); it != shipped_.rend(); ++it) {
        const auto rect = rectOf(it->name);
        if (rect && point.x >= rect->first.x && point.x <= rect->second.x && point.y >= rect->first.y &&
            point.y <= rect->second.y)
            return it->name;
    }
    return std::nullopt;
}

}  // namespace eng::ui
