#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/describe.h"

namespace eng::ui {
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
}  // namespace eng::ui

template <>
struct eng::EnumNames<eng::ui::TextAnchor> {
    using A = ui::TextAnchor;
    static constexpr std::array values{std::pair{A::UpperLeft, "UpperLeft"},       std::pair{A::UpperCenter, "UpperCenter"},
                                       std::pair{A::UpperRight, "UpperRight"},     std::pair{A::MiddleLeft, "MiddleLeft"},
                                       std::pair{A::MiddleCenter, "MiddleCenter"}, std::pair{A::MiddleRight, "MiddleRight"},
                                       std::pair{A::LowerLeft, "LowerLeft"},       std::pair{A::LowerCenter, "LowerCenter"},
                                       std::pair{A::LowerRight, "LowerRight"}};
};

namespace eng::ui {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    Color color;
    int size = 24;
};

// A piece of shown text in one style.
struct TextRun {
    std::string text;
    TextStyle style;
};

// A label in one font size and style.
class Text : public Component {
public:
    std::string text;
    int fontSize = 24;
    Color color;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    // What is shown; RichText splits it by its markup.
    virtual std::vector<TextRun> runs() const { return {{text, {bold, false, color, fontSize}}}; }

    static void describe(Describe<Text>& d) { describeFields(d); }

protected:
    // Shared with RichText, whose scene entries have the same fields.
    template <class C>
    static void describeFields(Describe<C>& d) {
        d.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("color", &Text::color)
            .field("alignment", &Text::alignment)
            .field("bold", &Text::bold);
    }
};

}  // namespace eng::ui
