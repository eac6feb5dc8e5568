/*
 * Builds a row of distance marks out of plain boxes when the component starts. onStart() steps
 * along local z and calls addMark(), which lays a stripe and raises a sign with the distance on
 * it. Each digit is looked up in the stroke table and drawn by addStroke(). Everything becomes a
 * child of this object, so the marks follow its transform.
 */
#include "game/arsenal/distance_marks.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace rotline {
namespace {

// Figures of seven strokes, as on a painted range board: which of a (top), b, c (right,
// top to bottom), d (bottom), e, f (left, bottom to top) and g (middle) each digit shows.
constexpr std::array<const char*, 10> kStrokes{"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                               "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

constexpr float kFigureHeight = 0.42f;
constexpr float kFigureWidth = 0.24f;
constexpr float kStroke = 0.055f;

eng::Transform& addEmpty(eng::Transform& parent, const std::string& name, eng::Vec3 position) {
    auto empty = std::make_unique<eng::SceneObject>(name);
    empty->transform().setLocalPosition(position);
    // The parent takes ownership and the local pointer is empty after the move, so callers go on
    // with the returned reference.
    return parent.addChild(std::move(empty)).transform();
}

eng::SceneObject& addBox(eng::Transform& parent, const std::string& name, eng::Vec3 position, eng::Vec3 scale, eng::Color color) {
    auto box = std::make_unique<eng::SceneObject>(name);
    box->transform().setLocalPosition(position);
    box->transform().setLocalScale(scale);
    auto& renderer = box->addComponent<eng::MeshRenderer>();
    renderer.color = color;
    return parent.addChild(std::move(box));
}

void addStroke(eng::Transform& board, char stroke, float x, eng::Color color) {
    // The face is 0.08 deep about z = 0, so its front is at -0.04. Strokes 0.02 deep at -0.06 end
    // at -0.05, which keeps them clear of it.
    const float h = kFigureHeight / 2, w = kFigureWidth / 2, z = -0.06f;
    const eng::Vec3 across{kFigureWidth, kStroke, 0.02f}, down{kStroke, kFigureHeight / 2, 0.02f};
    switch (stroke) {
        case 'a': addBox(board, "a", {x, h, z}, across, color); break;
        // Upright strokes are half a figure high: b is centred at 0.105 and spans 0 to 0.21, c
        // mirrors it below.
        case 'b': addBox(board, "b", {x + w, h / 2, z}, down, color); break;
        case 'c': addBox(board, "c", {x + w, -h / 2, z}, down, color); break;
        case 'd': addBox(board, "d", {x, -h, z}, across, color); break;
        case 'e': addBox(board, "e", {x - w, -h / 2, z}, down, color); break;
        case 'f': addBox(board, "f", {x - w, h / 2, z}, down, color); break;
        default: addBox(board, "g", {x, 0, z}, across, color); break;
    }
}

}  // namespace

void DistanceMarks::onStart() {
    for (int i = 1; i <= count; ++i)
        addMark(static_cast<int>(std::lround(spacing * static_cast<float>(i))), spacing * static_cast<float>(i));
}

void DistanceMarks::addMark(int metres, float along) {
    eng::Transform& at = addEmpty(transform(), "Mark" + std::to_string(metres), {0, 0, along});
    addBox(at, "Stripe", {0, 0.005f, 0}, {width, 0.01f, 0.18f}, paint).getComponent<eng::MeshRenderer>()->castShadows = false;

    const std::string figures = std::to_string(metres) + "m";
    const float pitch = kFigureWidth + 0.12f;
    // The board is a child of the sign, so its size does not stretch the figures.
    eng::Transform& sign = addEmpty(at, "Sign", {0, boardHeight, 0});
    // "25m" has three figures at a pitch of 0.36, so the face is 3 * 0.36 + 0.3 = 1.38 wide.
    addBox(sign, "Face", {0, 0, 0}, {pitch * static_cast<float>(figures.size()) + 0.3f, kFigureHeight + 0.3f, 0.08f}, board);
    // Centres the row: three figures start at -0.36 and go on to 0 and 0.36.
    float x = -pitch * static_cast<float>(figures.size() - 1) / 2;
    for (char c : figures) {
        if (c == 'm') {
            // A small "m": three short strokes under a bar.
            for (float dx : {-0.06f, 0.0f, 0.06f})
                addBox(sign, "m", {x + dx, -kFigureHeight / 4, -0.06f}, {0.03f, kFigureHeight / 2, 0.02f}, paint);
            // The bar is 0.15 wide, just the span of the three legs, and sits at mid height, so
            // the letter is half as tall as a digit.
            addBox(sign, "m", {x, 0, -0.06f}, {0.15f, 0.03f, 0.02f}, paint);
        } else {
            // Expects digits only. The minus sign of a negative distance would fall outside the
            // table, and at() would throw.
            for (const char* s = kStrokes.at(static_cast<std::size_t>(c - '0')); *s; ++s) addStroke(sign, *s, x, paint);
        }
        x += pitch;
    }
}

}  // namespace rotline
