/*
 * Draws a frame with OpenGL 3.3: the sun's shadow map, each camera view's meshes and effects, then
 * the flat 2-D list on top. init() has to succeed first, with a GL context current, because it
 * makes the programs, buffers and shadow target that draw() uses. Meshes are uploaded when first
 * drawn and textures through upload(); both stay cached until destruction. When the world's size
 * differs from the screen's or gamma is not 1, the world goes to an offscreen target, which
 * present() stretches over the screen before the flat list is drawn.
 */
#include "engine/render/gl_backend.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"

namespace eng {

namespace {

// Passed to GL ahead of each shader source, because #version has to come first; a source must not
// carry its own.
constexpr const char* kVersion = "#version 330 core\n";
constexpr GLsizei kShadowSize = 2048;
// Stands in for the mesh fragment shader when that does not build, so meshes still appear, in
// plain magenta.
constexpr const char* kMagentaFragment = R"(
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// A matrix of 16 floats, a colour of 4 and a uvScale of 4. The vertex attributes below are set up
// by float count, so a field added to one of these structs must be matched there; these checks
// stop the build until it is.
static_assert(sizeof(Instance) == 24 * sizeof(float), "instances are streamed as 24 floats");
static_assert(sizeof(EffectVertex) == 9 * sizeof(float));
static_assert(sizeof(Vertex2D) == 8 * sizeof(float));

// Returns 0 on failure with the compiler's message in log, cut to 1023 characters; on success log
// is left alone.
GLuint compile(GLenum stage, const char* source, std::string& log) {
    GLuint s = glCreateShader(stage);
    const char* parts[] = {kVersion, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char text[1024] = {};
    glGetShaderInfoLog(s, sizeof text, nullptr, text);
    log = text;
    glDeleteShader(s);
    return 0;
}

// GL records the pointer in the bound vertex array together with the buffer bound to
// GL_ARRAY_BUFFER, so bind both before calling. A divisor of 1 advances the attribute once per
// instance instead of once per vertex.
void attribute(GLuint index, GLint size, GLsizei stride, std::size_t offset, GLuint divisor = 0) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(index, divisor);
}

// Replaces the buffer's whole store, so the driver can hand out new memory while earlier draws
// still read the old. The buffer stays bound to target afterwards.
template <class T>
void stream(GLenum target, GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STREAM_DRAW);
}

glm::vec3 v3(Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

// Needs the context still current. GL ignores names that are zero, so objects that init() did not
// reach do no harm here.
GlBackend::~GlBackend() {
    for (auto& [_, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    for (auto& [_, id] : textures_) glDeleteTextures(1, &id);
    GLuint buffers[] = {instanceBuffer_, effectBuffer_, flatVertices_, flatIndices_};
    glDeleteBuffers(4, buffers);
    GLuint arrays[] = {effectVao_, flatVao_};
    glDeleteVertexArrays(2, arrays);
    glDeleteVertexArrays(1, &presentVao_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    GLuint framebuffers[] = {shadowFramebuffer_, sceneFramebuffer_};
    glDeleteFramebuffers(2, framebuffers);
    for (GLuint p : {mesh_.id, effectProgram_, flatProgram_, depthProgram_, presentProgram_}) glDeleteProgram(p);
}

GLuint GlBackend::buildProgram(const char* name, const char* vertex, const char* fragment) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, log);
    // Skipped when the vertex stage failed, so log keeps that first error.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, log) : 0;
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char text[1024] = {};
            glGetProgramInfoLog(program, sizeof text, nullptr, text);
            log = text;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A linked program keeps its attached shaders alive until it is deleted itself; deleting 0
    // does nothing.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!program) logError(std::string("shader: [") + name + "] did not build: " + log);
    return program;
}

// On false, problem holds the reason and draw() must not be called.
bool GlBackend::init(std::string& problem) {
    // The version comes as major × 10 + minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < 33) {
        problem = "OpenGL 3.3 is not available";
        return false;
    }
    mesh_.id = buildProgram("mesh", meshShader_.vertex, meshShader_.fragment);
    // A broken mesh shader is only logged; init() fails over it only if the magenta version does
    // not build either.
    if (!mesh_.id) mesh_.id = buildProgram("mesh fallback", gl_shaders::kMeshVertex, kMagentaFragment);
    effectProgram_ = buildProgram("effect", gl_shaders::kEffectVertex, gl_shaders::kTintedFragment);
    flatProgram_ = buildProgram("flat", gl_shaders::kFlatVertex, gl_shaders::kTintedFragment);
    depthProgram_ = buildProgram("shadow", gl_shaders::kDepthVertex, gl_shaders::kDepthFragment);
    presentProgram_ = buildProgram("present", gl_shaders::kPresentVertex, gl_shaders::kPresentFragment);
    if (!mesh_.id || !effectProgram_ || !flatProgram_ || !depthProgram_ || !presentProgram_) {
        problem = "the shaders did not build";
        return false;
    }
    // A uniform the program lacks gives -1, which glUniform calls ignore. That lets the magenta
    // fallback run through the same code as the full shader.
    auto at = [&](const char* n) { return glGetUniformLocation(mesh_.id, n); };
    mesh_.viewProjection = at("uViewProjection");
    mesh_.shadowViewProjection = at("uShadowViewProjection");
    mesh_.shadow = at("uShadow");
    mesh_.shadowOn = at("uShadowOn");
    mesh_.lit = at("uLit");
    mesh_.ambient = at("uAmbient");
    mesh_.sunDirection = at("uSunDirection");
    mesh_.sunColor = at("uSunColor");
    mesh_.lightCount = at("uLightCount");
    mesh_.lightPosition = at("uLightPosition");
    mesh_.lightColor = at("uLightColor");
    mesh_.lightDirection = at("uLightDirection");
    mesh_.eye = at("uEye");
    mesh_.fog = at("uFog");
    mesh_.fogColor = at("uFogColor");
    depthViewProjection_ = glGetUniformLocation(depthProgram_, "uViewProjection");
    effectViewProjection_ = glGetUniformLocation(effectProgram_, "uViewProjection");
    flatScreen_ = glGetUniformLocation(flatProgram_, "uScreen");
    presentGamma_ = glGetUniformLocation(presentProgram_, "uGamma");
    // Holds no attributes, but the core profile refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &presentVao_);

    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of comparing a reference depth with the stored one, not the
    // depth itself; with linear filtering the results of neighbouring texels can be blended, which
    // softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // This framebuffer has depth only. With colour drawing and reading left on, the missing colour
    // attachment could make it incomplete.
    glDrawBuffers(0, nullptr);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        problem = "no depth framebuffer for the sun's shadow";
        return false;
    }

    // Must exist before the first meshFor(), which ties this one buffer into each mesh's vertex
    // array.
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectBuffer_);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    attribute(0, 3, sizeof(EffectVertex), offsetof(EffectVertex, position));
    attribute(1, 2, sizeof(EffectVertex), offsetof(EffectVertex, uv));
    attribute(2, 4, sizeof(EffectVertex), offsetof(EffectVertex, color));

    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVertices_);
    glGenBuffers(1, &flatIndices_);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVertices_);
    attribute(0, 2, sizeof(Vertex2D), offsetof(Vertex2D, position));
    attribute(1, 2, sizeof(Vertex2D), offsetof(Vertex2D, uv));
    attribute(2, 4, sizeof(Vertex2D), offsetof(Vertex2D, color));
    // The index buffer binding belongs to the vertex array, so it is made while flatVao_ is bound
    // and returns whenever that is bound again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatIndices_);
    glBindVertexArray(0);
    return true;
}

