// Draw order and batching of a frame's items, checked against a plain model of the rules:
// passes in order (sky, opaque, outline, transparent), opaque items grouped by shader
// kind, material and mesh, transparent ones back to front, ties in item order.
#include "RenderFixture.h"

#include "engine/render/Culling.h"
#include "engine/render/DrawList.h"
#include "engine/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace Engine::Testing {
namespace {

struct ModelEntry {
    RenderPass pass;
    float depth;
    std::uint32_t item;
};

RenderPass PassOf(const Material& material) {
    if (material.Kind() == ShaderKind::Sky) return RenderPass::Sky;
    if (material.IsTransparent()) return RenderPass::Transparent;
    if (material.Kind() == ShaderKind::Outline) return RenderPass::Outline;
    return RenderPass::Opaque;
}

// Batches and instances the rules give, built the slow and obvious way.
DrawList ModelOrder(const std::vector<DrawItem>& items, glm::vec3 eye) {
    std::vector<ModelEntry> entries;
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.visible || !item.mesh || !item.material) continue;
        const RenderPass pass = PassOf(*item.material);
        float depth = 0.0f;
        if (pass == RenderPass::Transparent) {
            const glm::vec3 offset = glm::vec3(item.model * glm::vec4(item.mesh->LocalBounds().Center(), 1.0f)) - eye;
            depth = glm::dot(offset, offset);
        }
        entries.push_back({pass, depth, i});
    }
    const auto key = [&](const ModelEntry& e) {
        const DrawItem& item = items[e.item];
        return std::tuple(e.pass, e.pass == RenderPass::Transparent ? -e.depth : 0.0f, item.material->Kind(),
                          reinterpret_cast<std::uintptr_t>(item.material), reinterpret_cast<std::uintptr_t>(item.mesh),
                          e.item);
    };
    std::sort(entries.begin(), entries.end(), [&](const ModelEntry& a, const ModelEntry& b) { return key(a) < key(b); });
    DrawList out;
    for (const ModelEntry& e : entries) {
        const DrawItem& item = items[e.item];
        DrawBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
        if (last && last->pass == e.pass && last->mesh == item.mesh && last->material == item.material)
            ++last->instanceCount;
        else
            out.batches.push_back({e.pass, item.mesh, item.material, static_cast<std::uint32_t>(out.instances.size()), 1});
        out.instances.push_back(item.model);
    }
    return out;
}

// Culled casting items inside the sun's box, by mesh, each run in item order; a batch
// names the material of its first item.
DrawList ModelCasters(const std::vector<DrawItem>& items, const glm::mat4& sun) {
    const Frustum box(sun);
    std::vector<std::uint32_t> chosen;
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.visible || !item.mesh || !item.material || !DrawList::CastsShadow(*item.material)) continue;
        if (box.Intersects(item.mesh->LocalBounds().Transformed(item.model))) chosen.push_back(i);
    }
    std::stable_sort(chosen.begin(), chosen.end(), [&](std::uint32_t a, std::uint32_t b) {
        return reinterpret_cast<std::uintptr_t>(items[a].mesh) < reinterpret_cast<std::uintptr_t>(items[b].mesh);
    });
    DrawList out;
    for (std::uint32_t i : chosen) {
        if (!out.batches.empty() && out.batches.back().mesh == items[i].mesh)
            ++out.batches.back().instanceCount;
        else
            out.batches.push_back({RenderPass::Opaque, items[i].mesh, items[i].material,
                                   static_cast<std::uint32_t>(out.instances.size()), 1});
        out.instances.push_back(items[i].model);
    }
    return out;
}

void ExpectSame(const DrawList& got, const DrawList& want) {
    ASSERT_EQ(got.batches.size(), want.batches.size());
    for (std::size_t b = 0; b < want.batches.size(); ++b) {
        SCOPED_TRACE("batch " + std::to_string(b));
        EXPECT_EQ(got.batches[b].pass, want.batches[b].pass);
        EXPECT_EQ(got.batches[b].mesh, want.batches[b].mesh);
        EXPECT_EQ(got.batches[b].material, want.batches[b].material);
        EXPECT_EQ(got.batches[b].firstInstance, want.batches[b].firstInstance);
        EXPECT_EQ(got.batches[b].instanceCount, want.batches[b].instanceCount);
    }
    ASSERT_EQ(got.instances.size(), want.instances.size());
    for (std::size_t i = 0; i < want.instances.size(); ++i) EXPECT_EQ(got.instances[i], want.instances[i]) << "instance " << i;
}

class DrawListTest : public RenderFixture {
protected:
    static void SetUpTestSuite() {
        RenderFixture::SetUpTestSuite();
        if (!renderer_) return;
        meshes_.push_back(Mesh::Create(Primitives::Box(), "box"));
        meshes_.push_back(Mesh::Create(Primitives::Sphere(0.5f), "sphere"));
        MeshData offCentre = Primitives::Box({1, 2, 1});
        for (glm::vec3& p : offCentre.positions) p.y += 3.0f;
        offCentre.RecomputeBounds();
        meshes_.push_back(Mesh::Create(offCentre, "raised box"));
    }
    static void TearDownTestSuite() {
        meshes_.clear();
        RenderFixture::TearDownTestSuite();
    }

