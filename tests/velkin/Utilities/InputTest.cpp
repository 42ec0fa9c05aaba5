// Input sugar: DInput's pointer and keys, DSwipes' swipes, and DHaptic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Haptics.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Utilities/DHaptic.h"
#include "velkin/Utilities/DInput.h"
#include "velkin/Utilities/DSwipes.h"

namespace VelkinTest {
namespace {

using Engine::InputEvent;
using Engine::Key;
using Velkin::Utilities::DInput;
using Velkin::Utilities::DSwipes;

class InputTest : public Fixture {
protected:
    void KeyDown(long frame, Key key) { Input().Queue(frame, {InputEvent::Type::KeyDown, key}); }
    void KeyUp(long frame, Key key) { Input().Queue(frame, {InputEvent::Type::KeyUp, key}); }
    void Pointer(long frame, InputEvent::Type type, glm::vec2 at) { Input().Queue(frame, {type, Key::Unknown, at}); }
};

TEST_F(InputTest, ThePointerIsPressedPressingAndReleasedOnTheRightFrames) {
    Pointer(2, InputEvent::Type::PointerDown, {10, 20});
    Pointer(3, InputEvent::Type::PointerMove, {30, 40});
    Pointer(5, InputEvent::Type::PointerUp, {30, 40});
    struct Expect {
        bool pressed, pressing, released;
    };
    const std::vector<Expect> frames = {
        {false, false, false}, {true, true, false}, {false, true, false}, {false, true, false}, {false, false, true},
        {false, false, false}};
    // Entry i describes frame i + 1, since no frame has run yet: the press on frame 2 is entry 1
    // and the release on frame 5 is entry 4. Frame 4 has no event and still counts as pressing.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        Frames(1);
        EXPECT_EQ(DInput::IsMousePressed(), frames[i].pressed);
        EXPECT_EQ(DInput::IsMousePressing(), frames[i].pressing);
        EXPECT_EQ(DInput::IsMouseReleased(), frames[i].released);
    }
    // The last reported position stays after the release, with z at 0.
    EXPECT_EQ(DInput::MousePosition(), glm::vec3(30, 40, 0));
    EXPECT_FALSE(DInput::IsMouseOverGameObject()) << "no interface installed";
}

TEST_F(InputTest, EachDirectionIsEitherOfItsTwoKeys) {
    struct Case {
        Key key;
        bool (*pressed)();
        bool (*pressing)();
        bool (*released)();
    };
    const std::vector<Case> cases = {
        {Key::Left, DInput::IsLeftPressed, DInput::IsLeftPressing, DInput::IsLeftReleased},
        {Key::A, DInput::IsLeftPressed, DInput::IsLeftPressing, DInput::IsLeftReleased},
        {Key::Right, DInput::IsRightPressed, DInput::IsRightPressing, DInput::IsRightReleased},
        {Key::D, DInput::IsRightPressed, DInput::IsRightPressing, DInput::IsRightReleased},
        {Key::Up, DInput::IsUpPressed, DInput::IsUpPressing, DInput::IsUpReleased},
        {Key::W, DInput::IsUpPressed, DInput::IsUpPressing, DInput::IsUpReleased},
        {Key::Down, DInput::IsDownPressed, DInput::IsDownPressing, DInput::IsDownReleased},
        {Key::S, DInput::IsDownPressed, DInput::IsDownPressing, DInput::IsDownReleased},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Engine::KeyName(c.key)));
        // The cases share one runtime, so frames are counted from the current one. The key goes
        // down on the first of the three frames, is merely held on the second and goes up on the
        // third.
        const long frame = runtime.GetTime().FrameCount();
        KeyDown(frame + 1, c.key);
        KeyUp(frame + 3, c.key);
        Frames(1);
        EXPECT_TRUE(c.pressed());
        EXPECT_TRUE(c.pressing());
        Frames(1);
        EXPECT_FALSE(c.pressed());
        EXPECT_TRUE(c.pressing());
        Frames(1);
        EXPECT_TRUE(c.released());
        EXPECT_FALSE(c.pressing());
    }
}

