#include "engine/render/Renderer.h"

#include "engine/render/Culling.h"
#include "engine/render/DrawList.h"
#include "engine/render/FarMeshes.h"
#include "engine/render/Shadows.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/detail/SceneBuffers.h"
#include "engine/render/detail/ShaderProgram.h"
#include "engine/render/detail/ShaderSources.h"
#include "engine/render/detail/VertexLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace Engine {
namespace {

using RenderDetail::ShaderProgram;

// Sizes the program tables, which are indexed by the numeric value of ShaderKind. The constructor
// casts each index below this count back to a kind, so a kind added to the enum needs this raised
// too.
constexpr std::size_t kKindCount = 6;
// Batches of the view tested instance by instance against the sun's box or distance; past
// this many instances the tests would cost more than they save and the batch is drawn as is.
constexpr std::uint32_t kMostInstanceTests = 8;

// Decides which kinds get a second program without shadow lookups. DrawMeshes takes an empty slot
// in that table to mean that the kind has only one program.
bool ReceivesSunShadows(ShaderKind kind) { return kind == ShaderKind::Lit || kind == ShaderKind::Character; }

// Streams CPU data into a buffer each frame, growing it only when needed.
void Upload(GLenum target, const RenderDetail::GlBuffer& buffer, const void* data, std::size_t bytes, std::size_t& capacity) {
    glBindBuffer(target, buffer.Id());
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Works on whichever vertex array and array buffer are bound at the call; the vertex array
// remembers both the layout and that buffer. The offset in bytes travels as a pointer, as the GL
// call demands.
void Attribute(GLuint location, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// White with alpha falling off smoothly from the centre: particles read as puffs and
// sparks, not squares.
Image SoftSpot() {
    constexpr int kSide = 32;
    Image image(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Samples at pixel centres, so the spot is symmetric: x = 0 gives -0.96875 and x = 31
            // gives 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSide * 2.0f - 1.0f;
            // Clamped because the curve below turns upwards again past 1: the corner pixels, at
            // about 1.37 from the centre, would otherwise become visible instead of fully
            // transparent.
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // An inverted smoothstep, scaled up so that the middle stays solid. At r = 0 the value
            // 1.6 is cut to 1; at r = 0.5 the smoothstep is 0.5, giving 0.8 and a stored alpha of
            // 204; at r = 1 it is 0.
            const float a = std::min(1.0f, 1.6f * (1.0f - r * r * (3.0f - 2.0f * r)));
            image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(255.0f * a))});
        }
    return image;
}

// Alpha uses a source factor of one so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
// 0.5 = 0.75. With the colour factors it would stay at 0.5.
void UseStandardBlending() { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

}  // namespace

struct Renderer::Impl {
    // Member types, not file-local ones: g++ warns about a field of a file-local type once
    // this file is compiled in a batch with others.
    struct SpriteVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct LineVertex {
        glm::vec3 position;
        glm::vec4 color;
    };

    FontLibrary fonts;
    // Every program is compiled the first time a frame needs it (PreparePrograms), before
    // that frame draws anything: a software GL spends most of a window's start compiling,
    // and a first frame with one lit material and no particles needs a handful of the
    // fifteen. Built once, a program stays.
    std::array<std::optional<ShaderProgram>, kKindCount> meshPrograms;
    // The lit kinds again without the shadow-map lookups: for frames without sun shadows and
    // for batches lying wholly past the shadow distance, where the shadow has faded out.
    std::array<std::optional<ShaderProgram>, kKindCount> unshadowedPrograms;
    std::optional<ShaderProgram> spriteProgram;
    std::optional<ShaderProgram> lineProgram;
    std::optional<ShaderProgram> skyProgram;
    std::optional<ShaderProgram> gradeProgram;
    std::optional<ShaderProgram> uiProgram;
    std::optional<ShaderProgram> shadowProgram;

    std::shared_ptr<Texture> white = std::make_shared<Texture>(Image(1, 1, {255, 255, 255, 255}), false);
    std::shared_ptr<Texture> softSpot = std::make_shared<Texture>(SoftSpot());
    RenderDetail::GlVertexArray emptyVao = RenderDetail::MakeVertexArray();
    RenderDetail::GlBuffer instanceBuffer = RenderDetail::MakeBuffer();
    std::size_t instanceCapacity = 0;

