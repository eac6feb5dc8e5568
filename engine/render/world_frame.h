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

// What the player's graphics settings ask of every frame.
struct RenderQuality {
    bool shadows = true;
    float particleShare = 1;  // of each system's particles, the share drawn
    float drawDistance = 0;   // metres at most from the eye; 0: each camera's own far plane
    float fogAtLeast = 0;     // density the fog keeps at least while the draw distance is short, so its end is not seen
    float renderScale = 1;    // of the screen's width and height, the world is drawn at
    float gamma = 1;          // above 1 brightens the dark of the world
};

struct WorldFrame {
    std::vector<CameraView> views;  // in depth order
    ScreenSize size{0, 0};          // the pixels the world is drawn into before it is stretched over the screen; 0: the screen's
    float gamma = 1;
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

WorldFrame buildWorldFrame(const World& world, ScreenSize screen, const RenderQuality& quality = {});

}  // namespace eng
