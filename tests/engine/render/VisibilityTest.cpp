// Visibility without drawing: no RenderService, no graphics context, only the cameras'
// frusta against the renderers' bounds.
#include "SceneTestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/Visibility.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

// Keeps both hooks in call order, so a test can compare the whole history and notice a repeated or
// skipped event, which the final IsVisible() alone would not show.
class VisibilityRecorder : public Component {
public:
    std::vector<std::string> events;

protected:
    void OnBecameVisible() override { events.push_back("visible"); }
    void OnBecameInvisible() override { events.push_back("invisible"); }
};

class HeadlessVisibility : public ::testing::Test {
protected:
    // The service is added before any step, and every event in these tests comes out of
    // rig.Step(); moving a box or switching a camera off is noticed only at the next step.
    HeadlessVisibility() { rig.runtime.AddService<VisibilityService>(rig.runtime); }
    SceneRig rig;
};

TEST_F(HeadlessVisibility, EventsFollowTheCameraViewWithNothingDrawn) {
    rig.AddCamera();
    MeshRenderer& box = rig.AddBox({0, 0, 10}, nullptr);
    auto& recorder = box.GetSceneObject().AddComponent<VisibilityRecorder>();
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible"));
    EXPECT_TRUE(box.IsVisible());
    rig.Step(3);  // staying in view says nothing more
    EXPECT_THAT(recorder.events, ElementsAre("visible"));

    box.GetTransform().SetPosition({0, 0, -10});  // behind the camera
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible", "invisible"));
    EXPECT_FALSE(box.IsVisible());
    box.GetTransform().SetPosition({0, 0, 10});
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible", "invisible", "visible"));
    // A renderer that stops drawing leaves the view too, and comes back with it.
    box.SetEnabled(false);
    rig.Step();
    box.SetEnabled(true);
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible", "invisible", "visible", "invisible", "visible"));
}

// Objects whose classes have neither hook are left out once those classes are known (a
// component of each was told both), and come back when a component with a hook joins.
TEST_F(HeadlessVisibility, ObjectsWithoutHooksAreLeftOutUntilAHookJoins) {
    rig.AddCamera();
    MeshRenderer& box = rig.AddBox({0, 0, 10}, nullptr);
    rig.Step();
    box.GetTransform().SetPosition({0, 0, -10});  // out of view: its classes are known now
    rig.Step();
    box.GetTransform().SetPosition({0, 0, 10});
    rig.Step();
    auto& visibility = *rig.runtime.FindService<VisibilityService>();
    EXPECT_EQ(visibility.VisibleCount(), 0u) << "nothing hears about this box";

    auto& recorder = box.GetSceneObject().AddComponent<VisibilityRecorder>();
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible"));
    EXPECT_EQ(visibility.VisibleCount(), 1u);
    box.GetTransform().SetPosition({0, 0, -10});
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible", "invisible"));
}

TEST_F(HeadlessVisibility, AnyEnabledCameraCountsAndWithoutOneNothingIsInView) {
    CameraComponent& ahead = rig.AddCamera({0, 0, 0}, {0, 0, 0}, "Ahead");
    CameraComponent& behind = rig.AddCamera({0, 0, 0}, {0, 180, 0}, "Behind");
    // The first test shows that an unrotated camera looks along +z, so at z = -10 only the camera
    // turned by 180 degrees has this box in view.
    MeshRenderer& box = rig.AddBox({0, 0, -10}, nullptr);
    auto& recorder = box.GetSceneObject().AddComponent<VisibilityRecorder>();
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible"));
    ahead.SetEnabled(false);  // it never saw the box
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible"));
    // The whole object is deactivated here, where the other camera had only its component
    // disabled; both must count as switched off. With no camera left, the box has to get its
    // invisible event rather than keep the last state.
    behind.GetSceneObject().SetActive(false);
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible", "invisible"));
}

// Bounds come from the mesh description, so a large thin part is seen by its edge: a long
// road whose centre lies behind the camera still shows.
TEST_F(HeadlessVisibility, ALongFlatPartIsSeenByItsFarEnd) {
    rig.AddCamera({0, 1, 0}, {10, 0, 0});
    MeshRenderer& road = rig.AddBox({0, 0, -30}, nullptr, "Road");
    // 80 long and centred at z = -30, the road runs from z = -70 to z = 10, so its last 10 units
    // lie ahead of the camera. A test of the centre alone would miss it.
    road.mesh = MeshPart{.shape = PrimitiveShape::Plane, .size = {6, 1, 80}};
    auto& recorder = road.GetSceneObject().AddComponent<VisibilityRecorder>();
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible"));
    road.mesh.size = {6, 1, 20};  // now it ends at z = -20, wholly behind
    // The size was written straight into the mesh field, so the renderer is told about it before
    // the next step works with its bounds.
    road.MeshChanged();
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible", "invisible"));
}

