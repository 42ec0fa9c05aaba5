// Mesh geometry on the CPU: primitives, the mesh builder, mesh data checks and far builds.
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshDescription.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <string>

namespace Engine {
namespace {

struct PrimitiveCase {
    std::string name;
    // Holds the maker instead of the mesh, so the geometry is built inside the test that checks
    // it.
    std::function<MeshData()> make;
    std::size_t vertices;
    std::size_t triangles;
    glm::vec3 min, max;
};

// Eight segments give nine columns, the seam being stored twice so that it can carry two different
// uvs: the sphere with 4 rings has 9 * 5 = 45 vertices and 8 * 4 * 2 = 64 triangles. A cylinder
// adds 10 vertices and 8 triangles for each cap. The box has 4 vertices per face, since faces
// meeting at a corner need different normals.
std::vector<PrimitiveCase> Cases() {
    return {
        {"box", [] { return Primitives::Box({2, 4, 6}); }, 24, 12, {-1, -2, -3}, {1, 2, 3}},
        {"sphere", [] { return Primitives::Sphere(1.0f, 8, 4); }, 9 * 5, 8 * 4 * 2, {-1, -1, -1}, {1, 1, 1}},
        // Two hemispheres of 2 rings each plus the straight band: 6 rings of vertices.
        {"capsule", [] { return Primitives::Capsule(0.5f, 3.0f, 8, 4); }, 9 * 6, 8 * 5 * 2, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"cylinder", [] { return Primitives::Cylinder(1.0f, 2.0f, 8); }, 9 * 2 + 2 * 10, 8 * 2 + 2 * 8, {-1, -1, -1}, {1, 1, 1}},
        {"cone", [] { return Primitives::Cone(1.0f, 2.0f, 8); }, 9 * 2 + 10, 8 * 2 + 8, {-1, -1, -1}, {1, 1, 1}},
        {"plane", [] { return Primitives::Plane({4, 2}); }, 4, 2, {-2, 0, -1}, {2, 0, 1}},
        {"quad", [] { return Primitives::Quad({4, 2}); }, 4, 2, {-2, -1, 0}, {2, 1, 0}},
        // Per face a 6 x 6 grid: two bevels of two steps (three lines each) on both axes.
        {"rounded_box", [] { return Primitives::RoundedBox({2, 4, 6}, 0.5f, 2); }, 6 * 36, 6 * 50, {-1, -2, -3}, {1, 2, 3}},
    };
}

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, CountsBoundsAndAttributes) {
    const auto& c = GetParam();
    const MeshData mesh = c.make();
    EXPECT_EQ(mesh.VertexCount(), c.vertices);
    EXPECT_EQ(mesh.TriangleCount(), c.triangles);
    EXPECT_EQ(mesh.Validate(), "");
    // Round shapes only touch their extremes along the axes they sample, so allow a little.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh.bounds.min[axis], c.min[axis], 0.08f) << "axis " << axis;
        EXPECT_NEAR(mesh.bounds.max[axis], c.max[axis], 0.08f) << "axis " << axis;
    }
    for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
        ASSERT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f) << "vertex " << i;
        ASSERT_GE(mesh.uvs[i].x, 0.0f);
        ASSERT_LE(mesh.uvs[i].x, 1.0f);
        ASSERT_GE(mesh.uvs[i].y, 0.0f);
        ASSERT_LE(mesh.uvs[i].y, 1.0f);
        ASSERT_EQ(mesh.colors[i], glm::vec4(1.0f));
    }
}

// Back-face culling and the outline's inverted hull both rely on counter-clockwise
// triangles whose face normal agrees with the vertex normals.
TEST_P(PrimitiveTest, TrianglesFaceAlongTheirNormals) {
    const MeshData mesh = GetParam().make();
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const auto a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // Two corners coincide there, so the cross product is near zero and has no usable
        // direction.
        if (glm::length(face) < 1e-8f) continue;  // a sliver at a pole
        // The sum is left unnormalised, as only the sign of the dot product counts.
        const glm::vec3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        ASSERT_GT(glm::dot(face, normal), 0.0f) << "triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(PrimitiveTest, SphereVerticesLieOnTheRadius) {
    const MeshData mesh = Primitives::Sphere(2.0f, 12, 6);
    for (const auto& p : mesh.positions) ASSERT_NEAR(glm::length(p), 2.0f, 1e-4f);
}

