/*
 * Bakes a TrueType face into an atlas texture and hands out scaled glyph quads from it.
 * Fonts::get() loads a style at first use and keeps the result, fallback included. Font::load()
 * fills two parallel arrays, code points and glyph boxes, which glyph() searches for every
 * character. nextCodepoint() supplies those code points from UTF-8 text.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/content/paths.h"
#include "engine/core/log.h"
#include "engine/render/texture_library.h"

namespace eng {

namespace {

constexpr int kAtlasWidth = 2048, kAtlasHeight = 1024;
// Clear pixels round each glyph: text drawn at a quarter of the baked size samples the
// atlas's third mip level, whose texels span four of these.
constexpr int kPadding = 8;

// Both ends are included.
struct CodeRange {
    std::uint32_t first, last;
};
// Keep these ascending and without overlap: load() stores glyphs in this order and bakedFor()
// finds them by binary search.
constexpr CodeRange kRanges[] = {
    {0x20, 0x7E},      // ASCII
    {0xA0, 0xFF},      // Latin-1: accented letters, £ ¥ ¢, « »
    {0x2000, 0x206F},  // general punctuation: … – — ‘ ’ “ ” •
    {0x20A0, 0x20BF},  // currency signs: €
};

const char* fileOf(FontStyle style) {
    switch (style) {
        case FontStyle::Bold: return "DejaVuSans-Bold.ttf";
        case FontStyle::Italic: return "DejaVuSans-Oblique.ttf";
        case FontStyle::BoldItalic: return "DejaVuSans-BoldOblique.ttf";
        case FontStyle::Regular: break;
    }
    return "DejaVuSans.ttf";
}

// A file that cannot be opened gives an empty vector, which load() rejects.
std::vector<unsigned char> readFont(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

const Font& Fonts::get(FontStyle style) {
    auto& slot = fonts_[static_cast<std::size_t>(style)];
    if (slot) return *slot;
    // The slot is filled before loading, so a failed style is not tried or logged again on later
    // calls.
    slot = std::make_unique<Font>();
    const ContentFolder* folder = world_.findService<ContentFolder>();
    const std::filesystem::path file = (folder ? folder->dir : defaultContentDir()) / "fonts" / fileOf(style);
    if (slot->load(readFont(file), std::string("font/") + fileOf(style), world_.service<TextureLibrary>())) return *slot;
    if (style != FontStyle::Regular) {
        // The recursion goes one level deep, as the regular style never enters this branch. The
        // copy shares the regular face's atlas by name, so no second texture is made.
        logError(std::string("font: [") + fileOf(style) + "] missing, using the regular face");
        *slot = get(FontStyle::Regular);
        return *slot;
    }
    logError(std::string("font: [") + fileOf(style) + "] missing, drawing boxes");
    slot->makeBoxes();
    return *slot;
}

// Call it once on a fresh Font, since glyphs are appended. Each failure returns before any member
// is written, which leaves the font clean for a fallback.
bool Font::load(const std::vector<unsigned char>& data, const std::string& atlasName, TextureLibrary& textures) {
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) return false;
    std::vector<int> wanted;
    // Glyph index 0 means the face lacks the character; leaving it out lets bakedFor() substitute
    // "?".
    for (const CodeRange& r : kRanges)
        for (std::uint32_t cp = r.first; cp <= r.last; ++cp)
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0) wanted.push_back(static_cast<int>(cp));

    // Packed inside a clear border too: the texture repeats, so the edges meet.
    std::vector<unsigned char> coverage(kAtlasWidth * kAtlasHeight);
    // Filled in the order of wanted, so index i means the same character in both.
    std::vector<stbtt_packedchar> chars(wanted.size());
    stbtt_pack_context pack;
    // The packer starts 8 pixels in and down with its size cut by 8, so it ends at the atlas's
    // edge, while the stride stays the full width.
    if (!stbtt_PackBegin(&pack, coverage.data() + kPadding * kAtlasWidth + kPadding, kAtlasWidth - kPadding,
                         kAtlasHeight - kPadding, kAtlasWidth, kPadding, nullptr))
        return false;
    stbtt_pack_range range{kBakedSize, 0, wanted.data(), static_cast<int>(wanted.size()), chars.data(), 0, 0};
    const bool packed = stbtt_PackFontRanges(&pack, data.data(), 0, &range, 1) != 0;
    stbtt_PackEnd(&pack);
    if (!packed) return false;  // the atlas is too small for the baked size

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
    // Descent is negative below the baseline, so subtracting it adds to the line height. With no
    // gap the result is the baked size, 64.
    ascent_ = ascent * scale;
    lineHeight_ = (ascent - descent + gap) * scale;

    Pixels pixels{kAtlasWidth, kAtlasHeight, std::vector<std::uint8_t>(coverage.size() * 4)};
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        // White everywhere with coverage in alpha, so filtering at a glyph's edge does not pull in
        // a dark colour.
        pixels.rgba[i * 4] = pixels.rgba[i * 4 + 1] = pixels.rgba[i * 4 + 2] = 255;
        pixels.rgba[i * 4 + 3] = coverage[i];
    }
    textures.put(atlasName, std::move(pixels));
    atlas_ = atlasName;
    atlasWidth_ = kAtlasWidth;
    atlasHeight_ = kAtlasHeight;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const stbtt_packedchar& c = chars[i];
        codepoints_.push_back(static_cast<std::uint32_t>(wanted[i]));
        // The packer's positions are relative to its shifted origin; adding the padding makes them
        // atlas pixels.
        baked_.push_back({float(c.x0 + kPadding), float(c.y0 + kPadding), float(c.x1 + kPadding), float(c.y1 + kPadding), c.xoff,
                          c.yoff, c.xadvance});
    }
    return true;
}

// Two glyphs are enough, as other characters resolve to "?". The box stands on the baseline: its
// top is 44.8 above and its height is 44.8.
void Font::makeBoxes() {
    atlas_ = "white";
    ascent_ = kBakedSize * 0.8f;
    lineHeight_ = kBakedSize * 1.2f;
    codepoints_ = {' ', '?'};
    baked_ = {Baked{0, 0, 0, 0, 0, 0, kBakedSize * 0.6f},  // the space stays blank
              Baked{0, 0, kBakedSize * 0.5f, kBakedSize * 0.7f, 2, -kBakedSize * 0.7f, kBakedSize * 0.6f}};
}

const Font::Baked& Font::bakedFor(std::uint32_t codepoint) const {
    auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), codepoint);
    if (it != codepoints_.end() && *it == codepoint) return baked_[static_cast<std::size_t>(it - codepoints_.begin())];
    // Ends after one step: if "?" itself is absent, the first glyph stands in.
    if (codepoint != '?') return bakedFor('?');
    return baked_.front();
}

// Positions scale with size while texture coordinates do not: at size 16, k is 0.25 and a 32 pixel
// wide glyph is drawn 8 wide.
GlyphQuad Font::glyph(std::uint32_t codepoint, float size) const {
    const Baked& b = bakedFor(codepoint);
    float k = size / kBakedSize;
    float w = b.x1 - b.x0, h = b.y1 - b.y0;
    return {b.xoff * k,          b.yoff * k,         (b.xoff + w) * k,    (b.yoff + h) * k, b.x0 / atlasWidth_,
            b.y0 / atlasHeight_, b.x1 / atlasWidth_, b.y1 / atlasHeight_, b.advance * k};
}

// `at` must be inside the text; it moves past at least one byte each call, so a loop over
// malformed text still ends.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    // The lead byte's high bits give the number of continuation bytes; a stray continuation byte
    // or an invalid lead gives -1.
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || at + static_cast<std::size_t>(extra) > text.size()) return '?';
    // Keeps the lead's payload bits. For C3 A9, extra is 1: C3 & 1F = 3, then 3 × 64 + 29 hex =
    // E9, "é".
    std::uint32_t cp = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // `at` stays on the offending byte, so it is read afresh as the next lead.
        if ((byte(at) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (byte(at++) & 0x3F);
    }
    return cp;
}

}  // namespace eng
