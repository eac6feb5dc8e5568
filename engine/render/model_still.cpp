/*
 * Draws mesh parts into an RGBA picture on the CPU, without perspective. drawStill first runs
 * through the vertices in view space to find the model's extent, then scales and centres each
 * triangle onto a Canvas with several samples per pixel. The Canvas keeps the nearest surface at
 * each sample, already shaded, and resolve averages the samples into pixels once all triangles are
 * in. Triangle order matters only where depths are equal.
 */
#include "engine/render/model_still.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

// Nine samples a pixel, so alpha moves in steps of about 28.
constexpr int kSamples = 3;  // per side of a pixel, for smooth edges

// Lights in view space (x right, y up, z away from the eye), pointing at the light.
const glm::vec3 kKey = glm::normalize(glm::vec3(-0.45f, 0.75f, -0.55f));
const glm::vec3 kFill = glm::normalize(glm::vec3(0.8f, 0.05f, -0.5f));
// Halfway between the key light and the viewer, one vector for the whole picture since there is no
// perspective. It must stay below kKey, as globals in a file are initialised in order.
const glm::vec3 kHalfway = glm::normalize(kKey + glm::vec3(0, 0, -1));
const glm::vec3 kHighlight{0.95f, 0.95f, 1.0f};

// A studio look: dark metal keeps its form from the highlights and the rim, which are
// white whatever the colour beneath.
glm::vec3 shade(glm::vec3 color, glm::vec3 n) {
    if (n.z > 0) n = -n;  // an inside face seen through a gap
    // The weights can add up to more than 1; resolve clamps the result.
    const float diffuse = 0.42f + 0.85f * std::max(0.f, glm::dot(n, kKey)) + 0.3f * std::max(0.f, glm::dot(n, kFill));
    const float specular = 0.5f * std::pow(std::max(0.f, glm::dot(n, kHalfway)), 28.f);
    // Zero where the surface faces the eye, rising to 0.3 at the outline, where n.z nears 0.
    const float rim = 0.3f * std::pow(1 - std::fabs(n.z), 2.5f);
    return color * diffuse + kHighlight * (specular + rim);
}

struct Corner {
    glm::vec3 at;  // x, y in samples; z depth
    glm::vec3 normal;
};

class Canvas {
public:
    // Sizes are in samples, so they must be kSamples times those later given to resolve.
    Canvas(int width, int height)
        : width_(width),
          height_(height),
          depth_(static_cast<std::size_t>(width * height), std::numeric_limits<float>::max()),
          color_(static_cast<std::size_t>(width * height)) {}

