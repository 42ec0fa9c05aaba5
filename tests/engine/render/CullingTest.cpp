/*
 * Checks that a view frustum keeps boxes that may be seen and drops those that cannot, and that
 * bounds stay correct when a matrix moves, scales or turns them. One camera serves the frustum
 * cases, so every box in the table is judged against the same view.
 */
#include "engine/render/Camera.h"
#include "engine/render/Culling.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {
namespace {

// Camera at z = 10 looking down -z, 60 degrees tall, square, near 0.1, far 100.
Frustum TestFrustum() { return Frustum(Camera::LookAt({0, 0, 10}, {0, 0, 0}, 60.0f, 1.0f, 0.1f, 100.0f).ViewProjection()); }

struct CullCase {
    const char* name;
    glm::vec3 center;
    glm::vec3 size;
    bool visible;
};

class FrustumTest : public ::testing::TestWithParam<CullCase> {};

TEST_P(FrustumTest, KeepsWhatShowsAndDropsWhatCannot) {
    const auto& c = GetParam();
    EXPECT_EQ(TestFrustum().Intersects(Bounds::FromCenterSize(c.center, c.size)), c.visible);
}

// The far plane lies at z = -90, 100 in front of the camera. The enclosing box has all its corners
// outside the view: at z = -15 the view reaches 14.4 sideways while the corners lie 25 out, so a
// test of corners alone would drop it.
INSTANTIATE_TEST_SUITE_P(
    Boxes, FrustumTest,
    ::testing::Values(CullCase{"in_front", {0, 0, 0}, {1, 1, 1}, true},
                      CullCase{"behind_the_camera", {0, 0, 12}, {1, 1, 1}, false},
                      CullCase{"beyond_the_far_plane", {0, 0, -95}, {1, 1, 1}, false},
                      CullCase{"straddling_the_far_plane", {0, 0, -90}, {2, 2, 2}, true},
                      CullCase{"far_to_the_left", {-20, 0, 0}, {1, 1, 1}, false},
                      CullCase{"above", {0, 20, 0}, {1, 1, 1}, false},
                      // Half of a 60 degree view at distance 10 reaches 5.77.
                      CullCase{"poking_in_from_the_right", {6.0f, 0, 0}, {1, 1, 1}, true},
                      CullCase{"enclosing_the_camera", {0, 0, 10}, {50, 50, 50}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrustumTest, EmptyBoundsAreNeverVisible) { EXPECT_FALSE(TestFrustum().Intersects(Bounds{})); }

TEST(BoundsTest, TransformedMovesScalesAndContainsRotatedCorners) {
    const Bounds unit = Bounds::FromCenterSize({0, 0, 0}, {2, 2, 2});
    // The scale applies first: x goes from -1..1 to -2..2 and then to 3..7. The other order would
    // give 8..12.
    const Bounds moved = unit.Transformed(glm::translate(glm::mat4(1), {5, 0, 0}) * glm::scale(glm::mat4(1), {2, 1, 1}));
    EXPECT_EQ(moved.min, glm::vec3(3, -1, -1));
    EXPECT_EQ(moved.max, glm::vec3(7, 1, 1));

    const glm::mat4 turn = glm::rotate(glm::mat4(1), glm::radians(45.0f), {0, 1, 0});
    const Bounds turned = unit.Transformed(turn);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) {
            const glm::vec3 corner = glm::vec3(turn * glm::vec4(x, 1, z, 1));
            // Half the diagonal of the 2 x 2 section is 1.4142, so this also limits how far the
            // new box may reach past the turned corners.
            EXPECT_LE(turned.max.x, 1.4143f);
            EXPECT_GE(turned.max.x + 1e-5f, corner.x);
            EXPECT_LE(turned.min.z - 1e-5f, corner.z);
        }
}

}  // namespace
}  // namespace Engine
