#pragma once
// Where the player put the touch controls. A layout says, for each control it moves, where
// its centre is (a fraction of the controls' area, from the lower left), how large it is
// (a multiple of its shipped size) and how opaque; and whether the set is mirrored for a
// left hand (the look area then takes the left half). Controls it does not name keep their
// shipped place. Applied, every control is kept whole on the screen, so a layout made
// for another screen shape, or with a control dragged off the edge, still plays.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/describe.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

struct TouchControlPlace {
    static constexpr float kMinScale = 0.6f, kMaxScale = 1.6f;
    static constexpr float kMinOpacity = 0.2f, kMaxOpacity = 1;

    Vec2 centre{0.5f, 0.5f};
    float scale = 1;
    float opacity = 1;
};

struct TouchLayout {
    std::map<std::string, TouchControlPlace, std::less<>> places;
    bool mirrored = false;

    // JSON: {"mirrored": false, "controls": {"Stick": {"x": 0.15, "y": 0.3, "scale": 1, "opacity": 1}}}.
    std::string toText() const;
    // Nothing when the text is no layout; sizes and opacities outside their ranges are brought into them.
    static std::optional<TouchLayout> fromText(std::string_view text);
};

// On the root of a set of touch controls (its children are the controls): remembers where
// each ships and places them by a layout. Stretched children (the look area) are not
// moved, only mirrored.
class TouchControlsLayout : public Component {
public:
    // A layout applied before the first activation has already read the shipped places.
    void onCreate() override {
        if (shipped_.empty()) remember();
    }

    void apply(const TouchLayout& layout);
    // Every movable control's place as it stands (kept on the screen), and the mirroring.
    TouchLayout current() const;
    // The controls that can be moved, in drawing order.
    std::vector<std::string> movable() const;
    // The topmost movable control whose rectangle holds `point` (a fraction of the area).
    std::optional<std::string> controlAt(Vec2 point) const;
    // A movable control's rectangle as fractions of the area: lower left, upper right.
    std::optional<std::pair<Vec2, Vec2>> rectOf(std::string_view name) const;

    static void describe(Describe<TouchControlsLayout>&) {}

private:
    struct Shipped {
        std::string name;
        Ref<RectTransform> rect;
        Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
        std::vector<std::pair<Ref<Component>, float>> alphas;  // each Image and Text of it, with its own alpha
        bool stretched() const { return anchorMin.x != anchorMax.x || anchorMin.y != anchorMax.y; }
    };
    void remember();
    Vec2 areaSize() const;  // in canvas units
    const Shipped* find(std::string_view name) const;
    TouchControlPlace shippedPlace(const Shipped& s, bool mirrored) const;
    TouchControlPlace placeOf(const Shipped& s) const;

    std::vector<Shipped> shipped_;
    bool mirrored_ = false;
};

}  // namespace eng::ui
