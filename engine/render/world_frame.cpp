#include "engine/render/world_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/enabled_list.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture_library.h"

namespace eng {

namespace {

using Planes = std::array<glm::vec4, 6>;

// The view volume's planes, facing inward, from the combined matrix.
Planes frustum(const glm::mat4& m) {
    Planes p;
    for (int i = 0; i < 3; ++i) {
        glm::vec4 row{m[0][i], m[1][i], m[2][i], m[3][i]}, w{m[0][3], m[1][3], m[2][3], m[3][3]};
        p[i * 2] = w + row;
        p[i * 2 + 1] = w - row;
    }
    for (auto& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

bool visible(const Planes& planes, glm::vec3 center, float radius) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
}

// Round meshes far from the eye are drawn with fewer segments: the same outline a few
// pixels across, for a fraction of the vertices.
constexpr float kCoarserAt = 30;  // distance in radii of the mesh at which it halves its segments

const Mesh& detailFor(const Mesh& mesh, float distance, float radius) {
    const Mesh* m = &mesh;
    for (float reach = kCoarserAt * radius; m->coarser && distance > reach; reach *= 2) m = m->coarser;
    return *m;
}

// A sun's caster counts only if its shadow can fall where the camera looks: its sphere,
// swept along the sunlight as far as the shadow of something its size standing on the
// ground reaches, must touch the camera's view.
bool shadowReachesView(const Planes& view, glm::vec3 center, float radius, glm::vec3 sunDirection) {
    constexpr float kSlack = 2;         // metres of height above the ground it may stand at
    constexpr float kLowestSun = 0.2f;  // the sine of the elevation below which shadows stop growing
    float reach = (2 * radius + kSlack) / std::max(-sunDirection.y, kLowestSun);
    glm::vec3 end = center + sunDirection * reach;
    for (const auto& p : view)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius && glm::dot(glm::vec3(p), end) + p.w < -radius) return false;
    return true;
}

// A mesh renderer as this frame finds it, worked out once for every pass that looks at it.
struct Placed {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    glm::mat4 model;
    glm::vec3 center;  // of the bounding sphere, in the world
    float radius;
    std::string_view texture;
};

std::vector<Placed> place(const std::vector<MeshRenderer*>& renderers) {
    std::vector<Placed> placed;
    placed.reserve(renderers.size());
    for (const MeshRenderer* r : renderers) {
        const Mesh& mesh = MeshLibrary::get(r->mesh.name);
        glm::mat4 model = worldMatrix(r->transform());
        Vec3 s = r->transform().lossyScale();
        float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        glm::vec3 center = model * glm::vec4(mesh.center.x, mesh.center.y, mesh.center.z, 1);
        std::string_view texture = r->texture.name;  // the renderer outlives the frame's build
        if (mesh.fallback) texture = TextureLibrary::kMissing;
        else if (r->texture.empty()) texture = "white";
        placed.push_back({r, &mesh, model, center, mesh.radius * scale, texture});
    }
    return placed;
}

// Batches of what `camera` sees of `placed` and `wanted(center, radius)` takes; the
// sun's pass (`casters`) takes opaque casters only.
template <class Wanted>
std::vector<MeshBatch> batchMeshes(const std::vector<Placed>& placed, const Camera& camera, Wanted&& wanted, glm::vec3 eye,
                                   bool casters) {
    std::vector<MeshBatch> batches;
    std::map<std::tuple<const Mesh*, std::string_view, bool, bool>, std::size_t> slots;
    for (const Placed& p : placed) {
        const MeshRenderer& r = *p.renderer;
        if (!camera.sees(r.object().layer) || (casters && (!r.castShadows || r.transparent))) continue;
        if (!wanted(p.center, p.radius)) continue;
        const Mesh& drawn = detailFor(*p.mesh, glm::distance(p.center, eye), p.radius);
        Color color = p.mesh->fallback ? Color{} : r.color;
        auto [slot, added] = slots.try_emplace(std::tuple{&drawn, p.texture, r.lit, r.transparent}, batches.size());
        if (added) batches.push_back({&drawn, std::string(p.texture), r.lit, r.transparent, {}});
        batches[slot->second].instances.push_back({p.model, color, r.tiling, r.uvOffset()});
    }
    return batches;
}

// Opaque things near the eye first, so the depth test spares the shading of what they
// hide; the transparent ones after them.
void nearestFirst(std::vector<MeshBatch>& batches, glm::vec3 eye) {
    std::vector<std::pair<float, std::size_t>> order;
    for (MeshBatch& b : batches) {
        if (b.transparent) continue;
        order.clear();
        for (std::size_t i = 0; i < b.instances.size(); ++i) {
            glm::vec3 d = glm::vec3(b.instances[i].model[3]) - eye;
            order.emplace_back(glm::dot(d, d), i);
        }
        std::sort(order.begin(), order.end());
        std::vector<Instance> sorted;
        sorted.reserve(order.size());
        for (const auto& [_, i] : order) sorted.push_back(b.instances[i]);
        b.instances = std::move(sorted);
        b.nearest = order.front().first;
    }
    std::stable_sort(batches.begin(), batches.end(), [](const MeshBatch& x, const MeshBatch& y) {
        if (x.transparent != y.transparent) return !x.transparent;
        return !x.transparent && x.nearest < y.nearest;
    });
}

// A strip of quads through the points, each turned to face the eye.
void addLine(const LineRenderer& line, Vec3 eye, std::vector<EffectVertex>& out) {
    for (std::size_t i = 0; i + 1 < line.positions.size(); ++i) {
        Vec3 a = line.positions[i], b = line.positions[i + 1];
        Vec3 side = cross(b - a, eye - a).normalized() * (line.width / 2);
        EffectVertex q[4] = {{a - side, {0, 0}, line.color},
                             {a + side, {0, 1}, line.color},
                             {b + side, {1, 1}, line.color},
                             {b - side, {1, 0}, line.color}};
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(q[k]);
    }
}

// `share` of the particles, spread evenly over the system's list.
void addParticles(const ParticleSystem& system, const glm::mat4& view, float share, std::vector<EffectVertex>& out) {
    Vec3 right{view[0][0], view[1][0], view[2][0]}, up{view[0][1], view[1][1], view[2][1]};
    const std::vector<Particle>& all = system.particles();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (std::floor(static_cast<float>(i + 1) * share) == std::floor(static_cast<float>(i) * share)) continue;
        const Particle& p = all[i];
        float h = p.size / 2;
        Color c = system.colorAt(p);
        EffectVertex q[4] = {{p.position - right * h - up * h, {0, 1}, c},
                             {p.position + right * h - up * h, {1, 1}, c},
                             {p.position + right * h + up * h, {1, 0}, c},
                             {p.position - right * h + up * h, {0, 0}, c}};
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(q[k]);
    }
}

// The sun's shadow covers a square around the point the camera looks at: simple, and
// sharp enough where the player is looking.
void addShadow(WorldFrame& frame, const Camera& camera) {
    constexpr float kHalfSize = 35, kDepth = 150;
    Vec3 d = frame.sunDirection.normalized();
    Vec3 centre = camera.transform().position() + camera.transform().forward() * (kHalfSize * 0.6f);
    glm::vec3 c{centre.x, centre.y, centre.z}, dir{d.x, d.y, d.z};
    glm::vec3 up = std::fabs(d.y) > 0.99f ? glm::vec3{0, 0, 1} : glm::vec3{0, 1, 0};
    glm::mat4 look = glm::lookAtLH(c - dir * (kDepth / 2), c, up);
    frame.shadow.viewProjection = glm::orthoLH_NO(-kHalfSize, kHalfSize, -kHalfSize, kHalfSize, 0.f, kDepth) * look;
    frame.shadow.on = true;
}

// The sun, and of the lamps the ones that reach nearest the main camera.
void addLights(const World& world, WorldFrame& frame) {
    bool sun = false;
    for (const Light* l : EnabledList<Light>::in(world)) {
        if (!l->object().activeInHierarchy()) continue;
        Color c{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
        if (l->lightType == LightType::Directional) {
            if (sun) continue;
            sun = true;
            frame.sunDirection = l->transform().forward();
            frame.sunColor = c;
        } else {
            float cone = l->lightType == LightType::Spot ? std::cos(glm::radians(l->spotAngle / 2)) : -1.f;
            frame.lights.push_back({l->transform().position(), l->transform().forward(), c, l->range, cone});
        }
    }
    if (frame.lights.size() <= WorldFrame::kMaxLights) return;
    const Camera* camera = Camera::main();
    Vec3 eye = camera ? camera->transform().position() : Vec3{};
    auto gap = [eye](const LightData& l) { return (l.position - eye).length() - l.range; };
    std::stable_sort(frame.lights.begin(), frame.lights.end(),
                     [&](const LightData& a, const LightData& b) { return gap(a) < gap(b); });
    frame.lights.resize(WorldFrame::kMaxLights);
}

// The share of the screen's pixels, at least one each way.
ScreenSize scaled(ScreenSize screen, float scale) {
    auto side = [scale](int pixels) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale))); };
    return {side(screen.width), side(screen.height)};
}

}  // namespace

