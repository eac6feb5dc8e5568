#pragma once
// Flat 2-D drawing in screen pixels (origin top left, y down): the user interface and
// the overlay both end up here, in painting order, one batch per run of one texture.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    Color color;
};

struct DrawBatch {
    std::string texture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class DrawList {
public:
    // Corners in order around the quad; uvs likewise.
    void quad(const std::string& texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Color color);
    void triangle(const std::string& texture, const std::array<Vertex2D, 3>& vertices);
    void clear();

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }

private:
    void extendBatch(const std::string& texture, std::uint32_t indexCount);

    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawBatch> batches_;
};

}  // namespace eng
