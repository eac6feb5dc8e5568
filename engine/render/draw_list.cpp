/*
 * Gathers quads and triangles into one vertex and one index array, with batches marking which
 * index range uses which texture. Painting order is kept, so a texture that returns after another
 * starts a new batch.
 */
#include "engine/render/draw_list.h"

namespace eng {

// Must run before the indices are pushed: a new batch starts at the current end of indices_.
void DrawList::extendBatch(const std::string& texture, std::uint32_t indexCount) {
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
    batches_.back().indexCount += indexCount;
}

void DrawList::quad(const std::string& texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Color color) {
    extendBatch(texture, 6);
    auto base = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], color});
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
}

void DrawList::triangle(const std::string& texture, const std::array<Vertex2D, 3>& vertices) {
    extendBatch(texture, 3);
    for (const Vertex2D& v : vertices) {
        indices_.push_back(static_cast<std::uint32_t>(vertices_.size()));
        vertices_.push_back(v);
    }
}

void DrawList::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

}  // namespace eng