std::size_t WorldFrame::drawCalls() const {
    std::size_t n = 0;
    if (shadow.on) n += shadow.casters.size();
    for (const CameraView& v : views) n += v.batches.size() + v.effects.size();
    return n;
}

WorldFrame buildWorldFrame(const World& world, ScreenSize screen, const RenderQuality& quality) {
    WorldFrame frame;
    frame.size = scaled(screen, std::clamp(quality.renderScale, 0.1f, 1.0f));
    frame.gamma = quality.gamma;
    for (const RenderSettings* s : EnabledList<RenderSettings>::in(world))
        if (s->object().scene() == world.activeScene() && s->object().activeInHierarchy()) {
            frame.ambient = s->ambientColor;
            frame.fog = s->fog;
            frame.fogColor = s->fogColor;
            frame.fogDensity = s->fogDensity;
            break;
        }
    addLights(world, frame);
    if (quality.drawDistance > 0 && frame.fogDensity < quality.fogAtLeast) {
        if (!frame.fog) {
            const Camera* main = Camera::main();
            frame.fogColor = main ? main->backgroundColor : frame.fogColor;
        }
        frame.fog = true;
        frame.fogDensity = quality.fogAtLeast;
    }

    std::vector<Camera*> cameras = EnabledList<Camera>::in(world);
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    const std::vector<Placed> meshes = place(EnabledList<MeshRenderer>::in(world));
    const std::vector<LineRenderer*>& lines = EnabledList<LineRenderer>::in(world);
    const std::vector<ParticleSystem*>& particles = EnabledList<ParticleSystem>::in(world);
    for (const Camera* camera : cameras) {
        CameraView v;
        v.view = camera->view();
        v.projection = camera->projection(screen.aspect(), quality.drawDistance);
        v.eye = camera->transform().position();
        v.clear = camera->clearFlags;
        v.background = camera->backgroundColor;
        const glm::vec3 eye{v.eye.x, v.eye.y, v.eye.z};
        const Planes view = frustum(v.projection * v.view);
        v.batches = batchMeshes(
            meshes, *camera, [&](glm::vec3 c, float r) { return visible(view, c, r); }, eye, false);
        nearestFirst(v.batches, eye);
        if (quality.shadows && frame.views.empty() && frame.sunColor.r + frame.sunColor.g + frame.sunColor.b > 0) {
            addShadow(frame, *camera);
            // Only what stands in the sun's box and can shade the view casts; the rest of
            // the level costs the shadow nothing.
            const Planes sunBox = frustum(frame.shadow.viewProjection);
            const Vec3 d = frame.sunDirection.normalized();
            const glm::vec3 sun{d.x, d.y, d.z};
            frame.shadow.casters = batchMeshes(
                meshes, *camera,
                [&](glm::vec3 c, float r) { return visible(sunBox, c, r) && shadowReachesView(view, c, r, sun); }, eye, true);
        }
        for (const LineRenderer* l : lines)
            if (camera->sees(l->object().layer)) addLine(*l, v.eye, v.effects["white"]);
        for (const ParticleSystem* p : particles)
            if (camera->sees(p->object().layer) && !p->particles().empty())
                addParticles(*p, v.view, quality.particleShare, v.effects[p->texture.empty() ? "soft" : p->texture.name]);
        frame.views.push_back(std::move(v));
    }
    return frame;
}

}  // namespace eng
