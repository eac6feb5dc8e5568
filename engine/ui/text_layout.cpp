/*
 * Places the glyphs of styled runs in a box. itemsOf turns the runs into single codepoints with
 * their font, size and colour; fittedLines breaks these at the box's width and enlarges the small
 * ones towards minSize where there is room; layoutText then walks the lines downwards, y growing
 * towards the bottom, and puts out a quad for each glyph that has a width. Items and results point
 * at fonts and atlases they do not own.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

namespace eng::ui {

namespace {

struct Item {
    std::uint32_t codepoint;
    const Font* font;
    float size;
    Color color;
};

struct Line {
    std::vector<Item> items;
    float width = 0, ascent = 0, height = 0;
};

const Font& fontOf(const TextStyle& s) {
    FontStyle style =
        s.bold ? (s.italic ? FontStyle::BoldItalic : FontStyle::Bold) : (s.italic ? FontStyle::Italic : FontStyle::Regular);
    return World::current().service<Fonts>().get(style);
}

// Adds up advances alone, as layoutText does when placing, so measured and placed widths agree.
float widthOf(const std::vector<Item>& items) {
    float w = 0;
    for (const Item& i : items) w += i.font->glyph(i.codepoint, i.size).advance;
    return w;
}

// Runs are joined without a break between them, so a word that changes style midway still wraps as
// one.
std::vector<Item> itemsOf(const std::vector<TextRun>& runs) {
    std::vector<Item> items;
    for (const TextRun& run : runs) {
        const Font& font = fontOf(run.style);
        for (std::size_t at = 0; at < run.text.size();)
            items.push_back({nextCodepoint(run.text, at), &font, static_cast<float>(run.style.size), run.style.color});
    }
    return items;
}

// Greedy wrapping: a word that does not fit moves to the next line; a word wider
// than the box stays on a line of its own.
std::vector<Line> breakLines(const std::vector<Item>& items, float maxWidth) {
    std::vector<Line> lines(1);
    std::size_t i = 0;
    while (i < items.size()) {
        if (items[i].codepoint == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < items.size() && items[end].codepoint != ' ' && items[end].codepoint != '\n') ++end;
        if (end == i) ++end;  // a space is a word of its own
        std::vector<Item> word(items.begin() + static_cast<std::ptrdiff_t>(i), items.begin() + static_cast<std::ptrdiff_t>(end));
        Line& line = lines.back();
        // At 10 units a glyph in a box of 65, "one two" breaks at "two": the line holds "one "
        // (40), and 40 + 30 is too wide. The space left at its end is dropped, so it does not
        // shift centred or right-aligned text.
        if (!line.items.empty() && word.front().codepoint != ' ' && widthOf(line.items) + widthOf(word) > maxWidth) {
            while (!lines.back().items.empty() && lines.back().items.back().codepoint == ' ') lines.back().items.pop_back();
            lines.emplace_back();
        }
        // Spaces that would open a later line are dropped, also after a '\n'; those opening the
        // first line are kept.
        if (!(lines.back().items.empty() && word.front().codepoint == ' ' && lines.size() > 1))
            lines.back().items.insert(lines.back().items.end(), word.begin(), word.end());
        i = end;
    }
    for (Line& line : lines) {
        line.width = widthOf(line.items);
        for (const Item& it : line.items) {
            line.ascent = std::max(line.ascent, it.font->ascent(it.size));
            line.height = std::max(line.height, it.font->lineHeight(it.size));
        }
        // A blank line has nothing to measure and would collapse to no height, so it borrows that
        // of the text's first item.
        if (line.items.empty() && !items.empty()) line.height = items.front().font->lineHeight(items.front().size);
    }
    return lines;
}

// Every item raised from its own size towards `minSize` by `share` (0: as written, 1: all the way).
std::vector<Item> raised(std::vector<Item> items, float minSize, float share) {
    // Size 12 with minSize 20 and share 0.5 becomes 16; items already at minSize or above keep
    // their size.
    for (Item& i : items)
        if (i.size < minSize) i.size += (minSize - i.size) * share;
    return items;
}

// No line wider than the box, and no taller than the box unless it keeps the lines it had.
bool fits(const std::vector<Line>& lines, Vec2 box, std::size_t linesAsWritten) {
    constexpr float kSlack = 0.01f;
    float total = 0;
    for (const Line& l : lines) {
        if (l.width > box.x + kSlack) return false;
        total += l.height;
    }
    // Two lines of 30 in a box 50 high pass if the text had two lines as written; wrapping to a
    // third would fail.
    return total <= box.y + kSlack || lines.size() <= linesAsWritten;
}

// The runs in lines, raised towards `minSize` as far as the box has room for.
std::vector<Line> fittedLines(const std::vector<Item>& items, Vec2 box, float minSize) {
    std::vector<Line> asWritten = breakLines(items, box.x);
    bool small = std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.size < minSize; });
    // Measured against its own line count the text always passes on height, so here only a line
    // wider than the box rules out raising.
    if (!small || !fits(asWritten, box, asWritten.size())) return asWritten;
    std::vector<Line> whole = breakLines(raised(items, minSize, 1), box.x);
    if (fits(whole, box, asWritten.size())) return whole;
    // Share 0 is known to fit and 1 not to. Six halvings narrow the gap to 1/64, and `best` keeps
    // the largest share tried that fitted, or the text as written.
    float lo = 0, hi = 1;
    std::vector<Line> best = asWritten;
    for (int step = 0; step < 6; ++step) {
        float mid = (lo + hi) / 2;
        std::vector<Line> tried = breakLines(raised(items, minSize, mid), box.x);
        if (fits(tried, box, asWritten.size())) {
            lo = mid;
            best = std::move(tried);
        } else {
            hi = mid;
        }
    }
    return best;
}

}  // namespace

std::vector<PlacedGlyph> layoutText(const std::vector<TextRun>& runs, Vec2 box, TextAnchor alignment, float minSize) {
    std::vector<Line> lines = fittedLines(itemsOf(runs), box, minSize);
    float total = 0;
    for (const Line& l : lines) total += l.height;
    int a = static_cast<int>(alignment);
    // Relies on TextAnchor listing its rows in threes: MiddleRight is 5, so column 2 and row 1.
    int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
    // Text taller than the box spills over: 140 in a box of 100 starts at -20 when centred, and at
    // -40 when aligned to the bottom.
    float y = row == 0 ? 0 : row == 1 ? (box.y - total) / 2 : box.y - total;

    std::vector<PlacedGlyph> out;
    for (const Line& line : lines) {
        float x = column == 0 ? 0 : column == 1 ? (box.x - line.width) / 2 : box.x - line.width;
        // The line's largest ascent sets one baseline for all its glyphs, so mixed sizes stand
        // level.
        float baseline = y + line.ascent;
        for (const Item& it : line.items) {
            GlyphQuad q = it.font->glyph(it.codepoint, it.size);
            // A glyph without width, such as a space, puts out no quad but still moves x on.
            if (q.x1 > q.x0) {
                GlyphQuad placed = q;
                placed.x0 += x, placed.x1 += x, placed.y0 += baseline, placed.y1 += baseline;
                out.push_back({&it.font->atlas(), placed, it.color});
            }
            x += q.advance;
        }
        y += line.height;
    }
    return out;
}

}  // namespace eng::ui
