#pragma once
#include "engine/core/describe.h"

namespace eng::ui {

// Places its active children in rows of equal cells, left to right from the top, the
// cells sharing its width (no wider than maxCellWidth, the row centred): a grid that
// uses the room of a wide screen. The children's own RectTransforms are set aside.
class GridLayout : public Component {
public:
    int columns = 1;
    float cellHeight = 100;
    float maxCellWidth = 200;
    Vec2 spacing;

    static void describe(Describe<GridLayout>& d) {
        d.field("columns", &GridLayout::columns)
            .field("cellHeight", &GridLayout::cellHeight)
            .field("maxCellWidth", &GridLayout::maxCellWidth)
            .field("spacing", &GridLayout::spacing);
    }
};

}  // namespace eng::ui