    RenderDetail::GlVertexArray spriteVao = RenderDetail::MakeVertexArray();
    RenderDetail::GlBuffer spriteBuffer = RenderDetail::MakeBuffer();
    std::size_t spriteCapacity = 0;
    RenderDetail::GlVertexArray lineVao = RenderDetail::MakeVertexArray();
    RenderDetail::GlBuffer lineBuffer = RenderDetail::MakeBuffer();
    std::size_t lineCapacity = 0;
    RenderDetail::GlVertexArray uiVao = RenderDetail::MakeVertexArray();
    RenderDetail::GlBuffer uiVertices = RenderDetail::MakeBuffer();
    RenderDetail::GlBuffer uiIndices = RenderDetail::MakeBuffer();
    std::size_t uiVertexCapacity = 0, uiIndexCapacity = 0;

    std::optional<RenderTarget> scene;  // the 3D image before grading, sized to the output
    // What the 3D pass draws into when the driver multisamples; resolved into `scene`.
    std::optional<RenderDetail::MultisampleBuffer> sceneSamples;
    const int sampleCount = RenderDetail::SceneSampleCount();
    bool antiAliasing = true;
    std::optional<RenderDetail::ShadowMap> shadowMap;
    bool sunShadows = false;  // this frame's shadow map is drawn and bound
    DrawList casters;
    RenderDetail::GlBuffer casterBuffer = RenderDetail::MakeBuffer();
    std::size_t casterCapacity = 0;
    std::unordered_map<std::uint64_t, RenderDetail::GlTexture> atlasTextures;  // by FontAtlas::Serial

    DrawList drawList;
    UiGeometry uiGeometry;
    std::vector<SpriteVertex> spriteVertices;
    // Runs parallel to `spriteVertices`, with one entry for six vertices: entry k covers vertices
    // 6k to 6k + 5. Whatever appends to one must append to the other.
    std::vector<const Texture*> spriteTextures;  // one per sprite, in drawing order
    std::vector<std::uint32_t> spriteOrder;
    std::vector<LineVertex> lineVertices;

    Impl();
    FrameStats Render(Frame& frame, const UiLayer& ui, glm::ivec2 size, GLuint framebuffer);
    // Compiles the programs this frame draws with that are not built yet; throws
    // Engine::Error with the compiler's log, before the frame has drawn anything.
    void PreparePrograms(const Frame& frame);
    void SetFrameUniforms(const Frame& frame, const glm::mat4& viewProjection, glm::vec3 cameraPosition);
    // Draws the sun's depth and sets the receivers' shadow uniforms; returns its draw calls
    // and counts its triangles in `triangles`.
    int DrawShadowMap(const Frame& frame, long& triangles);
    int DrawMeshes(const Frame& frame, long& triangles);
    // Whether every instance of the batch lies farther from the eye than `distance` (only
    // asked of batches small enough to test).
    bool WhollyBeyond(const DrawBatch& batch, glm::vec3 eye, float distance) const;
    // The programs in use, each once.
    template <class F>
    void ForEachMeshProgram(F&& f) {
        for (auto* programs : {&meshPrograms, &unshadowedPrograms})
            for (auto& program : *programs)
                if (program) f(*program);
    }
    int DrawSprites(const Frame& frame);
    // Two triangles per segment, each entered in `spriteTextures` like a sprite.
    void AppendRibbons(const std::vector<RibbonPoint>& points, glm::vec3 eye, glm::vec3 cameraRight);
    int DrawLines(const Frame& frame);
    // The batches that are depth-tested (world-space labels, into the 3D image) or not
    // (everything else, over the graded picture).
    int DrawUi(glm::ivec2 size, bool depthTested);
    GLuint AtlasTexture(const FontAtlas& atlas);
};

