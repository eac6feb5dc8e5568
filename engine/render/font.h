#pragma once
// DejaVu baked once into an atlas texture per style; sizes scale the baked glyphs. The
// atlas holds ASCII, Latin-1, general punctuation ("…", dashes, quotes) and the currency
// signs, each glyph apart from the next by enough clear pixels that the small mip levels
// of the texture do not blend neighbours; anything else draws as "?".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class FontStyle { Regular, Bold, Italic, BoldItalic };

struct GlyphQuad {
    float x0, y0, x1, y1;  // relative to the pen on the baseline, y down
    float u0, v0, u1, v1;
    float advance;
};

class Font {
public:
    // Loaded on first use; a missing file logs one error line and falls back to the
    // regular face, and without that to plain boxes, so text always shows.
    static const Font& get(FontStyle style);
    static constexpr float kBakedSize = 64;

    const std::string& atlas() const { return atlas_; }
    GlyphQuad glyph(std::uint32_t codepoint, float size) const;
    float ascent(float size) const { return ascent_ * size / kBakedSize; }
    float lineHeight(float size) const { return lineHeight_ * size / kBakedSize; }

private:
    struct Baked {
        float x0, y0, x1, y1, xoff, yoff, advance;
    };

    bool load(const std::string& file, const std::string& atlasName);
    void makeBoxes();
    const Baked& bakedFor(std::uint32_t codepoint) const;

    std::string atlas_;
    std::vector<std::uint32_t> codepoints_;  // ascending; baked_ holds their glyphs in the same order
    std::vector<Baked> baked_;
    float ascent_ = 0, lineHeight_ = 0;
    int atlasWidth_ = 1, atlasHeight_ = 1;
};

// The next code point of UTF-8 text; malformed bytes read as '?'.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& at);

}  // namespace eng
