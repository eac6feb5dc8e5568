#include "engine/render/texture_library.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"

namespace eng {

const char* const TextureLibrary::kMissing = "missing";

namespace {

using Shade = std::function<float(float u, float v)>;  // coverage 0..1 at the pixel centre

Pixels generate(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b, const Shade& alpha, int border = 0) {
    Pixels p{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4)), border};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            std::uint8_t* px = &p.rgba[static_cast<std::size_t>((y * size + x) * 4)];
            px[0] = r, px[1] = g, px[2] = b;
            px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha(u, v), 0.f, 1.f) * 255));
        }
    return p;
}

Pixels solid(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return generate(4, r, g, b, [](float, float) { return 1.f; });
}

// Anti-aliased edges over about one pixel of a 64-pixel texture.
float edge(float signedDistance) { return std::clamp(0.5f - signedDistance * 64, 0.f, 1.f); }

float radius(float u, float v) { return std::hypot(u - 0.5f, v - 0.5f); }

Pixels checker(std::uint8_t light, std::uint8_t dark) {
    Pixels p{64, 64, std::vector<std::uint8_t>(64 * 64 * 4)};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t c = ((x / 8 + y / 8) % 2) ? light : dark;
            std::uint8_t* px = &p.rgba[static_cast<std::size_t>((y * 64 + x) * 4)];
            px[0] = px[1] = px[2] = c;
            px[3] = 255;
        }
    return p;
}

// Grey materials, tinted by the renderer's colour: each pixel's tone from `tone`.
Pixels material(int size, const Shade& tone) {
    Pixels p{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4))};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const auto c =
                static_cast<std::uint8_t>(std::lround(std::clamp(tone((x + 0.5f) / size, (y + 0.5f) / size), 0.f, 1.f) * 255));
            std::uint8_t* px = &p.rgba[static_cast<std::size_t>((y * size + x) * 4)];
            px[0] = px[1] = px[2] = c;
            px[3] = 255;
        }
    return p;
}

