#include "engine/render/detail/ShaderSources.h"

namespace Engine::RenderDetail {
namespace {

// Every shader is written once, in the common ground of GLSL 3.30 and GLSL ES 3.00; only its
// first lines differ. ES wants a precision for floats and shadow samplers, and high
// precision keeps the browser's shading and depth comparisons those of the desktop.
#ifdef __EMSCRIPTEN__
constexpr const char* kHeader =
    "#version 300 es\n"
    "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\nprecision highp sampler2DShadow;\n";
#else
constexpr const char* kHeader = "#version 330 core\n";
#endif

// Exponential fog shared by every pass that draws geometry.
constexpr const char* kFog = R"(
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPosition;
vec3 ApplyFog(vec3 color, vec3 worldPosition) {
    float keep = exp(-uFogDensity * length(worldPosition - uCameraPosition));
    return mix(uFogColor, color, keep);
}
)";

}  // namespace

std::string MeshVertexSource() {
    return std::string(kHeader) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
uniform float uExtrude;  // the outline's inverted hull pushes vertices out along the normal
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    // Normals go through the inverse transpose of the model's 3 x 3; the cofactor matrix is
    // that times the determinant, so after normalising only the determinant's sign remains
    // (a mirroring model), and no inverse is computed per vertex.
    vec3 x = aModel[0].xyz, y = aModel[1].xyz, z = aModel[2].xyz;
    vec3 yz = cross(y, z);
    vec3 n = mat3(yz, cross(z, x), cross(x, y)) * aNormal;
    vec3 normal = normalize(dot(x, yz) < 0.0 ? -n : n);
    vec4 world = aModel * vec4(aPosition, 1.0);
    world.xyz += normal * uExtrude;
    vWorldPosition = world.xyz;
    vNormal = normal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";
}

// Picks the features of the shared body by defines. uSunDirection points from the sun towards the
// scene, hence the minus in the dot product; a surface turned away has no sun term, so its shadow
// lookup is skipped. CHARACTER mixes the lit colour with its grey, where uColorScale 1 changes
// nothing and 0 is fully grey. Fog comes last so that it covers the lighting too, and the sky
// alone goes without it.
std::string MeshFragmentSource(ShaderKind kind, bool receivesShadows) {
    std::string defines;
    switch (kind) {
        case ShaderKind::Lit: defines = "#define LIT 1\n"; break;
        case ShaderKind::Unlit: break;
        case ShaderKind::Character: defines = "#define LIT 1\n#define CHARACTER 1\n"; break;
        case ShaderKind::Outline: defines = "#define OUTLINE 1\n"; break;
        case ShaderKind::Sky: defines = "#define SKY 1\n"; break;
        // Empty defines, as for Unlit: vertex colour times base colour times texture, then fog.
        case ShaderKind::Particles: break;
    }
    // SunVisibility is called only under LIT, so this define has no visible effect on the other
    // kinds.
    if (receivesShadows) defines += "#define SUN_SHADOWS 1\n";
    // Shadows fade over the last fifth of uShadowDistance: at a distance of 50 they are full up to
    // 40, half at 45 and gone at 50. With strength 0.8, no fade and two of four taps lit,
    // visibility is 1 - 0.8 * (1 - 0.5) = 0.6. Points outside the map count as fully lit.
    return std::string(kHeader) + defines + kFog + R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uBaseColor;
uniform sampler2D uTexture;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunIntensity;
uniform float uAmbient;
uniform float uColorScale;
uniform float uFade;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;     // world to shadow-map texture space (xy) and depth (z)
uniform float uShadowStrength;  // 0: no shadow map this frame
uniform float uShadowTexel;     // shadow-map texel, in texture units
uniform float uShadowWorldTexel;
uniform float uShadowDistance;
out vec4 fragColor;
// 0 in full shadow, 1 in full sun. Four comparison taps (each a 2 x 2 filtered one) in a
// square a texel and a half across soften the edge at a quarter of the cost of a 3 x 3 grid
// on a software renderer; the receiver is pushed out along its normal by a texel or
// so, more where the surface is turned from the sun, which keeps acne off the street
// without the large depth bias that would lift shadows off their casters.
float SunVisibility(vec3 worldPosition, vec3 normal, float facing) {
#if defined(SUN_SHADOWS)
    if (uShadowStrength <= 0.0) return 1.0;
    float fromCamera = length(worldPosition - uCameraPosition);
    float fade = clamp((uShadowDistance - fromCamera) / (0.2 * uShadowDistance), 0.0, 1.0);
    if (fade <= 0.0) return 1.0;
    vec3 offset = normal * uShadowWorldTexel * (1.0 + 1.5 * (1.0 - facing));
    vec3 p = (uShadowMatrix * vec4(worldPosition + offset, 1.0)).xyz;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    float reach = 0.75 * uShadowTexel;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-reach, -reach), p.z - 0.0005));
    lit += texture(uShadowMap, vec3(p.xy + vec2(reach, -reach), p.z - 0.0005));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-reach, reach), p.z - 0.0005));
    lit += texture(uShadowMap, vec3(p.xy + vec2(reach, reach), p.z - 0.0005));
    return 1.0 - uShadowStrength * fade * (1.0 - lit * 0.25);