// A renderer's world box is kept while nothing moves it; a parent moving moves it too.
TEST_F(HeadlessVisibility, APropFollowsItsParentOutOfViewAndBack) {
    rig.AddCamera();
    SceneObject& cart = rig.scene->CreateObject("Cart");
    cart.GetTransform().SetPosition({0, 0, 10});
    MeshRenderer& crate = rig.AddBox({0, 0, 16}, nullptr, "Crate");  // 6 ahead of the cart
    crate.GetTransform().SetParent(&cart.GetTransform());
    auto& recorder = crate.GetSceneObject().AddComponent<VisibilityRecorder>();
    rig.Step(2);
    EXPECT_THAT(recorder.events, ElementsAre("visible"));
    cart.GetTransform().SetPosition({0, 0, -10});
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible", "invisible"));
    cart.GetTransform().SetPosition({0, 0, -1});
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible", "invisible", "visible"));
    cart.GetTransform().SetEulerAngles({0, 180, 0});  // turned round on the spot: the crate is behind
    rig.Step();
    EXPECT_THAT(recorder.events, ElementsAre("visible", "invisible", "visible", "invisible"));
}

// Throws out of the hook, as faulty game code might, while the service is still telling others.
class ThrowingOnVisible : public Component {
protected:
    void OnBecameVisible() override { throw std::runtime_error("boom"); }
};

class DestroyingOnVisible : public Component {
public:
    // Get() is tested before use, so an unset victim makes the hook do nothing.
    Ref<SceneObject> victim;

protected:
    void OnBecameVisible() override {
        if (SceneObject* object = victim.Get()) DestroyImmediate(*object);
    }
};

TEST_F(HeadlessVisibility, AHookThatThrowsOrDestroysAnotherViewerLeavesTheRestServed) {
    rig.AddCamera();
    MeshRenderer& first = rig.AddBox({0, 0, 10}, nullptr, "First");
    MeshRenderer& second = rig.AddBox({1, 0, 10}, nullptr, "Second");
    MeshRenderer& third = rig.AddBox({-1, 0, 10}, nullptr, "Third");
    // The first box carries the thrower, then the recorder, then the destroyer. The recorder shows
    // that the exception does not cut off its siblings, and the third box shows that removing the
    // second in the middle of the round does not end the round.
    first.GetSceneObject().AddComponent<ThrowingOnVisible>();
    auto& recorder = first.GetSceneObject().AddComponent<VisibilityRecorder>();
    first.GetSceneObject().AddComponent<DestroyingOnVisible>().victim = &second.GetSceneObject();
    auto& survivor = third.GetSceneObject().AddComponent<VisibilityRecorder>();
    LogCapture log;
    rig.Step();
    // The exception ends up as one logged error and does not leave Step.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(recorder.events, ElementsAre("visible"));
    EXPECT_THAT(survivor.events, ElementsAre("visible"));
    rig.Step();
    // Three boxes came into view and one was destroyed, so the count must fall to 2, with no entry
    // left for the dead one.
    EXPECT_EQ(rig.runtime.GetService<VisibilityService>().VisibleCount(), 2u);
}

TEST(PartsBounds, EachShapeAsItIsBuilt) {
    struct Case {
        MeshPart part;
        glm::vec3 min, max;
    };
    // Sizes are full extents around the origin, so a box of 2, 4, 6 reaches 1, 2, 3 each way. A
    // plane ignores size.y and a quad ignores size.z. In the last case scale comes first: 4, 1, 1
    // becomes 4, 2, 1, the turn makes that 2, 4, 1, and the position lifts y to 3..7. Scaling
    // after the turn would give y 1..9 instead.
    const Case cases[] = {
        {MeshPart{.shape = PrimitiveShape::Box, .size = {2, 4, 6}}, {-1, -2, -3}, {1, 2, 3}},
        {MeshPart{.shape = PrimitiveShape::Sphere, .radius = 2}, {-2, -2, -2}, {2, 2, 2}},
        // A capsule shorter than its width is a sphere.
        {MeshPart{.shape = PrimitiveShape::Capsule, .radius = 1, .height = 1}, {-1, -1, -1}, {1, 1, 1}},
        {MeshPart{.shape = PrimitiveShape::Cylinder, .radius = 1, .height = 4}, {-1, -2, -1}, {1, 2, 1}},
        {MeshPart{.shape = PrimitiveShape::Plane, .size = {6, 9, 80}}, {-3, 0, -40}, {3, 0, 40}},
        {MeshPart{.shape = PrimitiveShape::Quad, .size = {2, 1, 9}}, {-1, -0.5f, 0}, {1, 0.5f, 0}},
        // Placed, scaled and turned a quarter about z: the long side stands up.
        {MeshPart{.shape = PrimitiveShape::Box, .size = {4, 1, 1}, .position = {0, 5, 0},
                  .rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), .scale = {1, 2, 1}},
         {-1, 3, -0.5f}, {1, 7, 0.5f}},
    };
    for (const Case& c : cases) {
        const Bounds b = PartsBounds({&c.part, 1});
        for (int axis = 0; axis < 3; ++axis) {
            // A tolerance is needed because the quarter turn goes through floating-point rotation,
            // which need not land exactly on whole numbers.
            EXPECT_NEAR(b.min[axis], c.min[axis], 1e-4f) << int(c.part.shape) << " axis " << axis;
            EXPECT_NEAR(b.max[axis], c.max[axis], 1e-4f) << int(c.part.shape) << " axis " << axis;
        }
    }
    // No parts enclose nothing, so the result must report itself as empty.
    EXPECT_TRUE(PartsBounds({}).IsEmpty());
}

}  // namespace
}  // namespace Engine::Testing