void Renderer::Impl::PreparePrograms(const Frame& frame) {
    for (const DrawBatch& batch : drawList.batches) {
        const ShaderKind kind = batch.material->Kind();
        const auto k = static_cast<std::size_t>(kind);
        if (!meshPrograms[k]) meshPrograms[k].emplace("mesh", RenderDetail::MeshVertexSource(), RenderDetail::MeshFragmentSource(kind));
        if (ReceivesSunShadows(kind) && !unshadowedPrograms[k])
            unshadowedPrograms[k].emplace("mesh", RenderDetail::MeshVertexSource(), RenderDetail::MeshFragmentSource(kind, false));
    }
    const auto need = [](std::optional<ShaderProgram>& program, bool wanted, const char* name, auto vertex, auto fragment) {
        if (wanted && !program) program.emplace(name, vertex(), fragment());
    };
    const Shadows& shadows = frame.shadows;
    need(shadowProgram, shadows.enabled && shadows.strength > 0.0f && frame.sun.intensity > 0.0f, "shadow",
         RenderDetail::ShadowVertexSource, RenderDetail::ShadowFragmentSource);
    need(skyProgram, frame.sky.enabled, "sky", RenderDetail::FullscreenVertexSource, RenderDetail::SkyFragmentSource);
    need(spriteProgram, !frame.sprites.empty() || frame.ribbons.size() >= 2, "sprite", RenderDetail::SpriteVertexSource,
         RenderDetail::SpriteFragmentSource);
    need(lineProgram, !frame.lines.empty(), "line", RenderDetail::LineVertexSource, RenderDetail::LineFragmentSource);
    need(gradeProgram, true, "grade", RenderDetail::FullscreenVertexSource, RenderDetail::GradeFragmentSource);
    need(uiProgram, true, "ui", RenderDetail::UiVertexSource, RenderDetail::UiFragmentSource);
}

Renderer::Impl::Impl() {

    glBindVertexArray(spriteVao.Id());
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer.Id());
    Attribute(0, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
    Attribute(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, uv));
    Attribute(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));

    glBindVertexArray(lineVao.Id());
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer.Id());
    Attribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
    Attribute(1, 4, sizeof(LineVertex), offsetof(LineVertex, color));

    glBindVertexArray(uiVao.Id());
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices.Id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices.Id());
    Attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    Attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
    Attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
    Attribute(3, 2, sizeof(UiVertex), offsetof(UiVertex, local));
    Attribute(4, 2, sizeof(UiVertex), offsetof(UiVertex, halfSize));
    Attribute(5, 4, sizeof(UiVertex), offsetof(UiVertex, radii));
    Attribute(6, 4, sizeof(UiVertex), offsetof(UiVertex, params));
    Attribute(7, 1, sizeof(UiVertex), offsetof(UiVertex, depth));
    glBindVertexArray(0);
}

void Renderer::Impl::SetFrameUniforms(const Frame& frame, const glm::mat4& viewProjection, glm::vec3 cameraPosition) {
    ForEachMeshProgram([&](ShaderProgram& program) {
        program.Use();
        program.Set("uViewProjection", viewProjection);
        program.Set("uCameraPosition", cameraPosition);
        program.Set("uFogColor", frame.fog.color);
        program.Set("uFogDensity", frame.fog.density);
        program.Set("uSunDirection", glm::normalize(frame.sun.direction));
        program.Set("uSunColor", frame.sun.color);
        program.Set("uSunIntensity", frame.sun.intensity);
        program.Set("uAmbient", frame.sun.ambient);
        program.Set("uSkyTop", frame.sky.top);
        program.Set("uSkyBottom", frame.sky.bottom);
        program.Set("uTexture", 0);
    });
    if (spriteProgram) {
        spriteProgram->Use();
        spriteProgram->Set("uViewProjection", viewProjection);
        spriteProgram->Set("uCameraPosition", cameraPosition);
        spriteProgram->Set("uFogColor", frame.fog.color);
        spriteProgram->Set("uFogDensity", frame.fog.density);
        spriteProgram->Set("uTexture", 0);
    }
    if (lineProgram) {
        lineProgram->Use();
        lineProgram->Set("uViewProjection", viewProjection);
    }
}

