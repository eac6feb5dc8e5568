#pragma once
// Draws a WorldFrame and the flat drawing with OpenGL 3.3 core, on the thread whose
// context is current (the render thread).
#include <cstdint>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/draw_list.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/texture_library.h"
#include "engine/render/world_frame.h"

namespace eng {

// The sources of the shader meshes are drawn with.
struct MeshShaderSources {
    const char* vertex = gl_shaders::kMeshVertex;
    const char* fragment = gl_shaders::kMeshFragment;
};

class GlBackend {
public:
    explicit GlBackend(MeshShaderSources meshShader = {}) : meshShader_(meshShader) {}
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // False, with the reason, when the context is below 3.3 or a program does not build;
    // a mesh shader that does not build gives way to a magenta one, with an error line.
    bool init(std::string& problem);
    // The named texture's pixels, new or changed; batches name their textures.
    void upload(const std::string& name, const Pixels& pixels);
    void draw(const WorldFrame& world, const DrawList& flat, ScreenSize screen);
    Pixels readPixels(ScreenSize screen) const;  // the frame just drawn, rows from the top

private:
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei count = 0;
    };
    struct MeshProgram {
        GLuint id = 0;
        GLint viewProjection, shadowViewProjection, shadow, shadowOn, lit, ambient, sunDirection, sunColor, lightCount,
            lightPosition, lightColor, lightDirection, eye, fog, fogColor;
    };

    GLuint buildProgram(const char* name, const char* vertex, const char* fragment);
    const GpuMesh& meshFor(const Mesh& mesh);
    GLuint textureFor(const std::string& name) const;
    void drawView(const WorldFrame& world, const CameraView& view, ScreenSize screen);
    void drawShadowMap(const SunShadow& shadow);
    void drawBatch(const MeshBatch& batch);
    void drawEffects(const CameraView& view);
    void drawFlat(const DrawList& flat, ScreenSize screen);
    // The framebuffer the world is drawn into: the screen's, or the scaled one.
    GLuint worldTarget(ScreenSize size, float gamma, ScreenSize screen);
    void present(const WorldFrame& world, ScreenSize screen);

    MeshShaderSources meshShader_;
    MeshProgram mesh_;
    GLuint effectProgram_ = 0, flatProgram_ = 0, depthProgram_ = 0;
    GLint depthViewProjection_ = -1, effectViewProjection_ = -1, flatScreen_ = -1;
    GLuint shadowMap_ = 0, shadowFramebuffer_ = 0;
    GLuint presentProgram_ = 0, presentVao_ = 0;
    GLint presentGamma_ = -1;
    GLuint sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    ScreenSize sceneSize_{0, 0};
    bool noSceneTarget_ = false;
    GLuint instanceBuffer_ = 0;
    GLuint effectVao_ = 0, effectBuffer_ = 0;
    GLuint flatVao_ = 0, flatVertices_ = 0, flatIndices_ = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace eng
