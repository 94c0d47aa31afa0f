#pragma once

// Shader bodies of the window's renderer; GlProgram puts the #version line in front. Everything here
// is valid GLSL 3.30 core and GLSL ES 3.00 alike.
namespace eng::shaders {

// Meshes: the material's colour times its texture, a sun from above, the ambient light and fog.
// Every draw is instanced: copies of one mesh with one picture go in a single call, each copy read
// from the copies' picture by its number. The light and
// the fog are worked out per vertex: the game's meshes are low-poly with flat faces, so the picture
// is the same, and the software rasteriser has far less to do per pixel. The fog follows the depth
// in front of the eye (the clip w), which varies only along the view: long meshes are cut into
// lengths so that it stays true along them.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// The group's first copy in uCopies, the same for all its copies (instances). Each copy there is
// five texels in a row: where it stands (four columns) and its colour; COPIES_PER_ROW a row.
layout(location = 11) in int iFirst;
uniform highp sampler2D uCopies;
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uAmbient;
uniform float uFogDensity;
uniform vec3 uFogColor;
out vec4 vColor;  // lit colour seen through the fog, and alpha
#ifndef PLAIN
out vec2 vUv;
out float vFog;   // share of the surface's own colour left after the fog
#endif
void main() {
    int copy = iFirst + gl_InstanceID;
    ivec2 at = ivec2((copy - (copy / COPIES_PER_ROW) * COPIES_PER_ROW) * 5, copy / COPIES_PER_ROW);
    vec4 iModel0 = texelFetch(uCopies, at, 0);
    vec4 iModel1 = texelFetch(uCopies, at + ivec2(1, 0), 0);
    vec4 iModel2 = texelFetch(uCopies, at + ivec2(2, 0), 0);
    vec4 iModel3 = texelFetch(uCopies, at + ivec2(3, 0), 0);
    vec4 iColor = texelFetch(uCopies, at + ivec2(4, 0), 0);
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    // Normals turn by the inverse transpose of the placement: its cofactors, whose scale the
    // normalising drops, turned round for a mirrored copy. Three cross products cost less here
    // than reading three more columns for every vertex.
    vec3 a = iModel0.xyz, b = iModel1.xyz, c = iModel2.xyz;
    vec3 bc = cross(b, c);
    vec3 n = normalize(mat3(bc, cross(c, a), cross(a, b)) * aNormal) * sign(dot(a, bc));
    float sun = max(dot(n, uSunDirection), 0.0);
    // A little light from the sky on every face, so sides turned from the sun keep their colour.
    float sky = 0.25 * (0.5 + 0.5 * n.y);
    vec3 light = min(uAmbient + vec3(0.75 * sun + sky), vec3(1.0));
    gl_Position = uViewProjection * world;
    float d = uFogDensity * gl_Position.w;
    float fog = exp(-d * d);
    // Fogged here already: most meshes have no picture, and their pixels then only copy the colour.
    vColor = vec4(mix(uFogColor, iColor.rgb * light, fog), iColor.a);
#ifndef PLAIN
    vUv = aUv;
    vFog = fog;
#endif
}
)";

// With a picture.
inline constexpr const char* kMeshFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    // vColor is the fog's share plus vFog x the lit colour; the picture tints only the latter.
    vec4 t = texture(uTexture, vUv);
    vec3 lit = vColor.rgb - uFogColor * (1.0 - vFog);
    fragColor = vec4(vColor.rgb + (t.rgb - 1.0) * lit, t.a * vColor.a);
}
)";

// Plain colour: most of the game's meshes, with no picture to read. Their vertex shader is the
// one above with kPlainDefine in front: no texture coordinates and no fog share to hand on, which
// leaves the software rasteriser less to set up for every triangle.
inline constexpr const char* kPlainDefine = "#define PLAIN\n";
inline constexpr const char* kMeshPlainFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The sky: a grid over the whole screen at the far plane, shaded by the height of the view
// direction at each corner and blended across the cells; the gradient is smooth, so this looks the
// same as shading every pixel and costs the rasteriser next to nothing.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec2 uCells;  // columns, rows
out vec3 vColor;
void main() {
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    int columns = int(uCells.x);
    vec2 at = vec2(float(cell - (cell / columns) * columns), float(cell / columns));
    // Two triangles a cell: corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    vec2 offsets[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
    vec2 p = (at + offsets[corner]) / uCells * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vColor = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                          : mix(uHorizon, uGround, min(-dir.y * 4.0, 1.0));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// Trails and 3D texts: coloured, textured triangles laid out on the CPU each frame. They are small
// on the screen, so their fog is worked out per pixel: 1 / gl_FragCoord.w is the pixel's depth in
// front of the eye, as the meshes' fog has it.
inline constexpr const char* kRibbonVertex = R"(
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

inline constexpr const char* kRibbonFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uFogDensity;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    float d = uFogDensity / gl_FragCoord.w;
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
