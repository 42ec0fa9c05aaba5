#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine {

// Directional light; `direction` is the way the light travels (from the sun into the scene).
struct Sun {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.3f));
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    // Share of the sun's colour that reaches faces turned away from it.
    float ambient = 0.35f;
};

// Exponential fog: a surface at distance d keeps exp(-density * d) of its own colour.
struct Fog {
    glm::vec3 color{0.8f, 0.85f, 0.9f};
    float density = 0.0f;
};

// Background gradient, bottom of the screen to top. Drawn when `enabled`, else the clear colour shows.
struct Sky {
    bool enabled = true;
    glm::vec3 top{0.35f, 0.6f, 0.95f};
    glm::vec3 bottom{0.85f, 0.9f, 1.0f};
};

// Real-time sun shadows: a shadow map fitted to the part of the view nearer than
// `distance`. `strength` 1 leaves shadowed faces with the ambient share only.
struct Shadows {
    bool enabled = false;
    float distance = 45.0f;
    float strength = 0.85f;
    int resolution = 1536;  // texels along each side of the map
};

// The grading pass over the 3D image (the UI is drawn after it, untouched): a tone curve
// and a vignette, applied after the saturation.
struct PostEffects {
    float exposure = 1.0f;    // scales colours before the curve
    float contrast = 0.0f;    // 0 a straight line, 1 a strong S-curve about mid grey
    glm::vec3 tint{1.0f};     // multiplies the result: a warm or cold cast
    float vignette = 0.0f;    // how much the corners darken, 0..1
};

// One mesh to draw. The pointers only need to live until Render returns. `visible` and
// `bounds` are written by the renderer's culling: the caller reads `visible` back after
// the frame, and the later steps of the frame (far builds, shadow casters) share the world
// box instead of transforming the mesh's box again. `mesh` is turned to its far build past
// the frame's detail distance.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    bool visible = false;
    Bounds bounds{};  // the mesh's box in the world; empty without a mesh
};

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 color{1.0f};
};

// A camera-facing quad (particles, sprites): unlit and alpha-blended, or added to what is
// behind it when `additive`; untextured when `texture` is null, then a soft round spot
// when `round`.
struct Sprite {
    glm::vec3 position{0.0f};
    glm::vec2 size{1.0f};
    glm::vec4 color{1.0f};
    float rotation = 0.0f;  // radians, around the view axis
    const Texture* texture = nullptr;
    bool round = false;
    bool flat = false;  // lying on the ground (x along world x, y along world z) instead of facing the camera
    bool additive = false;
};

// One point of a camera-facing ribbon (trails): the ribbon runs through consecutive points,
// widening and colouring between them; a point with `start` begins a new ribbon.
struct RibbonPoint {
    glm::vec3 position{0.0f};
    float width = 0.1f;
    glm::vec4 color{1.0f};
    bool start = false;
};

// Everything the renderer needs for one 3D frame.
struct Frame {
    Camera camera;
    Sun sun;
    Fog fog;
    Sky sky;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<DrawItem> items;
    std::vector<DebugLine> lines;
    std::vector<Sprite> sprites;
    std::vector<RibbonPoint> ribbons;  // drawn blended, with the sprites
    Shadows shadows;
    // Beyond it, meshes that have a far build are drawn with it (see UseFarMeshes).
    float detailDistance = 30.0f;
    // Colour grading after the 3D pass: 1 leaves colours as they are, 0 turns them grey.
    float saturation = 1.0f;
    // Round patches the grading leaves in colour (KeepColor): x, y the centre in the
    // output's 0..1 coordinates (y up), z the radius as a share of the output's height.
    static constexpr int kMaxKeptColors = 4;
    std::vector<glm::vec3> keptColors;
    PostEffects post;
};

}  // namespace Engine