// Uploads a mesh at its first draw and finds it by address afterwards. Later changes to the mesh's
// vertices or indices are not picked up, so a mesh must keep its address and contents while it is
// drawn.
const GlBackend::GpuMesh& GlBackend::meshFor(const Mesh& mesh) {
    auto [it, added] = meshes_.try_emplace(&mesh);
    GpuMesh& g = it->second;
    if (!added) return g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vertices);
    glGenBuffers(1, &g.indices);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
    // Attributes 0 to 2 have already captured the mesh's own vertex buffer; those from here on
    // read the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A matrix attribute takes four slots, one per column: 3 to 6, at 0, 16, 32 and 48 bytes into
    // model.
    for (GLuint column = 0; column < 4; ++column)
        attribute(3 + column, 4, sizeof(Instance), offsetof(Instance, model) + column * sizeof(glm::vec4), 1);
    attribute(7, 4, sizeof(Instance), offsetof(Instance, color), 1);
    attribute(8, 4, sizeof(Instance), offsetof(Instance, uvScale), 1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.count = static_cast<GLsizei>(mesh.indices.size());
    // Unbound so that a later index buffer binding cannot replace this mesh's.
    glBindVertexArray(0);
    return g;
}

// A known name keeps its GL texture and gets new pixels, and its size may change.
void GlBackend::upload(const std::string& name, const Pixels& px) {
    GLuint& id = textures_[name];
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px.width, px.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.rgba.data());
    // Only level 0 was replaced, so the smaller levels have to be rebuilt from it each time.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Gives 0 for a name that was never uploaded; binding that unbinds the previous texture, so a