// Every vertex sits the rounding radius from the box shrunk by it, its normal pointing
// straight away from that box: no facets at the edges, flat faces in between.
TEST(PrimitiveTest, RoundedBoxSurfaceIsTheRadiusOutFromTheInnerBox) {
    // Half the box size less the radius: (0.7, 0.2, 1.7).
    const glm::vec3 inner(1.0f - 0.3f, 0.5f - 0.3f, 2.0f - 0.3f);
    const MeshData mesh = Primitives::RoundedBox({2, 1, 4}, 0.3f, 3);
    for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
        const glm::vec3 p = mesh.positions[i];
        // Clamping gives the nearest point of the inner box. A vertex at (1, 0.2, 1.7) clamps to
        // (0.7, 0.2, 1.7), leaving the offset (0.3, 0, 0), as long as the radius and along the
        // normal (1, 0, 0).
        const glm::vec3 offset = p - glm::clamp(p, -inner, inner);
        ASSERT_NEAR(glm::length(offset), 0.3f, 1e-4f) << "vertex " << i;
        ASSERT_NEAR(glm::length(mesh.normals[i] * 0.3f - offset), 0.0f, 1e-4f) << "vertex " << i;
    }
    // A radius past half the thinnest side is held just under it.
    EXPECT_NEAR(Primitives::RoundedBox({2, 1, 4}, 5.0f).bounds.max.y, 0.5f, 1e-4f);
}

TEST(PrimitiveTest, CapsuleShorterThanItsDiameterBecomesASphere) {
    // The height includes the caps, so 0.2 cannot hold two caps of radius 0.5; the radius wins and
    // the shape is 1 tall.
    const MeshData mesh = Primitives::Capsule(0.5f, 0.2f, 8, 4);
    EXPECT_NEAR(mesh.bounds.max.y, 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.bounds.min.y, -0.5f, 1e-5f);
}

TEST(PrimitiveTest, TooFewSegmentsAreRaisedToTheMinimum) {
    EXPECT_EQ(Primitives::Cylinder(1, 1, 0).Validate(), "");
    // One segment and one ring are raised to 3 and 2, which gives 12 triangles.
    EXPECT_EQ(Primitives::Sphere(1, 1, 1).TriangleCount(), 3u * 2u * 2u);
}