#else
    return 1.0;
#endif
}
void main() {
#if defined(OUTLINE)
    vec4 color = vec4(uBaseColor.rgb, uBaseColor.a * uFade);
#elif defined(SKY)
    vec3 direction = normalize(vWorldPosition - uCameraPosition);
    vec4 color = vec4(mix(uSkyBottom, uSkyTop, clamp(direction.y * 0.5 + 0.5, 0.0, 1.0)) * uBaseColor.rgb, 1.0);
#else
    vec4 color = vColor * uBaseColor * texture(uTexture, vUv);
#endif
#if defined(LIT)
    vec3 normal = normalize(vNormal);
    float facing = max(dot(normal, -uSunDirection), 0.0);
    float sun = facing > 0.0 ? SunVisibility(vWorldPosition, normal, facing) : 1.0;
    color.rgb *= uSunColor * (uAmbient + uSunIntensity * facing * sun);
#endif
#if defined(CHARACTER)
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    color.rgb = mix(vec3(grey), color.rgb, uColorScale);
#endif
#if !defined(SKY)
    color.rgb = ApplyFog(color.rgb, vWorldPosition);
#endif
    fragColor = color;
}
)";
}

// Reads position and model matrix at the same locations as the mesh vertex source, so vertex
// arrays set up for the mesh passes fit it unchanged.
std::string ShadowVertexSource() {
    return std::string(kHeader) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";
}

// Depth is written without any help from the fragment stage, so an empty main is enough for a
// target that has no colour.
std::string ShadowFragmentSource() {
    return std::string(kHeader) + "void main() {}\n";
}

// Positions arrive in world space, with no model matrix, and are passed on as they are for the fog
// distance. Uv and colour sit at locations 1 and 2, unlike in the mesh layout, so sprites need a
// vertex array of their own.
std::string SpriteVertexSource() {
    return std::string(kHeader) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorldPosition = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

// Fog is mixed into the colour alone and alpha passes through, so a transparent texel stays
// transparent in thick fog.
std::string SpriteFragmentSource() {
    return std::string(kHeader) + kFog + R"(
in vec3 vWorldPosition;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vColor * texture(uTexture, vUv);
    fragColor = vec4(ApplyFog(color.rgb, vWorldPosition), color.a);
}
)";
}

// Takes world-space positions, with colour at location 1 because lines carry no uv.
std::string LineVertexSource() {
    return std::string(kHeader) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

std::string LineFragmentSource() {
    return std::string(kHeader) + R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
}

// Draw three vertices: ids 0, 1 and 2 give corners (0,0), (2,0) and (0,2), which land at (-1,-1),
// (3,-1) and (-1,3) in clip space. The visible part then has vUv running from 0 to 1.
std::string FullscreenVertexSource() {
    // One triangle that covers the screen; no vertex buffer needed.
    return std::string(kHeader) + R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// The gradient follows screen height, not view direction, so unlike the Sky mesh kind it stays put
// when the camera tilts.
std::string SkyFragmentSource() {
    return std::string(kHeader) + R"(
in vec2 vUv;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uSkyBottom, uSkyTop, vUv.y), 1.0); }
)";
}

