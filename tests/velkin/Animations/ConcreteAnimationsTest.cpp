// The concrete animations: movement, rotation, scale, punch and jump.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/tween/EaseNames.h"
#include "tests/velkin/Animations/AnimationFixture.h"
#include "velkin/Animations/JumpAnimation.h"
#include "velkin/Animations/MovementAnimation.h"
#include "velkin/Animations/PunchAnimation.h"
#include "velkin/Animations/RotateAnimation.h"
#include "velkin/Animations/ScaleAnimation.h"

using namespace Velkin::Animations;
using Velkin::PunchAnimation;
using Velkin::Common::Axis;

namespace VelkinTest {
namespace {

class Concrete : public AnimationFixture {
protected:
    Engine::SceneObject& Object(const std::string& name, glm::vec3 position = glm::vec3(0)) {
        Engine::SceneObject& o = scene->CreateObject(name);
        o.GetTransform().SetPosition(position);
        return o;
    }
    // The linear ease makes progress proportional to time, so values in mid-tween can be computed;
    // the default half second is eight steps.
    template <class T>
    static void Basics(T& a, float to, float duration = 0.5f) {
        a.to = to;
        a.duration = duration;
        a._ease = Engine::Ease::Linear;
    }
};

TEST_F(Concrete, AxisMovementGoesToTheEndValueOnItsAxisOrByItWhenRelative) {
    struct Case {
        const char* name;
        bool relative;
        bool local;
        glm::vec3 expected;
    };
    // The mover starts at world (3, 1, 4), which is (-7, 1, 4) under its parent. An absolute move
    // along Y ends with 0 on the other axes, so the local end (0, 2, 0) is (10, 2, 0) in the
    // world. A relative move only adds 2 to y, giving 3 in either space.
    const Case cases[] = {
        {"absolute world", false, false, {0, 2, 0}},
        {"relative world", true, false, {3, 3, 4}},
        {"absolute local", false, true, {10, 2, 0}},  // parent at x = 10
        {"relative local", true, true, {3, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SceneObject& parent = Object("Parent", {10, 0, 0});
        Engine::SceneObject& o = scene->CreateObject("Mover", &parent.GetTransform());
        o.GetTransform().SetPosition({3, 1, 4});
        Add<MovementAnimation>(o, [&](MovementAnimation& a) {
            Basics(a, 2);
            a.isEndPointModee = false;
            a._axis = Axis::Y;
            a._isRelative = c.relative;
            a._isLocal = c.local;
        });
        Seconds(0.75f);
        EXPECT_THAT(o.GetTransform().Position(), Near(c.expected));
    }
}

TEST_F(Concrete, ARelativeMoveKeepsItsDrawnDistanceButDrawsItsDurationAtEveryBuild) {
    Engine::SceneObject& o = Object("Mover");
    MovementAnimation& a = Add<MovementAnimation>(o, [](MovementAnimation& x) {
        x.isEndPointModee = false;
        x._isRelative = true;
        x.isRandomnessSupported = true;
        x._to = {1, 3};
        x._duration = {0.125f, 0.5f};
        x._ease = Engine::Ease::Linear;
    });
    std::vector<float> stops, durations;
    for (int play = 0; play < 3; ++play) {
        if (play > 0) a.Play();
        // Read for each play, because the build for that play has drawn a new duration.
        durations.push_back(a.CalculatedDuration());
        // Ten steps, longer than the longest duration of 0.5 s, so the move has ended whatever was
        // drawn.
        Seconds(0.625f);
        stops.push_back(o.GetTransform().Position().x);
    }
    // The distance is drawn once and added at each play: a draw of 2 would stop at 2, 4 and 6.
    EXPECT_FLOAT_EQ(stops[1], 2 * stops[0]);
    EXPECT_FLOAT_EQ(stops[2], 3 * stops[0]);
    EXPECT_GE(stops[0], 1.0f);
    EXPECT_LE(stops[0], 3.0f);
    // Two equal draws are tolerated; only three equal ones would mean that the duration is not
    // drawn anew.
    EXPECT_FALSE(durations[0] == durations[1] && durations[1] == durations[2]);
}

TEST_F(Concrete, HalfModeStartsOneDestinationBackAndAnEndPointWaitsForReInit) {
    Engine::SceneObject& o = Object("Mover", {1, 0, 0});
    MovementAnimation& a = Add<MovementAnimation>(o, [](MovementAnimation& x) {
        Basics(x, 0);
        x._endPoint = {2, 0, 0};
        x._isHalf = true;
    });
    Step();
    // From x = 1 the mover is first put back by 2 to -1, then covers the 3 units to 2 in eight
    // steps, so one step brings it to -0.625.
    EXPECT_NEAR(o.GetTransform().Position().x, -1 + 3.0f / 8, 1e-4f) << "stepped back by the destination first";
    Seconds(0.5f);
    EXPECT_THAT(o.GetTransform().Position(), Near(glm::vec3(2, 0, 0)));

    a._isHalf = false;
    a.SetEndPoint({0, 5, 0});
    // Restart replays the tween that was already built, so neither the new end point nor the
    // cleared half mode has an effect yet.
    a.Restart();
    Seconds(0.5f);
    EXPECT_THAT(o.GetTransform().Position(), Near(glm::vec3(2, 0, 0))) << "the built tween keeps its end";
    // Rebuilds the tween from the current fields, which is what makes the new end point count.
    a.ReInit(true);
    a.Restart();
    Seconds(0.5f);
    EXPECT_THAT(o.GetTransform().Position(), Near(glm::vec3(0, 5, 0)));
}

TEST_F(Concrete, AMoveOfASwitchedOffTargetDoesNothingUntilItIsBackOn) {
    Engine::SceneObject& target = Object("Target");
    target.SetActive(false);
    Engine::LogCapture log;
    MovementAnimation& a = Add<MovementAnimation>(Object("Driver"), [&](MovementAnimation& x) {
        Basics(x, 0);
        x._endPoint = {4, 0, 0};
        // The driver itself stays active; only the transform it moves belongs to an object that is
        // switched off.
        x._target = Engine::Ref<Engine::Transform>(&target.GetTransform());
        x.startDelay = 0.25f;
    });
    Seconds(1.0f);
    EXPECT_EQ(a.Plays(), 0);
    EXPECT_TRUE(log.Lines().empty());
    target.SetActive(true);
    a.Play();
    // Three steps, one short of the start delay of four.
    Seconds(0.1875f);
    EXPECT_EQ(a.Plays(), 0) << "a first play, start delay included";
    // Twelve more steps cover the last step of the delay and the eight of the move, with some to
    // spare.
    Seconds(0.75f);
    EXPECT_THAT(target.GetTransform().Position(), Near(glm::vec3(4, 0, 0)));
}

TEST_F(Concrete, SetTargetRedirectsMovesAndPunchesButNotTurnsScalesOrJumps) {
    Engine::SceneObject& other = Object("Other");
    Engine::SceneObject& own = Object("Own");
    auto retarget = [&](DAnimation& a) {
        a._playMode = AnimationPlayMode::PlayByScript;
        a.SetTarget(&other.GetTransform());
        a.Play();
        // Half of the 0.5 s tween, so a redirected value is caught on its way.
        Seconds(0.25f);
    };

    MovementAnimation& move = Add<MovementAnimation>(own, [](MovementAnimation& x) {
        Basics(x, 0);
        x._endPoint = {0, 0, 4};
    });
    retarget(move);
    EXPECT_GT(other.GetTransform().Position().z, 0.0f);
    EXPECT_EQ(own.GetTransform().Position().z, 0.0f);

    PunchAnimation& punch = Add<PunchAnimation>(own, [](PunchAnimation& x) {
        Basics(x, 0.5f);
        x._vibratio = 3;
        x._playMode = AnimationPlayMode::PlayByScript;
    });
    punch.SetTarget(&other.GetTransform());
    punch.Play();
    // A punch swings around the starting scale and returns to it, so a single sample could miss
    // it; the largest deviation over six steps is kept instead.
    float otherMoved = 0, ownMoved = 0;
    for (int i = 0; i < 6; ++i) {
        Step();
        otherMoved = std::max(otherMoved, std::abs(other.GetTransform().LocalScale().x - 1));
        ownMoved = std::max(ownMoved, std::abs(own.GetTransform().LocalScale().x - 1));
    }
    EXPECT_GT(otherMoved, 0.01f);
    EXPECT_EQ(ownMoved, 0.0f);
    // The punch has run six of its eight steps. It is stopped and the scale set back to 1, since
    // the scale check below expects the other object at exactly 1.
    Engine::Tweens::KillAll();
    other.GetTransform().SetLocalScale(glm::vec3(1));

    ScaleAnimation& scale = Add<ScaleAnimation>(own, [](ScaleAnimation& x) { Basics(x, 3); });
    retarget(scale);
    EXPECT_GT(own.GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(other.GetTransform().LocalScale().x, 1.0f);

    RotateAnimation& turn = Add<RotateAnimation>(own, [](RotateAnimation& x) {
        Basics(x, 0);
        x._endPoint = {0, 90, 0};
    });
    retarget(turn);
    EXPECT_NE(own.GetTransform().EulerAngles().y, 0.0f);
    EXPECT_EQ(other.GetTransform().EulerAngles().y, 0.0f);

    Velkin::JumpAnimation& jump = Add<Velkin::JumpAnimation>(own, [](Velkin::JumpAnimation& x) {
        Basics(x, 0);
        x._endPoint = {0, 0, -4};
    });
    // The redirected move has already shifted this object, so the jump is checked against its
    // present position, not the origin.
    const glm::vec3 otherBefore = other.GetTransform().Position();
    retarget(jump);
    EXPECT_LT(own.GetTransform().Position().z, 0.0f);
    EXPECT_EQ(other.GetTransform().Position(), otherBefore);
}

TEST_F(Concrete, RotationTurnsTheFullWayToItsAngles) {
    Engine::SceneObject& o = Object("Turner");
    Add<RotateAnimation>(o, [](RotateAnimation& x) {
        Basics(x, 720, 1.0f);
        x.isEndPointMode = false;
        x._axis = Axis::Y;
    });
    Seconds(0.25f);  // a quarter of two turns: facing backwards, where the shortest way never moves
    EXPECT_THAT(o.GetTransform().Forward(), Near(glm::vec3(0, 0, -1)));
    Seconds(1.0f);
    // Two full turns end facing forwards again, which is why the half-way check above is needed to
    // prove any turning.
    EXPECT_THAT(o.GetTransform().Forward(), Near(glm::vec3(0, 0, 1)));
}

TEST_F(Concrete, AJumpLandsOnItsEndPointAndANewEndPointRebuildsAtOnce) {
    Engine::SceneObject& o = Object("Jumper");
    Velkin::JumpAnimation& a = Add<Velkin::JumpAnimation>(o, [](Velkin::JumpAnimation& x) {
        Basics(x, 0);
        x._endPoint = {2, 0, 0};
        x.power = 3;
        x.steps = 2;
    });
    float highest = 0;
    for (int i = 0; i < 10; ++i) {
        Step();
        // The height is sampled once per step and may miss the exact top, hence the wide tolerance
        // on the peak below.
        highest = std::max(highest, o.GetTransform().Position().y);
    }
    EXPECT_THAT(o.GetTransform().Position(), Near(glm::vec3(2, 0, 0)));
    EXPECT_NEAR(highest, 3.0f, 0.5f);

    const Engine::Tween before = a.CurrentTween();
    a.SetEndPoint({-2, 0, 0});
    // Unlike the move above, a jump builds a new tween as soon as its end point is set, with its
    // play count at 0 and waiting for Play.
    EXPECT_NE(a.CurrentTween(), before);
    EXPECT_EQ(a.Plays(), 0);
    a.Play();
    Seconds(0.625f);
    // The end point is absolute: from x = 2 the jump lands at -2, not at 0.
    EXPECT_THAT(o.GetTransform().Position(), Near(glm::vec3(-2, 0, 0)));
}

TEST_F(Concrete, AnInterfacePunchUsesThePresetLengthWithTheAnimationsEase) {
    Engine::SceneObject& o = Object("Button");
    PunchAnimation& ui = Add<PunchAnimation>(o, [](PunchAnimation& x) {
        Basics(x, 5, 1.0f);
        x._isPunchUI = true;
        x._ease = Engine::Ease::OutQuad;
    });
    Step();
    // The preset's 0.3 s replaces the 1 s set above in the tween only; the calculated duration
    // still reports the animation's own field.
    EXPECT_FLOAT_EQ(ui.CurrentTween().Duration(), 0.3f);
    EXPECT_EQ(ui.CurrentTween().GetEase(), Engine::Ease::OutQuad);
    EXPECT_FLOAT_EQ(ui.CalculatedDuration(), 1.0f) << "what a loop routine would wait";
    // With the step before, this is nine steps or 0.5625 s, well past the 0.3 s of the punch, so
    // the scale must be back at 1.
    Seconds(0.5f);
    EXPECT_THAT(o.GetTransform().LocalScale(), Near(glm::vec3(1)));

    Engine::SceneObject& p = Object("Crate");
    PunchAnimation& plain = Add<PunchAnimation>(p, [](PunchAnimation& x) {
        Basics(x, 0.5f);
        x._vibratio = 4;
        x._elasity = 1;
    });
    float largest = 0;
    for (int i = 0; i < 10; ++i) {
        Step();
        largest = std::max(largest, std::abs(p.GetTransform().LocalScale().x - 1));
    }
    EXPECT_FLOAT_EQ(plain.CurrentTween().Duration(), 0.5f);
    EXPECT_GT(largest, 0.1f);
    // The strength of 0.5 limits the swing, so the scale may reach 1.5 at most; the small margin
    // is for rounding.
    EXPECT_LE(largest, 0.5f + 1e-4f);
    EXPECT_THAT(p.GetTransform().LocalScale(), Near(glm::vec3(1)));
}

// The table is indexed by the enum's value, so its order must follow the enum as well as its
// spelling the library's names.
TEST(EaseNames, ContentNamesMatchTheLibrarysNames) {
    const auto& names = Engine::kEnumNames<Engine::Ease>;
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], Engine::EaseName(static_cast<Engine::Ease>(i)));
}

}  // namespace
}  // namespace VelkinTest
