#pragma once
// What the cameras see this frame, gathered from the scenes without touching the GPU:
// per camera the visible meshes grouped into instanced batches (one draw call each),
// plus lines and particles as camera-facing triangles. The GL backend draws it; tests
// and benchmarks read it.
#include <map>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"

namespace eng {

struct Instance {
    glm::mat4 model;
    Color color;
    Vec2 uvScale, uvOffset;
};

struct MeshBatch {
    const Mesh* mesh = nullptr;
    std::string texture;
    bool lit = true;
    bool transparent = false;
    std::vector<Instance> instances;  // opaque ones nearest the eye first
    float nearest = 0;                // squared distance from the eye of the first, when opaque
};

struct EffectVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

struct LightData {
    Vec3 position;
    Vec3 direction;
    Color color;  // times intensity
    float range = 10;
    float cosHalfCone = -1;  // −1 for a point light
};

struct CameraView {
    glm::mat4 view{1}, projection{1};
    Vec3 eye;
    ClearFlags clear = ClearFlags::SolidColor;
    Color background;
    std::vector<MeshBatch> batches;                            // opaque first, then transparent
    std::map<std::string, std::vector<EffectVertex>> effects;  // triangles by texture
};

// The sun's depth map, drawn once a frame around the first camera and read by every view.
struct SunShadow {
    bool on = false;
    glm::mat4 viewProjection{1};     // the sun's view of the ground around the camera
    std::vector<MeshBatch> casters;  // the opaque things whose shadow can fall in the first camera's view
};

struct WorldFrame {
    std::vector<CameraView> views;  // in depth order
    SunShadow shadow;
    Color ambient{0.35f, 0.37f, 0.42f, 1};
    bool fog = false;
    Color fogColor;
    float fogDensity = 0;
    Vec3 sunDirection{0, -1, 0};
    Color sunColor{0, 0, 0, 1};
    std::vector<LightData> lights;  // at most kMaxLights

    static constexpr std::size_t kMaxLights = 8;
    std::size_t drawCalls() const;  // the shadow pass's included
};

WorldFrame buildWorldFrame(const World& world, ScreenSize screen);

}  // namespace eng
