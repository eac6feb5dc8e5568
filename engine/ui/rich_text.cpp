/*
 * Turns marked-up text into plain text or styled runs. Both start from parse, which cuts the
 * string into pieces and marks the tags that pair up; plainText leaves the paired tags out, while
 * runs uses them to push and pop a stack of styles. A tag that is malformed or has no partner
 * stays in the shown text. The pieces are views into the component's text, which must not change
 * while they are in use.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::ui {

namespace {

// False for empty input, so "<size=>" is not markup. The characters pass as unsigned char because
// the cctype tests are undefined for negative values.
bool allOf(std::string_view s, int (*test)(int)) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [test](unsigned char c) { return test(c) != 0; });
}

bool validParameter(std::string_view name, std::string_view value) {
    if (name == "size") return allOf(value, std::isdigit);
    if (value.size() > 1 && value.front() == '#') {
        value.remove_prefix(1);
        return (value.size() == 6 || value.size() == 8) && allOf(value, std::isxdigit);
    }
    // Any word of letters passes here, known as a colour or not; a lone "#" fails.
    return allOf(value, std::isalpha);
}

// A markup tag's name ("color" for "<color=red>" and "</color>"), or "" when `tag`,
// written without its brackets, is not markup.
std::string_view tagName(std::string_view tag, bool& closing) {
    closing = !tag.empty() && tag.front() == '/';
    if (closing) tag.remove_prefix(1);
    auto equals = tag.find('=');
    std::string_view name = tag.substr(0, equals);
    bool takesValue = name == "color" || name == "size";
    if (!takesValue && name != "b" && name != "i") return {};
    // A closing tag, and b or i, must come without "=": "</color=red>" and "<b=1>" are plain text.
    if (closing || !takesValue) return equals == std::string_view::npos ? name : std::string_view{};
    if (equals == std::string_view::npos || !validParameter(name, tag.substr(equals + 1))) return {};
    return name;
}

// For a tag, `text` keeps the brackets, so an unpaired one can be shown as written.
struct Piece {
    std::string_view text;
    std::string_view tag;  // empty for plain text
    bool closing = false;
    bool paired = false;
};

// The text cut into plain pieces and tags, each tag marked when it pairs with another.
std::vector<Piece> parse(std::string_view markup) {
    std::vector<Piece> pieces;
    std::string_view rest = markup;
    while (!rest.empty()) {
        auto open = rest.find('<');
        auto close = open == std::string_view::npos ? open : rest.find('>', open);
        Piece tag;
        if (close != std::string_view::npos) {
            tag.text = rest.substr(open, close - open + 1);
            tag.tag = tagName(tag.text.substr(1, tag.text.size() - 2), tag.closing);
        }
        // In "a < b <i>x</i>" the first '<' reaches to the '>' of "<i>" and is no tag; cutting
        // just after "a <" lets the next round find "<i>".
        if (tag.tag.empty()) {
            // No markup starts before the next '<' after this one.
            auto end = open == std::string_view::npos ? rest.size() : open + 1;
            pieces.push_back({rest.substr(0, end), {}});
            rest.remove_prefix(end);
            continue;
        }
        if (open > 0) pieces.push_back({rest.substr(0, open), {}});
        pieces.push_back(tag);
        rest.remove_prefix(close + 1);
    }

    // A closing tag pairs with the nearest open tag of its name; tags left open inside
    // that pair, and closing tags with no partner, stay visible.
    std::vector<Piece*> open;
    // `open` holds pointers into `pieces`, so the vector must not grow during this pass.
    for (Piece& p : pieces) {
        if (p.tag.empty()) continue;
        if (!p.closing) {
            open.push_back(&p);
            continue;
        }
        auto match = std::find_if(open.rbegin(), open.rend(), [&](Piece* o) { return o->tag == p.tag; });
        if (match == open.rend()) continue;
        (*match)->paired = p.paired = true;
        // Removes the partner and all opened after it. In "<b><i>x</b></i>" the "</b>" takes both
        // off, so "</i>" finds no partner and both italic tags stay visible.
        open.erase(std::next(match).base(), open.end());
    }

    return pieces;
}

std::optional<Color> colorNamed(std::string_view value) {
    if (value.front() == '#') {
        // `at` counts from the '#': "#ff8000" reads ff, 80 and 00, about {1, 0.5, 0}, with alpha 1
        // as there is no fourth pair.
        auto hex = [&](std::size_t at) { return std::stoi(std::string(value.substr(at, 2)), nullptr, 16) / 255.f; };
        return Color{hex(1), hex(3), hex(5), value.size() == 9 ? hex(7) : 1.f};
    }
    static const std::pair<std::string_view, Color> names[] = {
        {"white", {1, 1, 1, 1}},           {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},        {"lime", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},   {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}}};
    for (const auto& [name, color] : names)
        if (name == value) return color;
    // For a name not listed the tag is still hidden, and styled() keeps the colour around it.
    return std::nullopt;
}

TextStyle styled(TextStyle style, const Piece& tag) {
    // Skips "<name=" and drops ">": in "<size=30>" the value starts at 6 and is 2 long. For "<b>"
    // the start equals the length, which substr allows, and the value is empty.
    std::string_view value = tag.text.substr(tag.tag.size() + 2, tag.text.size() - tag.tag.size() - 3);
    if (tag.tag == "b") style.bold = true;
    if (tag.tag == "i") style.italic = true;
    if (tag.tag == "size") style.size = std::stoi(std::string(value));
    if (tag.tag == "color")
        if (auto c = colorNamed(value)) style.color = *c;
    return style;
}

}  // namespace

std::string RichText::plainText() const {
    std::string out;
    for (const Piece& p : parse(text))
        if (!p.paired) out += p.text;
    return out;
}

std::vector<TextRun> RichText::runs() const {
    // The bottom style is the component's own and is never popped. Paired tags nest properly, so
    // each pop brings back the style that surrounded the tag.
    std::vector<TextStyle> styles{{bold, false, color, fontSize}};
    std::vector<TextRun> out;
    for (const Piece& p : parse(text)) {
        if (!p.paired) {
            out.push_back({std::string(p.text), styles.back()});
        } else if (!p.closing) {
            styles.push_back(styled(styles.back(), p));
        } else if (styles.size() > 1) {
            styles.pop_back();
        }
    }
    return out;
}

}  // namespace eng::ui