// batch does not inherit it.
GLuint GlBackend::textureFor(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? 0 : it->second;
}

// Leaves framebuffer 0 bound, which is what readPixels() then reads.
void GlBackend::draw(const WorldFrame& world, const DrawList& flat, ScreenSize screen) {
    // A world size with a zero or negative side means the screen's own size.
    const ScreenSize size = world.size.width > 0 && world.size.height > 0 ? world.size : screen;
    const GLuint target = worldTarget(size, world.gamma, screen);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, size.width, size.height);
    // glClear obeys the depth mask, and drawEffects() left it off in the last frame.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    if (world.shadow.on) {
        drawShadowMap(world.shadow);
        // drawShadowMap() ends on framebuffer 0, so the world's target has to be bound again;
        // drawView() sets the viewport back itself.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
    for (const CameraView& view : world.views) drawView(world, view, size);
    if (target) present(world, screen);
    drawFlat(flat, screen);
    glBindVertexArray(0);
}

// Returns the framebuffer for the world, 0 meaning the screen itself. On a 1280 × 720 screen, a
// 640 × 360 world needs the target, and so does a full-size one with gamma 1.2; full size with
// gamma 1 does not.
GLuint GlBackend::worldTarget(ScreenSize size, float gamma, ScreenSize screen) {
    if ((size.width == screen.width && size.height == screen.height && gamma == 1) || noSceneTarget_) return 0;
    if (sceneFramebuffer_ && sceneSize_.width == size.width && sceneSize_.height == size.height) return sceneFramebuffer_;
    if (!sceneFramebuffer_) {
        glGenFramebuffers(1, &sceneFramebuffer_);
        glGenTextures(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    // A new size gives the same texture and renderbuffer new storage, so the names are made only
    // once.
    sceneSize_ = size;
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneSize_.width, sceneSize_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneSize_.width, sceneSize_.height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return sceneFramebuffer_;
    // Without a target of its own the world is drawn straight to the screen, at full size.
    logError("render: [world target] incomplete framebuffer, drawing at full size");
    // Remembered, so later frames return 0 at once instead of building and logging again.
    noSceneTarget_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return 0;
}

void GlBackend::present(const WorldFrame& world, ScreenSize screen) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.width, screen.height);
    // The triangle has to overwrite the whole screen, so nothing left on by the views may reject
    // or blend it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(presentProgram_);
    glUniform1f(presentGamma_, world.gamma);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glBindVertexArray(presentVao_);
    // No vertex buffer is bound to presentVao_; the vertex shader has to make the three corners by
    // itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// The casters from the sun's side into the depth texture.
void GlBackend::drawShadowMap(const SunShadow& shadow) {
    // Binds its own target and viewport and does not restore the caller's.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    // Needs the depth mask on, set just above. There is no colour to clear.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, glm::value_ptr(shadow.viewProjection));
    for (const MeshBatch& batch : shadow.casters) drawBatch(batch);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The caller sets the program, texture and blend state; this adds only geometry, so the shadow
// pass and the views can share it.
void GlBackend::drawBatch(const MeshBatch& batch) {
    const GpuMesh& g = meshFor(*batch.mesh);
    // Each batch overwrites the one instance buffer, so its draw must follow before the next batch
    // is streamed.
    stream(GL_ARRAY_BUFFER, instanceBuffer_, batch.instances);
    glBindVertexArray(g.vao);
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.instances.size()));
}

