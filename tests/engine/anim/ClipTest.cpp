// Animation clips: track sampling, clip events and a clip playing on a scene's hierarchy.
#include <cmath>

#include "tests/engine/anim/AnimFixture.h"

using namespace Engine;
using AnimTest::AnimFixture;

namespace {

// With the quaternion flag a key's four numbers are x, y, z, w; without it a rotation key holds
// Euler angles in degrees in its first three.
ClipTrack Track(TrackProperty property, TrackInterpolation interpolation, std::vector<ClipKey> keys, bool quaternion = false) {
    ClipTrack track;
    track.property = property;
    track.interpolation = interpolation;
    track.quaternionKeys = quaternion;
    track.keys = std::move(keys);
    return track;
}

TEST(ClipTrackSampling, VectorKeysInterpolateLinearlyOrStepAndHoldAtTheEnds) {
    const ClipTrack linear = Track(TrackProperty::Position, TrackInterpolation::Linear,
                                   {{0.5f, {0, 0, 0, 0}}, {1.5f, {2, -4, 10, 0}}, {2.0f, {2, -4, 10, 0}}});
    const ClipTrack step = Track(TrackProperty::Position, TrackInterpolation::Step,
                                 {{0.5f, {0, 0, 0, 0}}, {1.5f, {2, -4, 10, 0}}});
    struct Case {
        const ClipTrack* track;
        float time;
        glm::vec3 expected;
    };
    // Times before the first key give the first value and times after the last key the last.
    // Between 0.5 and 1.5 linear keys mix by distance: 1.25 is three quarters of the way, so (2,
    // -4, 10) becomes (1.5, -3, 7.5). A step track keeps the old value up to 1.49 and changes
    // exactly on the key.
    const Case cases[] = {
        {&linear, 0.0f, {0, 0, 0}},   {&linear, 0.5f, {0, 0, 0}},  {&linear, 1.0f, {1, -2, 5}},
        {&linear, 1.25f, {1.5f, -3, 7.5f}}, {&linear, 9.0f, {2, -4, 10}},
        {&step, 1.0f, {0, 0, 0}},     {&step, 1.49f, {0, 0, 0}},   {&step, 1.5f, {2, -4, 10}},
    };
    for (const auto& c : cases) {
        const glm::vec3 v = c.track->SampleVector(c.time);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << "t=" << c.time;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << "t=" << c.time;
        EXPECT_NEAR(v.z, c.expected.z, 1e-5f) << "t=" << c.time;
    }
}

TEST(ClipTrackSampling, EulerKeysTurnThroughTheAnglesAndQuaternionKeysTakeTheShortWay) {
    // 0 and 360 degrees are the same orientation, so turning these keys into quaternions before
    // interpolating would lose the whole turn. The angles have to be interpolated first, giving
    // 180 at the halfway point.
    const ClipTrack euler = Track(TrackProperty::Rotation, TrackInterpolation::Linear, {{0, {0, 0, 0, 0}}, {1, {0, 360, 0, 0}}});
    // Halfway through a full turn the object faces backwards, not forwards.
    const glm::vec3 halfway = euler.SampleRotation(0.5f) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(halfway.z, -1, 1e-4f);

    const glm::quat quarter = Transform::EulerToQuat({0, 90, 0});
    // The quaternion is written out field by field to put w last, as the keys expect.
    const ClipTrack quats = Track(TrackProperty::Rotation, TrackInterpolation::Linear,
                                  {{0, {0, 0, 0, 1}}, {1, {quarter.x, quarter.y, quarter.z, quarter.w}}}, true);
    const glm::vec3 eighth = Transform::QuatToEuler(quats.SampleRotation(0.5f));
    EXPECT_NEAR(eighth.y, 45, 1e-3f);
}

// One stretch of playback, in seconds since the clip started. The times are not wrapped, so with a
// clip of length 1 a looping stretch can run from 0.4 to 2.6.
struct EventCase {
    const char* what;
    bool loop;
    double from, to;
    bool includeFrom;
    std::vector<double> expected;  // pass times
};

TEST(ClipEvents, FireOncePerPassThroughTheirTime) {
    AnimationClip clip;
    clip.length = 1;
    clip.events = {{0.0f, "Start"}, {0.5f, "Middle"}};
    // A stretch leaves out its start and includes its end, so adjoining steps never fire the same
    // event twice. The first step has to include its start, or an event at 0 would be lost. When
    // looping, each event repeats at its time plus whole lengths: the one at 0 fires again at 1.0
    // and 2.0. Playing backwards lists them in falling order.
    const EventCase cases[] = {
        {"a start includes time 0", false, 0, 0.1, true, {0}},
        {"later stretches exclude where they start", false, 0.5, 0.7, false, {}},
        {"a stretch ending on the event fires it", false, 0.3, 0.5, false, {0.5}},
        {"a big step jumps over it and still fires it", false, 0.1, 0.9, false, {0.5}},
        {"a clip that does not loop fires nothing past its end", false, 0.9, 3.0, false, {}},
        {"every pass of a loop", true, 0.4, 2.6, false, {0.5, 1.0, 1.5, 2.0, 2.5}},
        {"the wrap of a loop fires the event at 0", true, 0.9, 1.1, false, {1.0}},
        {"backwards", true, 1.2, 0.4, false, {1.0, 0.5}},
    };
    for (const auto& c : cases) {
        std::vector<FiredEvent> fired;
        clip.CollectEvents(c.from, c.to, c.includeFrom, c.loop, fired);
        std::vector<double> at;
        for (const auto& f : fired) at.push_back(f.at);
        // Pointwise compares length and order as well as values, so an extra event or a swapped
        // pair fails too.
        EXPECT_THAT(at, ::testing::Pointwise(::testing::DoubleNear(1e-9), c.expected)) << c.what;
    }
}

// The last key is at 0.8 and the last event at 1.25, so the later one decides. An explicit length
// takes precedence.
TEST(ClipEvents, ALengthOfZeroMeansUpToTheLastKeyOrEvent) {
    AnimationClip clip;
    clip.tracks.push_back(Track(TrackProperty::Scale, TrackInterpolation::Linear, {{0, {1, 1, 1, 0}}, {0.8f, {2, 2, 2, 0}}}));
    clip.events = {{1.25f, "Late"}};
    EXPECT_FLOAT_EQ(clip.Length(), 1.25f);
    clip.length = 2;
    EXPECT_FLOAT_EQ(clip.Length(), 2);
}

using ClipInScene = AnimFixture;

// The controller's single state starts by itself, and the first step already advances it to 0.1.
// Ten steps reach x = 10, and two more check that a clip without looping holds its last key.
TEST_F(ClipInScene, AClipMovesANestedChildAlongItsKeysAndLeavesOthersAlone) {
    auto clip = MoveX("Reach", "Arm/Hand", {{0, 0}, {1, 10}});
    AnimatorController controller;
    controller.AddState({"Reach", clip.get(), 1, StateLoop::Clip});
    arm.GetTransform().SetLocalPosition({0, 3, 0});
    hand.GetTransform().SetLocalPosition({0, 1, 0});
    hand.GetTransform().SetLocalScale(glm::vec3(2));
    auto& animator = body.AddComponent<Animator>();
    animator.controller = &controller;

    std::vector<float> xs;
    for (int i = 0; i < 12; ++i) {
        runtime.Step(0.1f);
        xs.push_back(HandX());
    }
    EXPECT_THAT(xs, ::testing::Pointwise(::testing::FloatNear(1e-4f),
                                         std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}));
    EXPECT_EQ(hand.GetTransform().LocalScale(), glm::vec3(2)) << "properties the clip does not key keep their value";
    EXPECT_EQ(arm.GetTransform().LocalPosition(), glm::vec3(0, 3, 0));
    EXPECT_GE(animator.NormalizedTime(), 1.0);
}

}  // namespace
