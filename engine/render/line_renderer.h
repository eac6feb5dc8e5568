#pragma once
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/enabled_list.h"

namespace eng {

// A strip through world points, facing the camera, of one colour and width.
class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    float width = 0.1f;
    Color color;

    std::size_t positionCount() const { return positions.size(); }
    void setPositionCount(std::size_t n) { positions.resize(n); }
    // Throws on an index past the count, which the caller's guard reports.
    void setPosition(std::size_t index, Vec3 p) { positions.at(index) = p; }
    void onEnable() override { EnabledList<LineRenderer>::add(*this); }
    void onDisable() override { EnabledList<LineRenderer>::remove(*this); }

    static void describe(Describe<LineRenderer>& d) {
        d.field("positions", &LineRenderer::positions).field("width", &LineRenderer::width).field("color", &LineRenderer::color);
    }
};

}  // namespace eng