int Renderer::Impl::DrawShadowMap(const Frame& frame, long& triangles) {
    const Shadows& settings = frame.shadows;
    const bool on = settings.enabled && settings.strength > 0.0f && frame.sun.intensity > 0.0f;
    sunShadows = on;
    ShadowView view;
    if (on) {
        const int resolution = std::clamp(settings.resolution, 256, 4096);
        if (!shadowMap || shadowMap->Resolution() != resolution) {
            shadowMap.reset();
            shadowMap.emplace(resolution);
        }
        view = FitShadowView(frame.camera, frame.sun.direction, settings.distance, resolution);
        casters.BuildShadowCasters(frame.items, view.viewProjection);
    }
    int draws = 0;
    if (on) {
        Upload(GL_ARRAY_BUFFER, casterBuffer, casters.instances.data(), casters.instances.size() * sizeof(glm::mat4),
               casterCapacity);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap->Framebuffer());
        glViewport(0, 0, shadowMap->Resolution(), shadowMap->Resolution());
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Both faces, so open shapes (a plane, a quad) cast too; the slope-scaled offset keeps
        // surfaces from shadowing themselves at grazing sun.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        shadowProgram->Use();
        shadowProgram->Set("uViewProjection", view.viewProjection);
        // Every caster draws its far build: each part of it lies within the full build's
        // surface (chords of the same curves), so a surface never falls into the shadow of
        // its own cheaper shape, and the outline differs by a texel or two.
        const auto draw = [&](const DrawBatch& batch, const RenderDetail::GlBuffer& buffer) {
            const Mesh& mesh = batch.mesh->FarMesh();
            glBindVertexArray(mesh.VertexArray());
            glBindBuffer(GL_ARRAY_BUFFER, buffer.Id());
            RenderDetail::SetInstanceAttributes(batch.firstInstance * sizeof(glm::mat4));
            glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.instanceCount));
            ++draws;
            triangles += long(mesh.IndexCount() / 3) * batch.instanceCount;
        };
        // The camera sees far down the street, the sun's box covers only the near part: a
        // batch of the view wholly outside the box would go through the vertex stage only to
        // be clipped.
        const Frustum sunBox(view.viewProjection);
        const auto reachesTheMap = [&](const DrawBatch& batch) {
            if (batch.instanceCount > kMostInstanceTests) return true;
            for (std::uint32_t i = 0; i < batch.instanceCount; ++i)
                if (sunBox.Intersects(batch.mesh->LocalBounds().Transformed(drawList.instances[batch.firstInstance + i])))
                    return true;
            return false;
        };
        for (const DrawBatch& batch : drawList.batches)
            if (batch.pass == RenderPass::Opaque && DrawList::CastsShadow(*batch.material) && reachesTheMap(batch))
                draw(batch, instanceBuffer);
        for (const DrawBatch& batch : casters.batches) draw(batch, casterBuffer);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindVertexArray(0);
    }
    // Clip space to texture space: [-1, 1] to [0, 1] on every axis.
    const glm::mat4 toTexture(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, on ? shadowMap->Texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    for (auto& program : meshPrograms) {
        if (!program) continue;
        program->Use();
        program->Set("uShadowMap", 1);
        program->Set("uShadowStrength", on ? settings.strength : 0.0f);
        if (!on) continue;
        program->Set("uShadowMatrix", toTexture * view.viewProjection);
        program->Set("uShadowTexel", 1.0f / static_cast<float>(shadowMap->Resolution()));
        program->Set("uShadowWorldTexel", view.texelSize);
        program->Set("uShadowDistance", settings.distance);
    }
    return draws;
}

// Lets DrawMeshes pick the cheaper program. It measures to the nearest point of each instance's
// box, not its centre, so a large object that reaches into the shadowed range still counts as
// near.
bool Renderer::Impl::WhollyBeyond(const DrawBatch& batch, glm::vec3 eye, float distance) const {
    const Bounds& local = batch.mesh->LocalBounds();
    // Without bounds nothing can be proved about the distance, so the batch keeps its shadow
    // lookups.
    if (local.IsEmpty()) return false;
    for (std::uint32_t i = 0; i < batch.instanceCount; ++i) {
        const Bounds box = local.Transformed(drawList.instances[batch.firstInstance + i]);
        // Clamping the eye to the box gives the box's nearest point. For an eye at the origin and
        // a box spanning 50 to 60 in x and -1 to 1 in y and z, that is (50, 0, 0): 50 away, hence
        // beyond a shadow distance of 45. An eye inside the box gets distance 0.
        const glm::vec3 nearest = glm::clamp(eye, box.min, box.max);
        if (glm::distance(eye, nearest) < distance) return false;
    }
    return true;
}