    void triangle(const Corner& a, const Corner& b, const Corner& c, glm::vec3 color) {
        const float area = edge(a.at, b.at, c.at.x, c.at.y);
        // Skips triangles seen edge-on, whose area would be a divisor near zero below.
        if (std::fabs(area) < 1e-6f) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.at.x, b.at.x, c.at.x}))));
        const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({a.at.x, b.at.x, c.at.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.at.y, b.at.y, c.at.y}))));
        const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({a.at.y, b.at.y, c.at.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // Each weight is the share of the corner opposite that edge. Dividing by the
                // signed area makes inside weights positive for either winding, so back faces are
                // drawn too.
                const float wa = edge(b.at, c.at, px, py) / area, wb = edge(c.at, a.at, px, py) / area;
                const float wc = 1 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                const float z = wa * a.at.z + wb * b.at.z + wc * c.at.z;
                const auto i = static_cast<std::size_t>(y * width_ + x);
                // On equal depth the triangle drawn first stays.
                if (z >= depth_[i]) continue;
                depth_[i] = z;
                color_[i] = shade(color, glm::normalize(wa * a.normal + wb * b.normal + wc * c.normal));
            }
    }

    // Each pixel the mean of its covered samples; its alpha the share covered.
    Pixels resolve(int width, int height) const {
        Pixels out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4))};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                glm::vec3 sum(0);
                int covered = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const auto i = static_cast<std::size_t>((y * kSamples + sy) * width_ + x * kSamples + sx);
                        // The starting depth marks a sample that no triangle reached.
                        if (depth_[i] == std::numeric_limits<float>::max()) continue;
                        sum += color_[i];
                        ++covered;
                    }
                // Leaves the pixel at transparent black and avoids dividing by zero.
                if (!covered) continue;
                const glm::vec3 c = glm::clamp(sum / static_cast<float>(covered), 0.f, 1.f);
                std::uint8_t* px = &out.rgba[static_cast<std::size_t>((y * width + x) * 4)];
                px[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
                px[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
                px[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
                // Colour is averaged over covered samples alone, so edges do not darken; 3 of 9
                // covered gives an alpha of 85.
                px[3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
            }
        return out;
    }

private:
    // Twice the signed area of a, b and the point: (0,0), (4,0) and (0,3) give 12.
    static float edge(glm::vec3 a, glm::vec3 b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

    int width_, height_;
    std::vector<float> depth_;
    std::vector<glm::vec3> color_;
};

}  // namespace

Pixels drawStill(const std::vector<StillPart>& parts, const StillView& view) {
    const float yaw = glm::radians(view.yaw), pitch = glm::radians(view.pitch);
    // Yaw 0 and pitch 0 put the eye on +x. Its distance of 1 has no effect on size, and nothing is
    // clipped for lying behind it.
    const glm::vec3 eye(std::cos(pitch) * std::cos(yaw), std::sin(pitch), std::cos(pitch) * std::sin(yaw));
    const glm::mat4 look = glm::lookAtLH(eye, glm::vec3(0), glm::vec3(0, 1, 0));

    // The model in view space, to frame it before drawing.
    glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const StillPart& part : parts)
        for (const MeshVertex& v : part.mesh->vertices) {
            const glm::vec3 p = look * part.model * glm::vec4(v.position.x, v.position.y, v.position.z, 1);
            low = glm::min(low, glm::vec2(p));
            high = glm::max(high, glm::vec2(p));
        }
    const int width = view.width * kSamples, height = view.height * kSamples;
    Canvas canvas(width, height);
    // With no extent in x or y the scale would divide by zero, so the picture comes back fully
    // transparent at the requested size.
    if (parts.empty() || high.x <= low.x || high.y <= low.y) return canvas.resolve(view.width, view.height);
    const float room = 1 - 2 * view.margin;
    // The tighter direction decides, which keeps the proportions. At 100 by 100 pixels and margin
    // 0.1, 240 of 300 samples are usable, so a model 2 wide and 1 high gets min(120, 240) = 120.
    const float scale = std::min(width * room / (high.x - low.x), height * room / (high.y - low.y));
    const glm::vec2 middle = (low + high) * 0.5f;

    for (const StillPart& part : parts) {
        const glm::mat4 toView = look * part.model;
        // The inverse transpose keeps normals at right angles to surfaces under uneven scaling.
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(toView));
        auto corner = [&](std::uint32_t index) {
            // An index past the vertices throws std::out_of_range.
            const MeshVertex& v = part.mesh->vertices.at(index);
            const glm::vec3 p = toView * glm::vec4(v.position.x, v.position.y, v.position.z, 1);
            // y is flipped because view space points up while rows count down.
            return Corner{{(p.x - middle.x) * scale + width * 0.5f, height * 0.5f - (p.y - middle.y) * scale, p.z},
                          glm::normalize(normals * glm::vec3(v.normal.x, v.normal.y, v.normal.z))};
        };
        const glm::vec3 color(part.color.r, part.color.g, part.color.b);
        const auto& indices = part.mesh->indices;
        // One or two leftover indices at the end are ignored.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            canvas.triangle(corner(indices[i]), corner(indices[i + 1]), corner(indices[i + 2]), color);
    }
    return canvas.resolve(view.width, view.height);
}

}  // namespace eng
