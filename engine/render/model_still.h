#pragma once
// A still of a small model drawn on the CPU, so it can be made on a worker thread and
// shown as a texture (a shop's weapon pictures): the parts turned to a three-quarter
// view, lit by a key, a fill and a rim light, framed to fill the picture, on a
// transparent background.
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/math.h"
#include "engine/core/pixels.h"
#include "engine/render/mesh.h"

namespace eng {

struct StillPart {
    const Mesh* mesh = nullptr;  // meshes of the library live for the whole run
    glm::mat4 model{1};
    Color color;
};

struct StillView {
    int width = 320, height = 160;
    float yaw = 0;         // degrees about the up axis; 0 sees the model's right side (+x), +z pointing right
    float pitch = 0;       // degrees looking down on it
    float margin = 0.06f;  // of the picture's size, left clear round the model
};

Pixels drawStill(const std::vector<StillPart>& parts, const StillView& view);

}  // namespace eng
