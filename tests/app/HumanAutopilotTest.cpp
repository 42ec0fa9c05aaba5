#include <gtest/gtest.h>

#include <cmath>

#include "app/HumanAutopilot.h"

namespace {

using PaperRoute::HumanHand;

Engine::ObjectId Thing(std::uint32_t index) { return {index, 1}; }

TEST(HumanHand, TheSameSeedPlaysTheSameHand) {
    HumanHand a(0.5f, 7), b(0.5f, 7), c(0.5f, 8);
    // One differing aim among the twenty is enough, since a single pair of draws could agree by
    // chance.
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        const glm::vec2 aimA = a.Aim({270, 480}, 20), aimB = b.Aim({270, 480}, 20), aimC = c.Aim({270, 480}, 20);
        EXPECT_EQ(aimA, aimB);
        differs = differs || aimA != aimC;
    }
    EXPECT_TRUE(differs);
}

TEST(HumanHand, NoticesAReactionTimeAfterFirstSight) {
    HumanHand hand(0.5f, 1);
    const float reaction = hand.MeanReaction();
    EXPECT_FALSE(hand.Notices(Thing(1), false, 10.0f));
    EXPECT_FALSE(hand.Notices(Thing(1), false, 10.0f + reaction * 0.55f));  // draws stay within 0.6..1.4
    EXPECT_TRUE(hand.Notices(Thing(1), false, 10.0f + reaction * 1.45f));
    // Another thing has its own reaction, from its own first sight.
    EXPECT_FALSE(hand.Notices(Thing(2), false, 10.0f + reaction * 1.45f));
    // A new scene: everything is seen afresh.
    hand.Reset();
    EXPECT_FALSE(hand.Notices(Thing(1), false, 20.0f));
}

TEST(HumanHand, OverlooksSomeThreatsAndNothingElse) {
    constexpr int kThings = 2000;
    for (const float skill : {0.0f, 1.0f}) {
        HumanHand hand(skill, 3);
        int overlooked = 0, othersOverlooked = 0;
        for (std::uint32_t i = 0; i < kThings; ++i) {
            // The call at time 0 is the first sight. By time 100 a reaction is long over, so a
            // thing still unnoticed then was overlooked for good.
            hand.Notices(Thing(i), true, 0);
            overlooked += hand.Notices(Thing(i), true, 100) ? 0 : 1;
            // Offsetting by kThings gives ids 2000 to 3999, so these never share a reaction with a
            // threat.
            hand.Notices(Thing(kThings + i), false, 0);
            othersOverlooked += hand.Notices(Thing(kThings + i), false, 100) ? 0 : 1;
        }
        EXPECT_NEAR(static_cast<double>(overlooked) / kThings, hand.MissedThreatChance(), 0.04) << "skill " << skill;
        EXPECT_EQ(othersOverlooked, 0);
    }
}

TEST(HumanHand, AimSpreadsWithDistanceAndLessWithSkill) {
    HumanHand novice(0.0f, 1), expert(1.0f, 1);
    EXPECT_GT(novice.AimSpread(40), novice.AimSpread(5));
    EXPECT_GT(novice.AimSpread(20), expert.AimSpread(20));
    // The drawn error has the stated spread.
    constexpr int kDraws = 4000;
    double squares = 0;
    // The target is the origin, so the x that comes back is itself the error.
    for (int i = 0; i < kDraws; ++i) squares += std::pow(novice.Aim({0, 0}, 30).x, 2);
    EXPECT_NEAR(std::sqrt(squares / kDraws), novice.AimSpread(30), novice.AimSpread(30) * 0.06);
}

TEST(HumanHand, TapsNoFasterThanItsRate) {
    HumanHand hand(0.5f, 1);
    const float fastest = 0.85f / hand.MaxTapsPerSecond();
    const float slowest = 1.35f / hand.MaxTapsPerSecond();
    EXPECT_TRUE(hand.Ready(0));
    hand.Thrown(1.0f);
    EXPECT_FALSE(hand.Ready(1.0f));
    EXPECT_FALSE(hand.Ready(1.0f + fastest * 0.99f));
    EXPECT_TRUE(hand.Ready(1.0f + slowest));
    EXPECT_LT(HumanHand(0.0f, 1).MaxTapsPerSecond(), HumanHand(1.0f, 1).MaxTapsPerSecond());
}

}  // namespace