std::string GradeFragmentSource() {
    return std::string(kHeader) + R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform float uSaturation;
uniform float uExposure;
uniform float uContrast;
uniform vec3 uTint;
uniform float uVignette;
uniform float uAspect;  // width / height, so the vignette is round on any screen
uniform vec3 uKept[4];  // patches left in colour: centre (0..1), radius as a share of the height
uniform int uKeptCount;
out vec4 fragColor;
void main() {
    vec4 color = texture(uScene, vUv);
    float grey = dot(color.rgb, vec3(0.299, 0.587, 0.114));
    float kept = 0.0;
    for (int i = 0; i < uKeptCount; ++i) {
        float r = uKept[i].z;
        float d = length((vUv - uKept[i].xy) * vec2(uAspect, 1.0));
        kept = max(kept, 1.0 - smoothstep(r * 0.66, r, d));
    }
    float saturation = mix(uSaturation, max(uSaturation, 1.0), kept);
    vec3 c = mix(vec3(grey), color.rgb, saturation) * uExposure;
    // A smoothstep S-curve blended in by the contrast: deeper shadows, brighter highlights,
    // mid grey and both ends kept.
    c = clamp(c, 0.0, 1.0);
    c = mix(c, c * c * (3.0 - 2.0 * c), uContrast);
    c *= uTint;
    vec2 d = (vUv - 0.5) * vec2(uAspect, 1.0) * 1.4;
    c *= 1.0 - uVignette * smoothstep(0.35, 1.0, dot(d, d));
    fragColor = vec4(c, color.a);
}
)";
}

// Positions share the units of uScreenSize, with the origin at the bottom left: on a 1000 x 500
// screen (250, 500) becomes (-0.5, 1). A depth of 0..1 maps to -1..1, and a negative one means
// none was given and lands on 0. The flat outputs take one vertex's value for the whole triangle,
// so all vertices of a shape must carry the same ones.
std::string UiVertexSource() {
    return std::string(kHeader) + R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalfSize;
layout(location = 5) in vec4 aRadii;
layout(location = 6) in vec4 aParams;
layout(location = 7) in float aDepth;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vHalfSize;
flat out vec4 vRadii;
flat out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vRadii = aRadii;
    vParams = aParams;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, aDepth >= 0.0 ? aDepth * 2.0 - 1.0 : 0.0, 1.0);
}
)";
}

std::string UiFragmentSource() {
    // Coverage is 0.5 exactly on the outline and ramps over one local unit: with half size 10 and
    // radius 4, the point (10, 0) has distance 4 - 4 = 0.
    return std::string(kHeader) + R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vHalfSize;
flat in vec4 vRadii;
flat in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
    if (vParams.x > 0.5) {  // text: the atlas holds coverage in its red channel
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
        return;
    }
    vec2 p = vLocal;
    // Fill: hide the part of the shape past the amount, keeping the shape's own outline.
    int mode = int(vParams.y + 0.5);
    float amount = vParams.z;
    if (mode != 0 && amount < 1.0) {
        float t;
        if (mode == 1) t = (p.x + vHalfSize.x) / (2.0 * vHalfSize.x);
        else if (mode == 2) t = (p.y + vHalfSize.y) / (2.0 * vHalfSize.y);
        else { t = atan(p.x, p.y) / TAU; if (t < 0.0) t += 1.0; }
        if (vParams.w > 0.5) t = 1.0 - t;
        if (t > amount) discard;
    }
    // Signed distance to a box whose corner radius depends on the quadrant.
    float r = p.x < 0.0 ? (p.y < 0.0 ? vRadii.x : vRadii.w) : (p.y < 0.0 ? vRadii.y : vRadii.z);
    vec2 q = abs(p) - vHalfSize + vec2(r);
    float distance = min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
    float coverage = clamp(0.5 - distance, 0.0, 1.0);
    if (coverage <= 0.0) discard;
    vec4 color = vColor * texture(uTexture, vUv);
    fragColor = vec4(color.rgb, color.a * coverage);
}
)";
}

}  // namespace Engine::RenderDetail
