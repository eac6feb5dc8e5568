/*
 * Maps material property names to MeshRenderer's vectors, and works out the texture offset for the
 * current time.
 */
#include "engine/render/mesh_renderer.h"

#include <cmath>
#include <stdexcept>

namespace eng {

void MeshRenderer::setVector(std::string_view name, Vec2 v) {
    if (name == "_panning") panning = v;
    else if (name == "_offset") offset = v;
    else if (name == "_tiling") tiling = v;
    else throw std::invalid_argument("the material has no vector '" + std::string(name) + "'");
}

Vec2 MeshRenderer::uvOffset() const {
    float t = static_cast<float>(Time::time());
    Vec2 o = offset + panning * t;
    // Drops whole tiles, so -0.25 becomes 0.75 and a repeating texture looks the same.
    return {o.x - std::floor(o.x), o.y - std::floor(o.y)};  // stays precise in long runs
}

}  // namespace eng