int Renderer::Impl::DrawMeshes(const Frame& frame, long& triangles) {
    int draws = 0;
    const glm::vec3 eye = frame.camera.Position();
    const ShaderProgram* program = nullptr;
    const Material* material = nullptr;
    std::optional<RenderPass> pass;
    glActiveTexture(GL_TEXTURE0);
    for (const DrawBatch& batch : drawList.batches) {
        const Material& m = *batch.material;
        const bool outline = m.Kind() == ShaderKind::Outline;
        const float fade = outline ? m.GetFloat("_Fade") : 1.0f;
        if (outline && fade <= 0.0f) continue;  // fully faded: nothing to draw
        if (pass != batch.pass) {
            pass = batch.pass;
            const bool blend = batch.pass == RenderPass::Transparent;
            blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            glDepthMask(batch.pass == RenderPass::Opaque || batch.pass == RenderPass::Outline ? GL_TRUE : GL_FALSE);
            material = nullptr;
        }
        // Past the shadow distance the shader's fade leaves a batch in full sun: the same
        // picture without the lookups.
        const auto kind = static_cast<std::size_t>(m.Kind());
        const bool shadowed = !ReceivesSunShadows(m.Kind()) ||
                              (sunShadows && (batch.instanceCount > kMostInstanceTests ||
                                              !WhollyBeyond(batch, eye, frame.shadows.distance)));
        const auto* wanted = &*(shadowed ? meshPrograms[kind] : unshadowedPrograms[kind]);
        if (wanted != program) {
            program = wanted;
            program->Use();
            material = nullptr;
        }
        if (&m != material) {
            material = &m;
            program->Set("uBaseColor", m.BaseColor());
            program->Set("uColorScale", m.HasFloat("_ColorScale") ? m.GetFloat("_ColorScale") : 1.0f);
            program->Set("uFade", fade);
            program->Set("uExtrude", outline ? m.GetFloat("_OutlineWidth") : 0.0f);
            glBindTexture(GL_TEXTURE_2D, m.GetTexture() ? m.GetTexture()->Id() : white->Id());
            // The inverted hull shows only its inside faces; particles and sky show both sides.
            if (outline) {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_FRONT);
            } else if (m.Kind() == ShaderKind::Particles || m.Kind() == ShaderKind::Sky) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
        }
        glBindVertexArray(batch.mesh->VertexArray());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Id());
        RenderDetail::SetInstanceAttributes(batch.firstInstance * sizeof(glm::mat4));
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->IndexCount(), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
        ++draws;
        triangles += long(batch.mesh->IndexCount() / 3) * batch.instanceCount;
    }
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    return draws;
}