    DrawListTest() {
        materials_.emplace_back(ShaderKind::Lit);
        materials_.emplace_back(ShaderKind::Lit, glm::vec4(1, 0, 0, 1));
        materials_.emplace_back(ShaderKind::Character);
        materials_.emplace_back(ShaderKind::Unlit);
        materials_.emplace_back(ShaderKind::Outline);
        materials_.emplace_back(ShaderKind::Outline).SetFloat("_Fade", 0.5f);  // fading: drawn blended
        materials_.emplace_back(ShaderKind::Sky);
        materials_.emplace_back(ShaderKind::Particles);
        materials_.emplace_back(ShaderKind::Lit, glm::vec4(1, 1, 1, 0.5f));
        materials_.emplace_back(ShaderKind::Unlit, glm::vec4(0, 1, 0, 0.25f));
    }

    // Items on a grid of spots around the origin, several on the same spot so that
    // transparent ones tie on depth; a few lack a mesh or a material.
    std::vector<DrawItem> RandomItems(std::uint32_t seed, int count) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> spot(-6, 6), pick(0, 1 << 20);
        std::vector<DrawItem> items;
        for (int i = 0; i < count; ++i) {
            DrawItem item;
            const int m = pick(random);
            item.mesh = m % 31 == 0 ? nullptr : meshes_[std::size_t(m) % meshes_.size()].get();
            item.material = m % 37 == 0 ? nullptr : &materials_[std::size_t(pick(random)) % materials_.size()];
            item.model = glm::translate(glm::mat4(1), glm::vec3(spot(random), spot(random) * 0.5f, spot(random) * 4.0f)) *
                         glm::rotate(glm::mat4(1), float(pick(random) % 360), glm::vec3(0, 1, 0));
            item.visible = pick(random) % 5 != 0;
            items.push_back(item);
        }
        return items;
    }

    static inline std::vector<std::shared_ptr<Mesh>> meshes_;
    std::deque<Material> materials_;
};

TEST_F(DrawListTest, OrdersAndBatchesAsTheRulesSay) {
    const glm::vec3 eye(0.5f, 2.0f, -30.0f);
    DrawList list;  // reused across frames, as the renderer does
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<DrawItem> items = RandomItems(seed, seed == 4 ? 3 : 600);
        list.Build(items, eye);
        ExpectSame(list, ModelOrder(items, eye));
    }
    list.Build({}, eye);
    EXPECT_TRUE(list.batches.empty());
    EXPECT_TRUE(list.instances.empty());

    // A street of many materials: hundreds of material and mesh pairs in one frame.
    for (int i = 0; i < 80; ++i)
        materials_.emplace_back(i % 2 ? ShaderKind::Lit : ShaderKind::Character, glm::vec4(1.0f, 1.0f, 1.0f, i % 4 ? 1.0f : 0.5f));
    const std::vector<DrawItem> crowded = RandomItems(7, 3000);
    list.Build(crowded, eye);
    EXPECT_GT(list.batches.size(), 150u);
    ExpectSame(list, ModelOrder(crowded, eye));
}

TEST_F(DrawListTest, TransparentItemsGoFarthestFirstAfterEverythingElse) {
    const glm::vec3 eye(0, 0, 0);
    std::vector<DrawItem> items;
    for (float z : {5.0f, 20.0f, 10.0f})
        items.push_back({meshes_[0].get(), &materials_[8], glm::translate(glm::mat4(1), {0, 0, z}), true});
    items.push_back({meshes_[0].get(), &materials_[0], glm::mat4(1), true});
    DrawList list;
    list.Build(items, eye);
    ASSERT_EQ(list.instances.size(), 4u);
    EXPECT_EQ(list.batches.front().pass, RenderPass::Opaque);
    EXPECT_EQ(list.instances[1][3].z, 20.0f);
    EXPECT_EQ(list.instances[2][3].z, 10.0f);
    EXPECT_EQ(list.instances[3][3].z, 5.0f);
}

TEST_F(DrawListTest, CastersAreTheCulledOpaqueItemsInTheSunsBox) {
    // A narrow view down the middle: most items are culled, some of them inside the sun's box.
    const Camera camera = Camera::LookAt({0, 2, -30}, {0, 0, 0}, 8.0f, 1.0f, 0.1f, 100.0f);
    const glm::mat4 sun = glm::ortho(-8.0f, 8.0f, -8.0f, 8.0f, -40.0f, 40.0f) *
                          glm::lookAt(glm::vec3(0), glm::vec3(0.3f, -1.0f, 0.2f), glm::vec3(0, 0, 1));
    DrawList casters;
    for (std::uint32_t seed : {5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<DrawItem> items = RandomItems(seed, 600);
        CullItems(items, camera.ViewProjection());
        casters.BuildShadowCasters(items, sun);
        const DrawList want = ModelCasters(items, sun);
        EXPECT_FALSE(want.batches.empty());
        ExpectSame(casters, want);
    }
}

}  // namespace
}  // namespace Engine::Testing
