#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace eng::ui {

namespace {

bool allOf(std::string_view s, int (*test)(int)) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [test](unsigned char c) { return test(c) != 0; });
}

bool validParameter(std::string_view name, std::string_view value) {
    if (name == "size") return allOf(value, std::isdigit);
    if (value.size() > 1 && value.front() == '#') {
        value.remove_prefix(1);
        return (value.size() == 6 || value.size() == 8) && allOf(value, std::isxdigit);
    }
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
    if (closing || !takesValue) return equals == std::string_view::npos ? name : std::string_view{};
    if (equals == std::string_view::npos || !validParameter(name, tag.substr(equals + 1))) return {};
    return name;
}

struct Piece {
    std::string_view text;
    std::string_view tag;  // empty for plain text
    bool closing = false;
    bool paired = false;
};

}  // namespace

std::string RichText::plainText() const {
    std::vector<Piece> pieces;
    std::string_view rest = text;
    while (!rest.empty()) {
        auto open = rest.find('<');
        auto close = open == std::string_view::npos ? open : rest.find('>', open);
        Piece markup;
        if (close != std::string_view::npos) {
            markup.text = rest.substr(open, close - open + 1);
            markup.tag = tagName(markup.text.substr(1, markup.text.size() - 2), markup.closing);
        }
        if (markup.tag.empty()) {
            // No markup starts before the next '<' after this one.
            auto end = open == std::string_view::npos ? rest.size() : open + 1;
            pieces.push_back({rest.substr(0, end), {}});
            rest.remove_prefix(end);
            continue;
        }
        if (open > 0) pieces.push_back({rest.substr(0, open), {}});
        pieces.push_back(markup);
        rest.remove_prefix(close + 1);
    }

    // A closing tag pairs with the nearest open tag of its name; tags left open inside
    // that pair, and closing tags with no partner, stay visible.
    std::vector<Piece*> open;
    for (Piece& p : pieces) {
        if (p.tag.empty()) continue;
        if (!p.closing) {
            open.push_back(&p);
            continue;
        }
        auto match = std::find_if(open.rbegin(), open.rend(), [&](Piece* o) { return o->tag == p.tag; });
        if (match == open.rend()) continue;
        (*match)->paired = p.paired = true;
        open.erase(std::next(match).base(), open.end());
    }

    std::string out;
    for (const Piece& p : pieces)
        if (!p.paired) out += p.text;
    return out;
}

}  // namespace eng::ui