int Renderer::Impl::DrawSprites(const Frame& frame) {
    if (frame.sprites.empty() && frame.ribbons.size() < 2) return 0;
    const glm::vec3 eye = frame.camera.Position();
    const glm::vec3 right = frame.camera.Right(), up = frame.camera.Up();
    // Back to front, so overlapping translucent sprites blend in the right order; the
    // additive ones after all of them (a sum needs no order), so smoke never covers a flash.
    spriteOrder.resize(frame.sprites.size());
    for (std::uint32_t i = 0; i < spriteOrder.size(); ++i) spriteOrder[i] = i;
    std::stable_sort(spriteOrder.begin(), spriteOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
        const Sprite &sa = frame.sprites[a], &sb = frame.sprites[b];
        if (sa.additive != sb.additive) return sb.additive;
        const glm::vec3 da = sa.position - eye, db = sb.position - eye;
        return glm::dot(da, da) > glm::dot(db, db);
    });
    spriteVertices.clear();
    spriteTextures.clear();
    std::size_t firstAdditive = spriteOrder.size();
    for (const auto index : spriteOrder) {
        if (frame.sprites[index].additive && firstAdditive == spriteOrder.size()) firstAdditive = spriteTextures.size();
        const Sprite& s = frame.sprites[index];
        const float c = std::cos(s.rotation), sn = std::sin(s.rotation);
        const glm::vec3 spriteRight = s.flat ? glm::vec3(1, 0, 0) : right;
        const glm::vec3 spriteUp = s.flat ? glm::vec3(0, 0, 1) : up;
        const glm::vec3 x = (spriteRight * c + spriteUp * sn) * (s.size.x * 0.5f);
        const glm::vec3 y = (spriteUp * c - spriteRight * sn) * (s.size.y * 0.5f);
        const SpriteVertex corners[4] = {{s.position - x - y, {0, 0}, s.color},
                                         {s.position + x - y, {1, 0}, s.color},
                                         {s.position + x + y, {1, 1}, s.color},
                                         {s.position - x + y, {0, 1}, s.color}};
        for (int k : {0, 1, 2, 0, 2, 3}) spriteVertices.push_back(corners[k]);
        spriteTextures.push_back(s.texture ? s.texture : s.round ? softSpot.get() : white.get());
    }
    AppendRibbons(frame.ribbons, eye, right);
    Upload(GL_ARRAY_BUFFER, spriteBuffer, spriteVertices.data(), spriteVertices.size() * sizeof(SpriteVertex),
           spriteCapacity);
    spriteProgram->Use();
    glBindVertexArray(spriteVao.Id());
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    int draws = 0;
    for (std::size_t first = 0; first < spriteTextures.size();) {
        // Ribbons follow the sprites in the vertex buffer and blend like the plain ones.
        const bool additive = first >= firstAdditive && first < spriteOrder.size();
        const std::size_t end = additive ? spriteOrder.size() : first < firstAdditive ? firstAdditive : spriteTextures.size();
        std::size_t last = first + 1;
        while (last < end && spriteTextures[last] == spriteTextures[first]) ++last;
        if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glBindTexture(GL_TEXTURE_2D, spriteTextures[first]->Id());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((last - first) * 6));
        if (additive) UseStandardBlending();
        ++draws;
        first = last;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return draws;
}

void Renderer::Impl::AppendRibbons(const std::vector<RibbonPoint>& points, glm::vec3 eye, glm::vec3 cameraRight) {
    // Each point's edge is across the path as seen from the camera, so the strip keeps its
    // width however it turns; the sides are shared between segments, so it has no seams.
    const auto edge = [&](std::size_t i, glm::vec3& left, glm::vec3& right) {
        // A strip's first point has no predecessor and uses itself, as its last point does for the
        // successor; inner points use both neighbours, which averages the bend. The very first
        // point in the list must have `start` set, because nothing precedes index 0.
        const std::size_t before = points[i].start ? i : i - 1;
        const std::size_t after = i + 1 < points.size() && !points[i + 1].start ? i + 1 : i;
        const glm::vec3 along = points[after].position - points[before].position;
        glm::vec3 side = glm::cross(along, eye - points[i].position);
        const float length = glm::length(side);
        // The cross product vanishes when the neighbouring points coincide or the path runs
        // straight at the eye; the camera's right vector then still gives the strip a width.
        side = length > 1e-6f ? side / length : cameraRight;
        left = points[i].position - side * (points[i].width * 0.5f);
        right = points[i].position + side * (points[i].width * 0.5f);
    };
    glm::vec3 leftA, rightA, leftB, rightB;
    // Written as i + 1 < size so that an empty list ends at once; size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // A `start` flag on the next point ends the current strip, so no segment bridges two
        // ribbons. With starts at points 0 and 2 of four, the segments are 0-1 and 2-3.
        if (points[i + 1].start) continue;
        edge(i, leftA, rightA);
        edge(i + 1, leftB, rightB);
        const glm::vec4 a = points[i].color, b = points[i + 1].color;
        const float va = static_cast<float>(i), vb = static_cast<float>(i + 1);
        const SpriteVertex corners[4] = {{leftA, {0, va}, a}, {rightA, {1, va}, a}, {rightB, {1, vb}, b}, {leftB, {0, vb}, b}};
        for (int k : {0, 1, 2, 0, 2, 3}) spriteVertices.push_back(corners[k]);
        spriteTextures.push_back(white.get());
    }
}

