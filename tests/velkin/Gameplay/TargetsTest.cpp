// Targets (Aim) and the tracker of picked targets (AimProgressionTracker).
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/velkin/Gameplay/StreetFixture.h"
#include "velkin/Gameplay/AimProgressionTracker.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Utilities/LazySugar.h"

using ::testing::HasSubstr;
using Velkin::Aim;
using Velkin::AimProgressionTracker;

namespace {

// Anything that is not a newspaper.
class Stone : public Engine::Component {};

class Targets : public StreetTest::Fixture {
protected:
    AimProgressionTracker& Tracker() { return *Velkin::Utilities::LazySugar::FindLazy<AimProgressionTracker>(); }
    float Radius(const Aim& aim) { return aim.GetSceneObject().GetComponent<Engine::SphereCollider>()->Radius(); }
    std::string Label(const Aim& aim) { return aim._label->Text(); }
};

TEST_F(Targets, HitSpheresGrowOnceForEachFarLineCrossed) {
    // Each line crossed multiplies the radius by 1.2. At -11.01 one line is crossed and 0.5
    // becomes 0.6; at -13.01 both are, giving 0.5 * 1.44 = 0.72. The limits -11 and -13 themselves
    // do not count, and the target at 14 shows that the same distance on the right brings no
    // growth.
    struct Case {
        float x;
        float growth;
    } const cases[] = {
        {0, 1}, {-10.9f, 1}, {-11, 1}, {-11.01f, 1.2f}, {-13, 1.2f}, {-13.01f, 1.44f}, {-30, 1.44f}, {14, 1},
    };
    std::vector<Aim*> aims;
    for (const Case& c : cases) aims.push_back(&Target({c.x, 1, 10}));
    Frames(1);
    for (std::size_t i = 0; i < aims.size(); ++i)
        EXPECT_FLOAT_EQ(Radius(*aims[i]), kRadius * cases[i].growth) << "x = " << cases[i].x;
}

TEST_F(Targets, AFarTargetNeedsItsOwnSphereButANearOneDoesNot) {
    Engine::LogCapture log;
    // Neither target has a sphere. Only the one at -12 lies past the first line and has one to
    // grow, so exactly one error is expected and it must name that object.
    Aim& near = Target({-5, 1, 10}, {1, 1}, false, "Near");
    Aim& far = Target({-12, 1, 10}, {1, 1}, false, "Far");
    Frames(1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("Single NOT found"));
    EXPECT_THAT(log.Errors()[0], HasSubstr("Far"));
    EXPECT_EQ(Label(near), "+1");
    EXPECT_EQ(Label(far), "+1") << "the label and the registration come before the sphere";
}

TEST_F(Targets, TheLabelShowsTheDrawnValueAndPickingPaysIt) {
    struct Case {
        glm::vec2 reward;
        const char* label;
        float money;  // a drawn 0 lets the spawner fly its own default of 3
    } const cases[] = {{{5, 5}, "+5", 5}, {{0, 0}, "+0", 3}, {{12, 12}, "+12", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene = &runtime.Scenes().ReplaceWithEmpty("Street");
        // Money is saved, so it would outlive the replaced scene and the payouts would add up to
        // 5, 8 and 20. The reset comes before MoneyCounter creates the new record.
        runtime.GetService<Engine::Stores>().Preferences().SaveInt("Money", 0);
        MoneyCounter(3);
        // Both ends of the reward range are equal, which leaves the random draw a single outcome.
        Aim& aim = Target({3, 1, 10}, c.reward);
        Frames(1);
        EXPECT_EQ(Label(aim), c.label);
        EXPECT_EQ(aim.CalcReward(), static_cast<int>(c.reward.x));
        aim.Pick();
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(Money(), c.money);
    }
}

TEST_F(Targets, PickingTapsLeavesTheEffectBehindAndRemovesTheTarget) {
    MoneyCounter();
    Aim& aim = Target({-4, 2, 20}, {2, 2});
    Frames(1);
    const Engine::Ref<Engine::SceneObject> target(&aim.GetSceneObject());
    const Engine::Ref<Engine::SceneObject> effect = aim._hitEffect;
    // Drops earlier pulses, so the single one expected below belongs to the pick.
    haptics->ClearPulses();

    aim.Pick();
    EXPECT_TRUE(aim.IsHit());
    ASSERT_EQ(haptics->Pulses().size(), 1u);
    EXPECT_EQ(haptics->Pulses()[0].preset, Engine::HapticPreset::Light);
    EXPECT_EQ(effect->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(effect->ActiveInHierarchy());
    // Leaving the parent must keep the world position: the target's height of 2 plus the local 0.5
    // gives 2.5.
    EXPECT_EQ(effect->GetTransform().Position(), glm::vec3(-4, 2.5f, 20)) << "where it was under the target";

    Frames(1);
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_FALSE(effect.IsEmpty()) << "the effect outlives its target";
}

TEST_F(Targets, TheFirstPaperPicksTheTargetAndOtherBodiesPassThrough) {
    MoneyCounter();
    Aim& aim = Target({2, 1, 10});
    const Engine::Ref<Engine::SceneObject> target(&aim.GetSceneObject());
    Dropped<Stone>("Stone", {2, 1, 10});
    Seconds(1);
    // Has to be an ASSERT, since the next line reads `aim`, which would be gone with its object.
    ASSERT_FALSE(target.IsEmpty()) << "a body without a paper is not a hit";
    EXPECT_FALSE(aim.IsHit());

    Dropped<Velkin::Paper>("Paper", {2, 1, 10});
    Seconds(1);
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(Tracker().HitAims(), 1);
}

TEST_F(Targets, TheTrackerCountsPickedTargetsAfterTheyAreGone) {
    MoneyCounter();
    Aim& first = Target({-3, 1, 10}, {2, 2}, true, "First");
    Aim& second = Target({3, 1, 12}, {3, 3}, true, "Second");
    Target({-3, 1, 14}, {1, 1}, true, "Third");
    Frames(1);
    EXPECT_EQ(Tracker().ExistingAims(), 3);
    EXPECT_EQ(Tracker().HitAims(), 0);

    // A crate blast picks everything in its radius within one frame.
    first.Pick();
    second.Pick();
    Frames(1);
    // Only the third target is left, so the counts below cannot come from searching the scene.
    EXPECT_EQ(runtime.Scenes().FindAll<Aim>().size(), 1u);
    EXPECT_EQ(Tracker().ExistingAims(), 3) << "removed targets stay registered";
    EXPECT_EQ(Tracker().HitAims(), 2);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Money(), 5) << "both paid";
}

}  // namespace
