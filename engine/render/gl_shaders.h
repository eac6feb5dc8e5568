/*
 * Holds the GLSL text for meshes, the sun's depth pass, effects, flat drawing and the final
 * stretch to the screen. Stages join by matching names: the effect and flat vertex stages both
 * write the vUv and vColor that the tinted fragment reads. Attribute locations are fixed in the
 * text, so vertex arrays must use the same numbers; the depth stage reads position and model
 * columns at the mesh stage's locations, 0 and 3 to 6.
 */
#pragma once
// The shader sources, written to the GLES 3.0 subset; the backend puts the version
// line in front ("#version 330 core" here, "#version 300 es" on a phone or the web).
namespace eng::gl_shaders {

// The model matrix arrives as four column attributes, so it can differ per instance. The UV
// transform scales by xy, then shifts by zw: 0.5 with scale 4 and shift 0.25 gives 2.25. vNormal
// still carries the model's scale and vShadow is undivided; the fragment stage normalises one and
// divides the other.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvTransform;
uniform mat4 uViewProjection;
uniform mat4 uShadowViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vShadow = uShadowViewProjection * world;
    vNormal = mat3(model) * aNormal;
    vUv = aUv * aUvTransform.xy + aUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Sun and spot directions point the way the light travels, hence the minus signs in the dot
// products. Points outside the shadow map count as sunlit, and the 0.002 taken off the depth keeps
// a surface from shadowing itself. Local lights fade by a square: at 5 of a range of 10 one gives
// 0.25. Lights past kMaxLights are ignored. Fog keeps exp(-k * k) of the colour, about 0.37 where
// distance times density is 1.
inline constexpr const char* kMeshFragment = R"(
precision mediump float;
const int kMaxLights = 8;
uniform sampler2D uTexture;
uniform mediump sampler2DShadow uShadow;
uniform bool uShadowOn;
uniform bool uLit;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];   // xyz, range
uniform vec4 uLightColor[kMaxLights];      // rgb times intensity
uniform vec4 uLightDirection[kMaxLights];  // xyz, cosine of the half cone (-1 for a point light)
uniform vec3 uEye;
uniform bool uFog;
uniform vec4 uFogColor;                    // rgb, density
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
out vec4 fragColor;
// 1 in the sun, 0 in its shadow; soft at the edges through the filtered comparison.
float sunlight() {
    if (!uShadowOn) return 1.0;
    vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    return texture(uShadow, vec3(s.xy, s.z - 0.002));
}
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 color = base.rgb;
    if (uLit) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0) * sunlight();
        for (int i = 0; i < kMaxLights; ++i) {
            if (i >= uLightCount) break;
            vec3 toLight = uLightPosition[i].xyz - vWorld;
            float d = length(toLight);
            vec3 l = toLight / max(d, 0.0001);
            float fade = clamp(1.0 - d / uLightPosition[i].w, 0.0, 1.0);
            float cone = uLightDirection[i].w;
            float spot = cone < -0.5 ? 1.0 : smoothstep(cone, cone + 0.05, dot(-l, uLightDirection[i].xyz));
            light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fade * fade * spot;
        }
        color *= light;
    }
    if (uFog) {
        float k = length(vWorld - uEye) * uFogColor.w;
        color = mix(uFogColor.rgb, color, exp(-k * k));
    }
    fragColor = vec4(color, base.a);
}
)";

// Depth only, for the sun's shadow map.
// The sun's depth pass needs only where each vertex lands: on a software rasteriser
// every output a vertex shader writes costs, so this one writes nothing else.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// The rasteriser writes the depth by itself, but GLES 3.0 links no program without a fragment
// stage.
inline constexpr const char* kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// Positions are already in world space, so there is no model matrix.
inline constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Turns pixels counted from the top left into clip space: on an 800 by 600 screen (400, 150)
// becomes (0, 0.5).
inline constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The vertex colour multiplies alpha too, so it can fade a texture out.
inline constexpr const char* kTintedFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// The world drawn into its own target, stretched over the screen with the gamma applied:
// one triangle that covers the screen, made from the vertex number alone.
inline constexpr const char* kPresentVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A gamma of 2 lifts 0.25 to 0.5 and a gamma of 1 changes nothing; uGamma must not be 0.
inline constexpr const char* kPresentFragment = R"(
precision mediump float;
uniform sampler2D uScene;
uniform float uGamma;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(pow(texture(uScene, vUv).rgb, vec3(1.0 / uGamma)), 1.0); }
)";

}  // namespace eng::gl_shaders