int Renderer::Impl::DrawLines(const Frame& frame) {
    if (frame.lines.empty()) return 0;
    lineVertices.clear();
    for (const auto& line : frame.lines) {
        lineVertices.push_back({line.from, line.color});
        lineVertices.push_back({line.to, line.color});
    }
    Upload(GL_ARRAY_BUFFER, lineBuffer, lineVertices.data(), lineVertices.size() * sizeof(LineVertex), lineCapacity);
    lineProgram->Use();
    glBindVertexArray(lineVao.Id());
    glEnable(GL_BLEND);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices.size()));
    glDisable(GL_BLEND);
    return 1;
}

GLuint Renderer::Impl::AtlasTexture(const FontAtlas& atlas) {
    auto [it, added] = atlasTextures.try_emplace(atlas.Serial());
    if (added) {
        it->second = RenderDetail::MakeTexture();
        glBindTexture(GL_TEXTURE_2D, it->second.Id());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.AtlasWidth(), atlas.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return it->second.Id();
}

int Renderer::Impl::DrawUi(glm::ivec2 size, bool depthTested) {
    const auto& batches = uiGeometry.Batches();
    if (std::none_of(batches.begin(), batches.end(), [&](const UiBatch& b) { return b.depthTested == depthTested; }))
        return 0;
    glBindVertexArray(uiVao.Id());
    uiProgram->Use();
    uiProgram->Set("uScreenSize", glm::vec2(size));
    uiProgram->Set("uTexture", 0);
    glEnable(GL_BLEND);
    int draws = 0;
    for (const UiBatch& batch : batches) {
        if (batch.indexCount == 0 || batch.depthTested != depthTested) continue;
        const GLuint texture = batch.atlas ? AtlasTexture(*batch.atlas) : (batch.texture ? batch.texture : white.get())->Id();
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
        ++draws;
    }
    glDisable(GL_BLEND);
    return draws;
}

FrameStats Renderer::Impl::Render(Frame& frame, const UiLayer& ui, glm::ivec2 size, GLuint framebuffer) {
    FrameStats stats;
    // Everything that can fail or that needs no GPU comes first, so an error leaves no half-drawn frame.
    uiGeometry.Build(ui, fonts);
    const glm::mat4 viewProjection = frame.camera.ViewProjection();
    const glm::vec3 cameraPosition = frame.camera.Position();
    stats.visibleItems = static_cast<int>(CullItems(frame.items, viewProjection));
    UseFarMeshes(frame.items, cameraPosition, frame.detailDistance);
    stats.culledItems = static_cast<int>(frame.items.size()) - stats.visibleItems;
    drawList.Build(frame.items, cameraPosition);
    PreparePrograms(frame);

    const bool multisample = antiAliasing && sampleCount > 1;
    if (!scene || scene->Size() != size || multisample != sceneSamples.has_value()) {
        scene.reset();
        sceneSamples.reset();
        scene.emplace(size.x, size.y);
        if (multisample) sceneSamples.emplace(size, sampleCount);
    }
    const Viewport& v = frame.camera.viewport;
    const Viewport viewport = v.IsEmpty() ? Viewport{0, 0, size.x, size.y} : v;

    Upload(GL_ARRAY_BUFFER, instanceBuffer, drawList.instances.data(), drawList.instances.size() * sizeof(glm::mat4),
           instanceCapacity);
    const int shadowDraws = DrawShadowMap(frame, stats.shadowTriangles);
    stats.shadowDrawCalls = shadowDraws;
    stats.drawCalls += shadowDraws;

    glBindFramebuffer(GL_FRAMEBUFFER, sceneSamples ? sceneSamples->Framebuffer() : scene->Framebuffer());
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    UseStandardBlending();
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    if (frame.sky.enabled) {
        glDisable(GL_DEPTH_TEST);
        skyProgram->Use();
        skyProgram->Set("uSkyTop", frame.sky.top);
        skyProgram->Set("uSkyBottom", frame.sky.bottom);
        glBindVertexArray(emptyVao.Id());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    SetFrameUniforms(frame, viewProjection, cameraPosition);
    // A mirroring view (the scene camera's z flip from the left-handed world to OpenGL's
    // right-handed eye space) turns every triangle's winding around on screen.
    glFrontFace(glm::determinant(glm::mat3(frame.camera.view)) < 0.0f ? GL_CW : GL_CCW);
    stats.meshBatches = DrawMeshes(frame, stats.triangles);
    glFrontFace(GL_CCW);
    stats.drawCalls += stats.meshBatches;
    stats.drawCalls += DrawSprites(frame);
    stats.drawCalls += DrawLines(frame);

    // World-space labels: tested against the scene's depth, not writing it, so a character
    // in front hides a label behind it and labels do not hide each other.
    glBindVertexArray(uiVao.Id());
    Upload(GL_ARRAY_BUFFER, uiVertices, uiGeometry.Vertices().data(), uiGeometry.Vertices().size() * sizeof(UiVertex),
           uiVertexCapacity);
    Upload(GL_ELEMENT_ARRAY_BUFFER, uiIndices, uiGeometry.Indices().data(),
           uiGeometry.Indices().size() * sizeof(std::uint32_t), uiIndexCapacity);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_FALSE);
    const int worldUi = DrawUi(size, true);
    glDepthMask(GL_TRUE);
    stats.uiDrawCalls += worldUi;
    stats.drawCalls += worldUi;

    if (sceneSamples) sceneSamples->Resolve(scene->Framebuffer());
    // Grading copies the 3D image to the output; the UI goes on top, ungraded.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    gradeProgram->Use();
    gradeProgram->Set("uScene", 0);
    gradeProgram->Set("uSaturation", frame.saturation);
    const int kept = std::min(static_cast<int>(frame.keptColors.size()), Frame::kMaxKeptColors);
    static constexpr std::array<const char*, Frame::kMaxKeptColors> kKeptNames = {"uKept[0]", "uKept[1]", "uKept[2]",
                                                                                  "uKept[3]"};
    for (std::size_t i = 0; i < static_cast<std::size_t>(kept); ++i) gradeProgram->Set(kKeptNames[i], frame.keptColors[i]);
    gradeProgram->Set("uKeptCount", kept);
    gradeProgram->Set("uExposure", frame.post.exposure);
    gradeProgram->Set("uContrast", frame.post.contrast);
    gradeProgram->Set("uTint", frame.post.tint);
    gradeProgram->Set("uVignette", frame.post.vignette);
    gradeProgram->Set("uAspect", static_cast<float>(size.x) / static_cast<float>(std::max(1, size.y)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene->ColorTexture());
    glBindVertexArray(emptyVao.Id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;

    const int screenUi = DrawUi(size, false);
    stats.uiDrawCalls += screenUi;
    stats.drawCalls += screenUi;

    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return stats;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl type, which the header
// does not have.
Renderer::~Renderer() = default;

FontLibrary& Renderer::Fonts() { return impl_->fonts; }
void Renderer::SetAntiAliasing(bool on) { impl_->antiAliasing = on; }

void Renderer::SetFontPath(std::string path, FontStyle style) {
    impl_->fonts.SetFontPath(style, std::move(path));
    impl_->atlasTextures.clear();  // the old atlases are gone; their GPU copies would only leak
}

FrameStats Renderer::Render(Frame& frame, const UiLayer& ui, RenderTarget& target) {
    return impl_->Render(frame, ui, target.Size(), target.Framebuffer());
}

FrameStats Renderer::Render(Frame& frame, const UiLayer& ui, GraphicsContext& window) {
    // Framebuffer 0 is the window's own, and the size is in drawable pixels.
    return impl_->Render(frame, ui, window.DrawableSize(), 0);
}

FrameStats Renderer::Render(Frame& frame, RenderTarget& target) { return Render(frame, UiLayer{}, target); }

}  // namespace Engine
