#pragma once
// DejaVu baked once into an atlas texture per style; sizes scale the baked glyphs. The
// atlas holds ASCII, Latin-1, general punctuation ("…", dashes, quotes) and the currency
// signs, each glyph apart from the next by enough clear pixels that the small mip levels
// of the texture do not blend neighbours; anything else draws as "?".
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace eng {

class TextureLibrary;

enum class FontStyle { Regular, Bold, Italic, BoldItalic };

struct GlyphQuad {
    float x0, y0, x1, y1;  // relative to the pen on the baseline, y down
    float u0, v0, u1, v1;
    float advance;
};

class Font {
public:
    static constexpr float kBakedSize = 64;

    const std::string& atlas() const { return atlas_; }
    GlyphQuad glyph(std::uint32_t codepoint, float size) const;
    float ascent(float size) const { return ascent_ * size / kBakedSize; }
    float lineHeight(float size) const { return lineHeight_ * size / kBakedSize; }

private:
    friend class Fonts;
    struct Baked {
        float x0, y0, x1, y1, xoff, yoff, advance;
    };

    bool load(const std::vector<unsigned char>& data, const std::string& atlasName, TextureLibrary& textures);
    void makeBoxes();
    const Baked& bakedFor(std::uint32_t codepoint) const;

    std::string atlas_;
    std::vector<std::uint32_t> codepoints_;  // ascending; baked_ holds their glyphs in the same order
    std::vector<Baked> baked_;
    float ascent_ = 0, lineHeight_ = 0;
    int atlasWidth_ = 1, atlasHeight_ = 1;
};

// A world's faces, read from its content folder, their atlases in its texture library.
class Fonts : public Service {
public:
    explicit Fonts(World& world) : world_(world) {}

    // Loaded on first use; a missing file logs one error line and falls back to the
    // regular face, and without that to plain boxes, so text always shows.
    const Font& get(FontStyle style);

private:
    World& world_;
    std::array<std::unique_ptr<Font>, 4> fonts_;
};

// The next code point of UTF-8 text; malformed bytes read as '?'.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& at);

}  // namespace eng
