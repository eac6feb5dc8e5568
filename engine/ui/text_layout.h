#pragma once
// Lines of styled text inside a box: wrapped at spaces to the box's width, aligned by
// the anchor. Lines taller than the box overflow it rather than vanish.
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/ui/text.h"

namespace eng::ui {

struct PlacedGlyph {
    const std::string* atlas;
    GlyphQuad quad;  // x/y from the box's top left, y down
    Color color;
};

std::vector<PlacedGlyph> layoutText(const std::vector<TextRun>& runs, Vec2 box, TextAnchor alignment);

}  // namespace eng::ui