float hash(int x, int y, unsigned seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

// Smooth value noise on a lattice of `cells` a side that wraps, so a texture made of it tiles.
float noise(float u, float v, int cells, unsigned seed) {
    const float x = u * cells, y = v * cells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return hash((i % cells + cells) % cells, (j % cells + cells) % cells, seed); };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Four octaves from blotches to grit, 0..1.
float fractal(float u, float v, unsigned seed) {
    return (8 * noise(u, v, 4, seed) + 4 * noise(u, v, 8, seed + 1) + 2 * noise(u, v, 16, seed + 2) + noise(u, v, 32, seed + 3)) /
           15;
}

// A cast slab: stains and grit, dark specks of aggregate, a joint along two edges.
float concrete(float u, float v) {
    float t = 0.62f + 0.45f * (fractal(u, v, 11) - 0.5f) + 0.08f * (noise(u, v, 64, 12) - 0.5f);
    if (noise(u, v, 48, 13) > 0.8f) t -= 0.12f;
    if (u < 0.012f || v < 0.012f) t *= 0.55f;
    return t;
}

// Boards along u, each its own tone, with grain, gaps between them and staggered ends.
float planks(float u, float v, int boards) {
    const int board = static_cast<int>(v * boards);
    const float across = v * boards - board;
    float t = 0.6f + 0.22f * (hash(board, 0, 21) - 0.5f);
    const float grain = std::sin((across * 5 + 1.8f * noise(u, v, 8, 22 + board)) * 6.2832f);
    t *= 0.86f + 0.1f * grain + 0.12f * (noise(u, v, 32, 23) - 0.5f);
    if (across < 0.05f || across > 0.95f) t *= 0.35f;
    if (std::fmod(u + hash(board, 1, 24), 1.f) < 0.012f) t *= 0.4f;
    return t;
}

// Boards in a frame of battens, as a shipping crate is nailed together.
float crate(float u, float v) {
    constexpr float kBatten = 0.11f;
    const float fromEdge = std::min({u, v, 1 - u, 1 - v});
    if (fromEdge > kBatten) return planks(u, v, 5) * 0.92f;
    float t = 0.72f + 0.12f * (noise(u, v, 16, 31) - 0.5f) + 0.06f * std::sin(noise(u, v, 8, 32) * 18);
    if (fromEdge > kBatten - 0.015f || fromEdge < 0.012f) t *= 0.45f;
    return t;
}

// Corrugated sheet under a coat of paint worn through to the metal in patches.
float paintedMetal(float u, float v) {
    const float rib = 0.5f + 0.5f * std::cos(u * 10 * 6.2832f);
    float t = 0.66f + 0.2f * rib + 0.06f * (fractal(u, v, 41) - 0.5f);
    const float wear = fractal(u, v, 42);
    if (wear > 0.64f) t *= 0.55f + 0.2f * noise(u, v, 64, 43);
    if (v < 0.008f) t *= 0.6f;
    return t;
}

// Rough lawn: patches of lusher and drier growth, tufts, and short blades leaning one way;
// on average the tone the scenes chose their grass colours over, so their ground keeps its brightness.
float grass(float u, float v) {
    float t = 0.42f + 0.24f * (fractal(u, v, 51) - 0.5f);
    const float blades = noise(u * 3 + v * 0.6f, v * 0.5f, 64, 52);
    t *= 0.8f + 0.32f * blades;
    if (noise(u, v, 32, 53) > 0.78f) t *= 0.72f;
    return t;
}

// Paving slabs two by two, each its own tone, worn and stained, with mortar joints.
float paving(float u, float v) {
    constexpr float kJoint = 0.018f;
    const int col = static_cast<int>(u * 2), row = static_cast<int>(v * 2);
    const float su = u * 2 - col, sv = v * 2 - row;
    float t = 0.6f + 0.16f * (hash(col, row, 61) - 0.5f) + 0.3f * (fractal(u, v, 62) - 0.5f);
    t += 0.08f * (noise(u, v, 64, 63) - 0.5f);
    if (su < kJoint || sv < kJoint || su > 1 - kJoint || sv > 1 - kJoint) t *= 0.5f;
    return t;
}

// Blocks in running bond, four courses of two to a tile, every other course set half a
// block over; `along` runs with the courses. Each block its own tone, pitted and weathered
// by `wear`, in recessed mortar.
float runningBond(float along, float up, unsigned seed, float spread, float wear) {
    constexpr int kCourses = 4;
    constexpr float kJoint = 0.03f;
    const int course = static_cast<int>(up * kCourses);
    const float acrossCourse = up * kCourses - course;
    const float shifted = along * 2 + (course % 2) * 0.5f;
    const int block = static_cast<int>(shifted);
    const float acrossBlock = shifted - block;
    float t = 0.62f + spread * (hash(block % 2, course, seed) - 0.5f) + wear * (fractal(along, up, seed + 1) - 0.5f);
    t += 0.1f * (noise(along, up, 64, seed + 2) - 0.5f);
    if (noise(along, up, 40, seed + 3) > 0.82f) t *= 0.8f;
    const float fromJoint = std::min({acrossCourse, 1 - acrossCourse, std::min(acrossBlock, 1 - acrossBlock) * 2});
    if (fromJoint < kJoint) t *= 0.42f;
    else if (fromJoint < kJoint * 1.8f) t *= 0.8f;
    return t;
}

// Dressed stone: blocks far apart in tone and weathered; courses along u.
float masonry(float u, float v) { return runningBond(u, v, 81, 0.2f, 0.3f); }

// Cast concrete blocks: close in tone, lightly worn; courses along v.
float blockwork(float u, float v) { return runningBond(v, u, 41, 0.12f, 0.2f); }

// A weathered board standing upright: grain along its length, a knot or two, worn ends.
float board(float u, float v) {
    const float grain = std::sin((u * 9 + 1.5f * noise(u * 0.5f, v, 8, 71)) * 6.2832f);
    float t = 0.6f * (0.86f + 0.08f * grain + 0.14f * (noise(u, v * 0.25f, 32, 72) - 0.5f));
    const float knot = std::hypot((u - 0.35f) * 2, (v - 0.62f) * 6);
    if (knot < 0.35f) t *= 0.55f + knot;
    if (u < 0.03f || u > 0.97f) t *= 0.5f;
    return t;
}

// Chain-link mesh: two sets of diagonal wires crossing in diamonds, clear between them.
float chainlink(float u, float v) {
    auto toWire = [](float along) { return std::fabs(along - std::floor(along) - 0.5f) * 0.7071f; };
    return edge(std::min(toWire(u + v + 0.5f), toWire(u - v + 0.5f)) - 0.035f);
}

// An upward arrow head: inside when below both slanted edges and above the notch.
float arrow(float u, float v) {
    float x = std::fabs(u - 0.5f), y = v;  // y grows downward
    float slant = y - 0.1f - x * 1.6f;     // >0 below the two upper edges
    float notch = 0.9f - x * 0.8f - y;     // >0 above the tail notch
    return edge(-std::min(slant, notch));
}

float roundedBox(float u, float v, float cu, float cv, float halfU, float halfV, float r) {
    const float qu = std::fabs(u - cu) - halfU + r, qv = std::fabs(v - cv) - halfV + r;
    return std::hypot(std::max(qu, 0.f), std::max(qv, 0.f)) + std::min(std::max(qu, qv), 0.f) - r;
}

float segment(float u, float v, float u0, float v0, float u1, float v1) {
    const float du = u1 - u0, dv = v1 - v0;
    const float t = std::clamp(((u - u0) * du + (v - v0) * dv) / (du * du + dv * dv), 0.f, 1.f);
    return std::hypot(u - u0 - t * du, v - v0 - t * dv);
}

// A closed padlock: a body with a keyhole cut through it under a shackle.
float padlock(float u, float v) {
    const float shackle = v < 0.42f ? std::fabs(std::hypot(u - 0.5f, v - 0.42f) - 0.19f) - 0.045f
                                    : std::min(std::fabs(u - 0.31f), std::fabs(u - 0.69f)) - 0.045f;
    const float body = roundedBox(u, v, 0.5f, 0.68f, 0.3f, 0.22f, 0.06f);
    const float keyhole = std::min(std::hypot(u - 0.5f, v - 0.63f) - 0.06f, roundedBox(u, v, 0.5f, 0.72f, 0.025f, 0.08f, 0.01f));
    return edge(std::min(std::max(body, -keyhole), v < 0.5f ? shackle : 1.f));
}

// A check mark.
float tick(float u, float v) {
    return edge(std::min(segment(u, v, 0.2f, 0.52f, 0.41f, 0.73f), segment(u, v, 0.41f, 0.73f, 0.8f, 0.28f)) - 0.07f);
}

Pixels build(std::string_view name) {
    if (name == "white") return solid(255, 255, 255);
    if (name == "black") return solid(0, 0, 0);
    if (name == TextureLibrary::kMissing) return solid(255, 0, 255);
    if (name == "checker") return checker(200, 120);
    if (name == "grass") return material(128, grass);
    if (name == "paving") return material(128, paving);
    if (name == "board") return material(64, board);
    if (name == "chainlink") return generate(64, 255, 255, 255, chainlink);
    if (name == "concrete") return material(128, concrete);
    if (name == "blockwork") return material(128, blockwork);
    if (name == "planks") return material(128, [](float u, float v) { return planks(u, v, 4); });
    if (name == "crate") return material(128, crate);
    if (name == "painted_metal") return material(128, paintedMetal);
    if (name == "masonry") return material(128, masonry);
    if (name == "circle") return generate(64, 255, 255, 255, [](float u, float v) { return edge(radius(u, v) - 0.48f); });
    if (name == "ring")
        return generate(64, 255, 255, 255, [](float u, float v) { return edge(std::fabs(radius(u, v) - 0.44f) - 0.04f); });
    if (name == "arrow") return generate(64, 255, 255, 255, arrow);
    if (name == "padlock") return generate(64, 255, 255, 255, padlock);
    if (name == "tick") return generate(64, 255, 255, 255, tick);
    if (name == "rounded")
        return generate(
            64, 255, 255, 255,
            [](float u, float v) {
                float dx = std::max(std::fabs(u - 0.5f) - 0.25f, 0.f), dy = std::max(std::fabs(v - 0.5f) - 0.25f, 0.f);
                return edge(std::hypot(dx, dy) - 0.24f);
            },
            16);
    if (name == "soft")  // particles and glows
        return generate(64, 255, 255, 255, [](float u, float v) { return 1 - std::min(1.f, radius(u, v) * 2); });
    if (name == "vignette")  // screen-edge overlays: clear in the middle, so a tint never hides the aim
        return generate(64, 255, 255, 255, [](float u, float v) {
            float t = std::clamp((radius(u, v) - 0.25f) / 0.45f, 0.f, 1.f);
            return t * t;
        });
    return {};
}

}  // namespace

TextureLibrary& TextureLibrary::current() { return World::current().service<TextureLibrary>(); }

TextureLibrary::TextureLibrary(World&) { textures_.emplace(kMissing, build(kMissing)); }

bool TextureLibrary::has(std::string_view name) const { return textures_.count(std::string(name)) > 0; }

void TextureLibrary::put(std::string name, Pixels pixels) {
    auto it = textures_.find(name);
    if (it != textures_.end()) pixels.version = it->second.version + 1;
    textures_[std::move(name)] = std::move(pixels);
}

const Pixels& TextureLibrary::get(std::string_view name) {
    std::string key(name.empty() ? "white" : name);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    Pixels built = build(key);
    if (built.width == 0) {
        logError("texture: [" + key + "] unknown, using magenta");
        // Remember the fallback under the name so the line is written once.
        built = textures_.at(kMissing);
    }
    return textures_.emplace(key, std::move(built)).first->second;
}

}  // namespace eng
