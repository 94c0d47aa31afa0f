#pragma once

// Shader bodies of the window's renderer; GlProgram puts the #version line in front. Everything here
// is valid GLSL 3.30 core and GLSL ES 3.00 alike.
namespace eng::shaders {

// Meshes: the material's colour times its texture, a sun from above, the ambient light and fog.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uSunDirection;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uFogDensity;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(uTexture, vUv) * uColor;
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uSunDirection), 0.0);
    // A little light from the sky on every face, so sides turned from the sun keep their colour.
    float sky = 0.25 * (0.5 + 0.5 * n.y);
    vec3 light = min(uAmbient + vec3(0.75 * sun + sky), vec3(1.0));
    vec3 rgb = albedo.rgb * light;
    float d = uFogDensity * length(vWorld - uEye);
    rgb = mix(uFogColor, rgb, exp(-d * d));
    fragColor = vec4(rgb, albedo.a);
}
)";

// The sky: a full-screen triangle at the far plane, shaded by the height of the view direction.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 rgb = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                            : mix(uHorizon, uGround, min(-dir.y * 4.0, 1.0));
    fragColor = vec4(rgb, 1.0);
}
)";

// Trails and 3D texts: coloured, textured triangles laid out on the CPU each frame.
inline constexpr const char* kRibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kRibbonFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform float uFogDensity;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    float d = uFogDensity * length(vWorld - uEye);
    fragColor = vec4(mix(uFogColor, c.rgb, exp(-d * d)), c.a);
}
)";

// Copies a picture onto the whole target; with uSmear the source is blurred a little (extra blur).
inline constexpr const char* kBlitVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBlitFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uAlpha;
uniform vec2 uSmear;
out vec4 fragColor;
void main() {
    vec3 c = texture(uTexture, vUv).rgb;
    if (uSmear.x > 0.0) {
        c = 0.4 * c + 0.15 * (texture(uTexture, vUv + uSmear).rgb + texture(uTexture, vUv - uSmear).rgb +
                              texture(uTexture, vUv + vec2(uSmear.x, -uSmear.y)).rgb +
                              texture(uTexture, vUv - vec2(uSmear.x, -uSmear.y)).rgb);
    }
    fragColor = vec4(c, uAlpha);
}
)";

}  // namespace eng::shaders
