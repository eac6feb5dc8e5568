// The baked font atlas: which characters it draws, and room round every glyph so the
// texture's small mip levels never blend one letter into the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/paths.h"
#include "engine/render/font.h"
#include "engine/render/texture_library.h"
#include "support/test_world.h"

namespace {

using eng::Font;
using eng::FontStyle;

constexpr FontStyle kStyles[] = {FontStyle::Regular, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldItalic};

// Reads only the character that starts at byte 0 and ignores what follows; "é", two bytes in
// UTF-8, gives 0xE9.
std::uint32_t codepointOf(const std::string& utf8) {
    std::size_t at = 0;
    return eng::nextCodepoint(utf8, at);
}

// Compares the place in the atlas alone, not the quad's corners or advance. A character the font
// cannot draw is recognised this way, since it gets the very rectangle of '?'.
bool sameGlyph(const eng::GlyphQuad& a, const eng::GlyphQuad& b) {
    return a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1;
}

struct Rect {
    int x0, y0, x1, y1;  // atlas pixels, x1 and y1 past the end
};

}  // namespace

TEST(FontAtlas, DrawsAccentedLettersPunctuationAndCurrencySignsInEveryStyle) {
    testing_support::TestWorld t;
    for (FontStyle style : kStyles) {
        const Font& font = t.world().service<eng::Fonts>().get(style);
        const eng::GlyphQuad unknown = font.glyph('?', 32);
        for (const char* c : {"é", "è", "ñ", "ü", "ß", "Å", "Ç", "ø", "£", "¥", "¢", "€", "…",
                              "–", "—", "‘", "’", "“", "”", "•", "«", "»", "¿", "¡", "°", "©"}) {
            EXPECT_FALSE(sameGlyph(font.glyph(codepointOf(c), 32), unknown)) << c << " in style " << static_cast<int>(style);
        }
        EXPECT_TRUE(sameGlyph(font.glyph(0x4E00, 32), unknown));  // no CJK in DejaVu Sans
        EXPECT_TRUE(sameGlyph(font.glyph(0x01, 32), unknown));
    }
    // A missing bold or italic face falls back to the regular one, whose accented letters would
    // pass every check above. Only the error line gives that away.
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}

TEST(FontAtlas, EveryGlyphHasClearPixelsRoundItAndNothingIsDrawnOutsideTheGlyphs) {
    testing_support::TestWorld t;
    // At the third mip level a texel averages an 8 by 8 block of pixels, and with 8 clear pixels
    // between two glyphs no such block can hold parts of both.
    constexpr int kClear = 8;  // pixels between two glyphs, and from a glyph to the atlas's edge
    const Font& font = t.world().service<eng::Fonts>().get(FontStyle::Regular);
    const eng::Pixels& atlas = eng::TextureLibrary::current().get(font.atlas());
    std::vector<Rect> rects;
    const eng::GlyphQuad unknown = font.glyph('?', 64);
    for (auto [first, last] : {std::pair{0x21u, 0x7Eu}, {0xA1u, 0xFFu}, {0x2010u, 0x205Eu}, {0x20A0u, 0x20BFu}}) {
        for (std::uint32_t cp = first; cp <= last; ++cp) {
            eng::GlyphQuad g = font.glyph(cp, 64);
            // The '?' is kept once, under its own code, because its pixels would otherwise count
            // as strays further down. Other characters that share its rectangle have no glyph, and
            // adding them would make the gap check compare '?' with itself.
            if (cp != '?' && sameGlyph(g, unknown)) continue;
            // Adding a half before the cast rounds to the nearest pixel, so an edge that comes out
            // as 99.9999 is taken as 100 and not cut down to 99.
            Rect r{static_cast<int>(g.u0 * atlas.width + 0.5f), static_cast<int>(g.v0 * atlas.height + 0.5f),
                   static_cast<int>(g.u1 * atlas.width + 0.5f), static_cast<int>(g.v1 * atlas.height + 0.5f)};
            // A character without ink has an empty rectangle, which needs no room round it.
            if (r.x1 > r.x0 && r.y1 > r.y0) rects.push_back(r);
        }
    }
    // Guards the loops below against passing on next to nothing: a font that answered '?' for
    // everything would leave a single rectangle and no pairs to compare.
    ASSERT_GT(rects.size(), 150u);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Rect& a = rects[i];
        ASSERT_TRUE(a.x0 >= kClear && a.y0 >= kClear && a.x1 + kClear <= atlas.width && a.y1 + kClear <= atlas.height)
            << "glyph " << i << " at " << a.x0 << "," << a.y0;
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& b = rects[j];
            // A gap along one axis is enough. If a ends at x 40, b may start at 48 in the same row
            // of glyphs, while a start at 47 fails unless the two are 8 pixels apart in y.
            const bool apart = a.x1 + kClear <= b.x0 || b.x1 + kClear <= a.x0 || a.y1 + kClear <= b.y0 || b.y1 + kClear <= a.y0;
            ASSERT_TRUE(apart) << "glyphs at " << a.x0 << "," << a.y0 << " and " << b.x0 << "," << b.y0;
        }
    }
    std::vector<bool> inside(static_cast<std::size_t>(atlas.width * atlas.height));
    for (const Rect& r : rects)
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) inside[static_cast<std::size_t>(y * atlas.width + x)] = true;
    int strays = 0;
    // The fourth byte of each pixel is its alpha. A pixel counts when it has some alpha but lies
    // in no rectangle, which catches ink spilling out of its glyph as well as glyphs baked from
    // outside the four ranges.
    for (std::size_t i = 0; i < inside.size(); ++i) strays += !inside[i] && atlas.rgba[i * 4 + 3] > 0;
    EXPECT_EQ(strays, 0);
}

// Each world reads its faces from its own content folder into its own textures: a world
// whose folder lacks them draws boxes, and the next world is not left with them.
TEST(FontAtlas, EachWorldReadsItsFacesFromItsOwnContentFolder) {
    {
        testing_support::TestWorld t;
        // Set before the first request for a font, so that the regular face is looked for in a
        // folder that has none.
        t.world().service<eng::ContentFolder>().dir = t.dataDir();
        EXPECT_EQ(t.world().service<eng::Fonts>().get(FontStyle::Regular).atlas(), "white");
        EXPECT_EQ(t.log().count(eng::LogLevel::Error), 1u);
        EXPECT_FALSE(t.world().service<eng::TextureLibrary>().has("font/DejaVuSans.ttf"));
    }
    testing_support::TestWorld t;
    const Font& font = t.world().service<eng::Fonts>().get(FontStyle::Regular);
    EXPECT_EQ(font.atlas(), "font/DejaVuSans.ttf");
    EXPECT_EQ(t.world().service<eng::TextureLibrary>().get(font.atlas()).width, 2048);
    EXPECT_EQ(t.log().count(eng::LogLevel::Error), 0u);
}