void GlBackend::drawView(const WorldFrame& world, const CameraView& view, ScreenSize screen) {
    glViewport(0, 0, screen.width, screen.height);
    glDepthMask(GL_TRUE);
    // Depth keeps the colours of earlier cameras and draws over them; Nothing keeps their depth
    // too, so their surfaces can still hide this view's.
    if (view.clear == ClearFlags::SolidColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clear == ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glm::mat4 viewProjection = view.projection * view.view;
    glUseProgram(mesh_.id);
    glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(mesh_.shadowViewProjection, 1, GL_FALSE, glm::value_ptr(world.shadow.viewProjection));
    glUniform1i(mesh_.shadowOn, world.shadow.on);
    // The shadow map sits on texture unit 1, apart from the batch textures on unit 0.
    glUniform1i(mesh_.shadow, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    // Back to unit 0; otherwise the batch textures bound below would replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
    glUniform3f(mesh_.ambient, world.ambient.r, world.ambient.g, world.ambient.b);
    glUniform3fv(mesh_.sunDirection, 1, glm::value_ptr(v3(world.sunDirection)));
    glUniform3f(mesh_.sunColor, world.sunColor.r, world.sunColor.g, world.sunColor.b);
    // Packed as GL reads vec4 arrays, the fourth value carrying data of its own: the range beside
    // the position, the cosine of the half cone beside the direction.
    std::vector<glm::vec4> positions, colors, directions;
    for (const LightData& l : world.lights) {
        positions.emplace_back(v3(l.position), l.range);
        colors.emplace_back(l.color.r, l.color.g, l.color.b, 1);
        directions.emplace_back(v3(l.direction), l.cosHalfCone);
    }
    auto count = static_cast<GLsizei>(world.lights.size());
    glUniform1i(mesh_.lightCount, count);
    // With no lights the vectors are empty and element 0 does not exist.
    if (count) {
        glUniform4fv(mesh_.lightPosition, count, glm::value_ptr(positions[0]));
        glUniform4fv(mesh_.lightColor, count, glm::value_ptr(colors[0]));
        glUniform4fv(mesh_.lightDirection, count, glm::value_ptr(directions[0]));
    }
    glUniform3fv(mesh_.eye, 1, glm::value_ptr(v3(view.eye)));
    glUniform1i(mesh_.fog, world.fog);
    // The density travels in the colour's alpha.
    glUniform4f(mesh_.fogColor, world.fogColor.r, world.fogColor.g, world.fogColor.b, world.fogDensity);

    // Drawn in the order given. Transparent batches are tested against depth but do not write it,
    // so they cannot hide what is drawn after them; an opaque batch turns writing back on.
    for (const MeshBatch& batch : view.batches) {
        if (batch.transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glBindTexture(GL_TEXTURE_2D, textureFor(batch.texture));
        glUniform1i(mesh_.lit, batch.lit);
        drawBatch(batch);
    }
    // drawEffects() sets no program of its own, and glUniform calls act on the program in use, so
    // this comes before the matrix.
    glUseProgram(effectProgram_);
    glUniformMatrix4fv(effectViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    drawEffects(view);
}

void GlBackend::drawEffects(const CameraView& view) {
    // Effects show from both sides. Depth testing stays on from drawView(), so solid meshes in
    // front still cover them, while they write no depth themselves. Culling and the depth mask
    // stay off on return; drawView() sets both again for the next camera.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(effectVao_);
    for (const auto& [texture, vertices] : view.effects) {
        glBindTexture(GL_TEXTURE_2D, textureFor(texture));
        stream(GL_ARRAY_BUFFER, effectBuffer_, vertices);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    }
}

void GlBackend::drawFlat(const DrawList& flat, ScreenSize screen) {
    // The flat list covers the world whatever its depth, with later batches painted over earlier
    // ones.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(flatProgram_);
    glUniform2f(flatScreen_, static_cast<float>(screen.width), static_cast<float>(screen.height));
    glBindVertexArray(flatVao_);
    stream(GL_ARRAY_BUFFER, flatVertices_, flat.vertices());
    // flatVao_ must be bound by now, because an index buffer binding goes to whichever vertex
    // array is current.
    stream(GL_ELEMENT_ARRAY_BUFFER, flatIndices_, flat.indices());
    for (const DrawBatch& b : flat.batches()) {
        glBindTexture(GL_TEXTURE_2D, textureFor(b.texture));
        // GL wants a byte offset into the index buffer: a batch whose firstIndex is 6 starts at
        // byte 24. The indices count from the start of the whole vertex buffer, so no base vertex
        // is needed.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(b.firstIndex * sizeof(std::uint32_t)));
    }
}

Pixels GlBackend::readPixels(ScreenSize screen) const {
    Pixels out{screen.width, screen.height,
               std::vector<std::uint8_t>(static_cast<std::size_t>(screen.width * screen.height * 4))};
    // Rows are packed without padding, matching the vector's size of width × height × 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screen.width, screen.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL's rows start at the bottom.
    std::size_t row = static_cast<std::size_t>(screen.width) * 4;
    // Swaps row y with its mirror: at height 720, row 0 with 719 and last 359 with 360. With an
    // odd height the middle row stays where it is.
    for (int y = 0; y < screen.height / 2; ++y)
        std::swap_ranges(out.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         out.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         out.rgba.begin() + static_cast<std::ptrdiff_t>((screen.height - 1 - y) * row));
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the screen is opaque
    return out;
}

}  // namespace eng