TEST(MeshBuilderTest, MergesPartsWithTheirTransformsAndColours) {
    const glm::vec4 wall(0.9f, 0.8f, 0.6f, 1), roof(0.7f, 0.1f, 0.1f, 1);
    const glm::mat4 roofAt = glm::translate(glm::mat4(1), {0, 1.5f, 0}) * glm::scale(glm::mat4(1), {1, 2, 1});
    MeshBuilder builder;
    // Parts are appended in call order, which is why the first colour below is the wall's and the
    // last the roof's.
    builder.Add(Primitives::Box({2, 2, 2}), glm::mat4(1), wall).Add(Primitives::Cone(1, 1, 8), roofAt, roof);
    // Build is called on an rvalue, so the builder is given up here; tests that only look at the
    // mesh use Data instead.
    const MeshData house = std::move(builder).Build();

    const MeshData box = Primitives::Box({2, 2, 2}), cone = Primitives::Cone(1, 1, 8);
    EXPECT_EQ(house.VertexCount(), box.VertexCount() + cone.VertexCount());
    EXPECT_EQ(house.TriangleCount(), box.TriangleCount() + cone.TriangleCount());
    EXPECT_EQ(house.Validate(), "");
    EXPECT_EQ(house.colors.front(), wall);
    EXPECT_EQ(house.colors.back(), roof);
    // The cone is 1 tall, stretched to 2 and centred at 1.5: its tip reaches 2.5.
    EXPECT_NEAR(house.bounds.max.y, 2.5f, 1e-5f);
    EXPECT_NEAR(house.bounds.min.y, -1.0f, 1e-5f);
    for (const auto& n : house.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST(MeshBuilderTest, NonUniformScaleKeepsNormalsPerpendicularToFaces) {
    // A sheared-looking normal is what plain model-matrix transforms would produce.
    const MeshData sphere = Primitives::Sphere(1, 8, 4);
    MeshBuilder builder;
    // Normals need the inverse transpose of the matrix. Under a stretch of 4 along x, a slope with
    // normal (1, 1, 0) gets (0.25, 1, 0) before normalising; the plain matrix would give (4, 1, 0)
    // and tilt it the wrong way.
    builder.Add(sphere, glm::scale(glm::mat4(1), {4, 1, 1}));
    const MeshData& squashed = builder.Data();
    for (std::size_t t = 0; t < squashed.indices.size(); t += 3) {
        const auto a = squashed.indices[t], b = squashed.indices[t + 1], c = squashed.indices[t + 2];
        const glm::vec3 face = glm::cross(squashed.positions[b] - squashed.positions[a],
                                          squashed.positions[c] - squashed.positions[a]);
        if (glm::length(face) < 1e-6f) continue;
        ASSERT_GT(glm::dot(face, squashed.normals[a] + squashed.normals[b] + squashed.normals[c]), 0.0f);
    }
}

TEST(MeshBuilderTest, MirroredPartKeepsItsFrontFacesOutside) {
    MeshBuilder builder;
    // Mirroring one axis reverses the turning direction of each triangle, so the builder must swap
    // the winding for the faces to agree with their normals.
    builder.Add(Primitives::Box(), glm::scale(glm::mat4(1), {-1, 1, 1}));
    const MeshData& mesh = builder.Data();
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const auto a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const glm::vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        // One corner's normal is enough, as the corners of a flat box face share it.
        ASSERT_GT(glm::dot(face, mesh.normals[a]), 0.0f) << "triangle " << t / 3;
    }
}

TEST(MeshDataTest, ValidateNamesTheProblem) {
    MeshData empty;
    EXPECT_EQ(empty.Validate(), "the mesh has no vertices");

    MeshData outOfRange = Primitives::Quad();
    // A quad has four vertices, so valid indices run from 0 to 3.
    outOfRange.indices[2] = 9;
    EXPECT_EQ(outOfRange.Validate(), "the mesh's index 9 is out of range");

    MeshData ragged = Primitives::Quad();
    ragged.indices.pop_back();
    EXPECT_EQ(ragged.Validate(), "the mesh's index count 5 is not a positive multiple of 3");

    MeshData noColours = Primitives::Quad();
    // Normals, uvs and colours must each have one entry per position.
    noColours.colors.clear();
    EXPECT_EQ(noColours.Validate(), "the mesh's normal, uv or colour count differs from its 4 positions");
}

// The far build stands in for the full one past the detail distance and casts every
// shadow, so it must be cheaper and must not reach outside the full shape: a surface
// lying inside its own shadow caster would darken itself.
TEST(MeshDetailTest, FarBuildsAreCheaperAndStayInsideTheFullShape) {
    struct Case {
        const char* name;
        MeshPart part;
        bool cheaper;
    };
    const Case cases[] = {
        {"rounded box", {.shape = PrimitiveShape::RoundedBox, .size = {2, 1, 4}, .radius = 0.3f}, true},
        {"sphere", {.shape = PrimitiveShape::Sphere, .radius = 1.5f}, true},
        {"capsule", {.shape = PrimitiveShape::Capsule, .radius = 0.4f, .height = 2.0f}, true},
        {"cylinder", {.shape = PrimitiveShape::Cylinder, .radius = 0.5f, .height = 3.0f, .segments = 32}, true},
        {"cone", {.shape = PrimitiveShape::Cone, .radius = 1.0f, .height = 2.0f}, true},
        {"box", {.shape = PrimitiveShape::Box, .size = {2, 1, 4}}, false},
        {"coarse sphere", {.shape = PrimitiveShape::Sphere, .radius = 1.0f, .segments = 8}, false},
    };
    for (const Case& c : cases) {
        const MeshData full = BuildPrimitive(c.part);
        const MeshData far = BuildPrimitive(c.part, MeshDetail::Far);
        EXPECT_EQ(far.Validate(), "") << c.name;
        if (c.cheaper)
            EXPECT_LE(far.TriangleCount() * 2, full.TriangleCount()) << c.name;
        else
            EXPECT_EQ(far.TriangleCount(), full.TriangleCount()) << c.name;
        for (const glm::vec3& p : far.positions)
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_GE(p[axis], full.bounds.min[axis] - 1e-4f) << c.name;
                ASSERT_LE(p[axis], full.bounds.max[axis] + 1e-4f) << c.name;
            }
    }
    // Round shapes keep their curved surfaces: every far vertex lies on the full surface.
    for (const glm::vec3& p : BuildPrimitive(cases[1].part, MeshDetail::Far).positions)
        ASSERT_NEAR(glm::length(p), 1.5f, 1e-4f);
    const glm::vec3 inner(1.0f - 0.3f, 0.5f - 0.3f, 2.0f - 0.3f);
    for (const glm::vec3& p : BuildPrimitive(cases[0].part, MeshDetail::Far).positions)
        ASSERT_NEAR(glm::length(p - glm::clamp(p, -inner, inner)), 0.3f, 1e-4f);
}

}  // namespace
}  // namespace Engine