TEST_F(InputTest, ArrowKeyVectorsLetRightAndDownWinAndCallEveryHeldDirection) {
    struct Case {
        std::vector<Key> held;
        bool is3d;
        glm::vec3 expected;
        std::string calls;
    };
    const std::vector<Case> cases = {
        {{}, true, {0, 0, 0}, ""},
        {{Key::A, Key::D}, true, {1, 0, 0}, "LR"},
        {{Key::Left}, true, {-1, 0, 0}, "L"},
        {{Key::W}, true, {0, 0, 1}, "U"},
        {{Key::S}, true, {0, 0, -1}, "D"},
        {{Key::W, Key::S}, true, {0, 0, -1}, "UD"},
        {{Key::W, Key::S}, false, {0, -1, 0}, "UD"},
        {{Key::Up, Key::Right}, false, {1, 1, 0}, "RU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls + (c.is3d ? " 3d" : " 2d"));
        const long frame = runtime.GetTime().FrameCount();
        for (Key key : c.held) KeyDown(frame + 1, key);
        for (Key key : c.held) KeyUp(frame + 2, key);
        Frames(1);
        std::string calls;
        // Horizontal callbacks come before vertical ones, so Up and Right held together give "RU"
        // whatever their order in the list. Opposite keys both fire their callbacks, yet the
        // vector takes one side instead of cancelling out: A with D gives x = 1, not 0.
        const glm::vec3 v = DInput::GetDirectionVectorFromArrowKeys(
            {5, 5}, [&] { calls += "L"; }, [&] { calls += "R"; }, [&] { calls += "U"; }, [&] { calls += "D"; }, c.is3d);
        EXPECT_EQ(v, c.expected);
        EXPECT_EQ(calls, c.calls);
        // The first argument was {5, 5} above and is {0, 0} here; the same vector is expected, so
        // it does not enter the result.
        EXPECT_EQ(DInput::GetDirectionVectorFromArrowKeys({0, 0}, c.is3d), c.expected);
        // Lets the queued key releases take effect, so that the next case starts with nothing
        // held.
        Frames(1);
    }
}

TEST_F(InputTest, SwipeAnglesRunClockwiseFromUpAndSwipeDirectionsUseBands) {
    struct Case {
        glm::vec2 swipe;
        float angle;
        glm::vec2 band;
    };
    // The band vector points against the swipe: {1, 0} lies at 90 degrees and yields {-1, 0}.
    // Straight up is reported as 360, not 0. For {-1, 0.2} the angle is 270 plus the arctangent of
    // 0.2, about 11.31 degrees.
    const std::vector<Case> cases = {
        {{0, 1}, 360, {0, 0}},  // straight up falls in no band
        {{1, 0}, 90, {-1, 0}},
        {{0, -1}, 180, {0, 1}},
        {{-1, 0}, 270, {1, 0}},
        {{1, 1}, 45, {0, -1}},  // band edges overlap: the first band takes it
        {{-1, 0.2f}, 281.3099f, {1, 0}},
        {{-1, 1}, 315, {0, 0}},  // the last band ends at 314
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(DInput::GetAngleFromSwipe(c.swipe), c.angle, 1e-3f);
        EXPECT_EQ(DInput::GetDirectionVectorFromSwipe(c.swipe), c.band);
    }
    // At 90 degrees the table gives {-1, 0}; an offset of 90 turns that into {0, -1}, the result
    // that 45 degrees has without an offset.
    EXPECT_EQ(DInput::GetDirectionVectorFromSwipe({1, 0}, 90), glm::vec2(0, -1)) << "the offset turns the bands";
}

// Records the swipes published while it lives; the event is static, so it unsubscribes.
class SwipeRecorder {
public:
    SwipeRecorder() : id_(DSwipes::SubscribeSwipeHappened([this](const SwipeData& s) { swipes.push_back(s); })) {}
    ~SwipeRecorder() { DSwipes::UnsubscribeSwipeHappened(id_); }
    // The handler captures this and the destructor removes its id, so destroying a copy would
    // silence the original.
    SwipeRecorder(const SwipeRecorder&) = delete;
    SwipeRecorder& operator=(const SwipeRecorder&) = delete;
    // Declared before id_, so the list already exists when the handler that writes to it is
    // subscribed.
    std::vector<SwipeData> swipes;

private:
    DSwipes::HandlerId id_;
};

class SwipeTest : public InputTest {
protected:
    DSwipes& Swipes(bool onlyAfterRelease = false) {
        auto& swipes = scene->CreateObject("Swipes").AddComponent<DSwipes>();
        swipes.detectSwipeOnlyAfterRelease = onlyAfterRelease;
        return swipes;
    }
    // The finger goes down at `from` on the second frame from now, moves by `step` on each
    // of `moves` frames and lifts on the frame after.
    void Drag(glm::vec2 from, glm::vec2 step, int moves) {
        // With 8 moves the finger lands on now + 2, moves on now + 3 to now + 10 and lifts on now
        // + 11. The 12 frames run at the end therefore include one after the lift.
        const long now = runtime.GetTime().FrameCount();
        Input().Queue(now + 2, {InputEvent::Type::TouchDown, Key::Unknown, from});
        glm::vec2 at = from;
        for (int i = 0; i < moves; ++i) {
            at += step;
            Input().Queue(now + 3 + i, {InputEvent::Type::TouchMove, Key::Unknown, at});
        }
        Input().Queue(now + 3 + moves, {InputEvent::Type::TouchUp, Key::Unknown, at});
        Frames(moves + 4);
    }
};

TEST_F(SwipeTest, ALongDragIsOneSwipePerStretchBeyondTheMinimum) {
    Swipes();
    SwipeRecorder recorder;
    Drag({100, 100}, {4, 0}, 8);  // 32 pixels right, 4 at a time
    // The drag ends at 132, only 8 pixels past the second swipe at 124, so neither the last moves
    // nor the lift adds a third. In each record startPosition is the newer point and endPosition
    // the older one.
    ASSERT_EQ(recorder.swipes.size(), 2u);
    EXPECT_EQ(recorder.swipes[0].direction, SwipeDirection::Right);
    EXPECT_EQ(recorder.swipes[0].startPosition, glm::vec2(112, 100)) << "first beyond 10 pixels at +12";
    EXPECT_EQ(recorder.swipes[0].endPosition, glm::vec2(100, 100));
    EXPECT_EQ(recorder.swipes[1].startPosition, glm::vec2(124, 100)) << "measured afresh from the last swipe";
    EXPECT_EQ(recorder.swipes[1].endPosition, glm::vec2(112, 100));
}

TEST_F(SwipeTest, DirectionsThresholdAndTies) {
    struct Case {
        glm::vec2 move;
        int swipes;
        SwipeDirection direction;
    };
    // In the rows that expect no swipe the direction is only a filler; the loop does not compare
    // it.
    const std::vector<Case> cases = {
        {{20, 20}, 1, SwipeDirection::Right},  // a tie is horizontal
        {{-20, 20}, 1, SwipeDirection::Left},
        {{5, 30}, 1, SwipeDirection::Up},
        {{5, -30}, 1, SwipeDirection::Down},
        {{10, 0}, 0, SwipeDirection::Up},  // exactly the minimum is not a swipe
        {{0, -10}, 0, SwipeDirection::Up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x << ", " << c.move.y);
        // A new scene drops the detector of the previous case, which could otherwise take the same
        // touches and publish them to the static event a second time.
        scene = &runtime.Scenes().ReplaceWithEmpty("Test");
        Swipes(true);
        SwipeRecorder recorder;
        Drag({200, 200}, c.move, 1);
        ASSERT_EQ(recorder.swipes.size(), static_cast<std::size_t>(c.swipes));
        if (c.swipes) {
            EXPECT_EQ(recorder.swipes[0].direction, c.direction);
        }
    }
}

TEST_F(SwipeTest, OnlyAfterReleaseADragIsOneSwipeAtMostWhenTheFingerLifts) {
    Swipes(true);
    SwipeRecorder recorder;
    // Frame numbers are absolute here because no frame has run yet. The moves fall on frames 3 to
    // 10 and end at y = 60, which is 40 pixels from the start and well beyond the minimum, so only
    // the wait for the lift on frame 11 holds the swipe back.
    Input().Queue(2, {InputEvent::Type::TouchDown, Key::Unknown, {100, 100}});
    for (int i = 1; i <= 8; ++i) Input().Queue(2 + i, {InputEvent::Type::TouchMove, Key::Unknown, {100, 100 - 5.0f * i}});
    Frames(10);
    EXPECT_TRUE(recorder.swipes.empty()) << "nothing while the finger moves";
    Input().Queue(11, {InputEvent::Type::TouchUp, Key::Unknown, {100, 60}});
    Frames(1);
    ASSERT_EQ(recorder.swipes.size(), 1u);
    EXPECT_EQ(recorder.swipes[0].direction, SwipeDirection::Down);
    EXPECT_EQ(recorder.swipes[0].startPosition, glm::vec2(100, 60));
}

TEST_F(SwipeTest, WithoutSubscribersTheReferencePointStillMoves) {
    DSwipes& swipes = Swipes();
    // The event is shared by all detectors and tests, so a handler left over from elsewhere would
    // spoil the premise.
    ASSERT_EQ(DSwipes::SwipeHappenedCount(), 0u);
    Drag({0, 0}, {0, 15}, 1);
    // The 15 pixels exceed the minimum, so both points meet at the end of the drag although nobody
    // hears the swipe.
    EXPECT_EQ(swipes.fingerUpPosition, glm::vec2(0, 15));
    EXPECT_EQ(swipes.fingerDownPosition, glm::vec2(0, 15));
}

TEST_F(SwipeTest, AHandlerMayUnsubscribeWhileASwipeIsPublished) {
    Swipes();
    int calls = 0;
    DSwipes::HandlerId self = 0;
    // The id is known only once the subscription has returned, so self is captured by reference;
    // by the first swipe it holds the real value.
    self = DSwipes::SubscribeSwipeHappened([&](const SwipeData&) {
        ++calls;
        DSwipes::UnsubscribeSwipeHappened(self);
    });
    SwipeRecorder recorder;
    // Each move of 30 pixels is a swipe of its own, so the first handler is already gone when the
    // second is published.
    Drag({0, 0}, {30, 0}, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(recorder.swipes.size(), 2u) << "the other handler still hears both";
    EXPECT_EQ(DSwipes::SwipeHappenedCount(), 1u);
}

class HapticTest : public Fixture {};

TEST_F(HapticTest, PresetsComeFromTheSettingsAtStartAndOutliveTheScene) {
    UseContent({{"resources/HapticSettings.json", R"({"type": "HapticSettings", "lightAmplitude": 30,
        "lightDuration": 15, "mediumAmplitude": 90, "mediumDuration": 25, "heavyAmplitude": 200,
        "heavyDuration": 50})"}});
    auto& haptics = runtime.AddService<Engine::LocalHaptics>(runtime.GetTime());
    scene->CreateObject("Haptics").AddComponent<Velkin::DHaptic>();
    EXPECT_EQ(haptics.Preset(Engine::HapticPreset::Light), Engine::HapticService::kDefaultPresets[0])
        << "until it starts";
    // The component starts on this frame and passes each amplitude and duration pair to the
    // service, such as {30, 15} for Light.
    Frames(1);
    EXPECT_EQ(haptics.Preset(Engine::HapticPreset::Light), (Engine::HapticPattern{30, 15}));
    EXPECT_EQ(haptics.Preset(Engine::HapticPreset::Medium), (Engine::HapticPattern{90, 25}));
    EXPECT_EQ(haptics.Preset(Engine::HapticPreset::Heavy), (Engine::HapticPattern{200, 50}));
    runtime.Scenes().ReplaceWithEmpty("Next");
    Frames(1);
    // The service was added to the runtime, not to the scene, so the presets remain when the
    // component that set them is gone.
    EXPECT_EQ(haptics.Preset(Engine::HapticPreset::Heavy), (Engine::HapticPattern{200, 50}));
}

}  // namespace
}  // namespace VelkinTest
