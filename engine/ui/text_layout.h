#pragma once
// Lines of styled text inside a box: wrapped at spaces to the box's width, aligned by
// the anchor. Lines taller than the box overflow it rather than vanish. Text written
// smaller than `minSize` grows towards it as far as the box has room: no line wider
// than the box, and no more lines than fit in its height.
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

std::vector<PlacedGlyph> layoutText(const std::vector<TextRun>& runs, Vec2 box, TextAnchor alignment, float minSize = 0);

}  // namespace eng::ui
