/*
 * Tests ClipPlayer, which plays clips directly and mixes them without a state controller. The
 * fixture lists three clips on a player; tests call Play with a fade time, step the runtime and
 * read HandX, Weight, Time and the Receiver's hits. The clip played last gains weight while the
 * others lose theirs, and it is the one that IsPlaying, Speed and clip events refer to. A fade
 * moves in the first step after Play, so 0.2 s of a 0.4 s fade is exactly half.
 */
#include "engine/core/Log.h"
#include "tests/engine/anim/AnimFixture.h"

using namespace Engine;
using AnimTest::AnimFixture;
using AnimTest::Receiver;

namespace {

// A resident: idle holds the hand at 0, run at 10, attack sweeps it from 0 to 4 and
// connects halfway.
class ClipPlayerFixture : public AnimFixture {
protected:
    ClipPlayerFixture() {
        idle->loop = true;
        run->loop = true;
        attack->events = {{0.5f, "HitPlayer"}};
        player.clips = {idle.get(), run.get(), attack.get()};
    }

    std::unique_ptr<AnimationClip> idle = MoveX("Idle", "Arm/Hand", {{0, 0}, {1, 0}});
    std::unique_ptr<AnimationClip> run = MoveX("Run", "Arm/Hand", {{0, 10}, {1, 10}});
    std::unique_ptr<AnimationClip> attack = MoveX("Attack", "Arm/Hand", {{0, 0}, {1, 4}});
    Receiver& receiver = body.AddComponent<Receiver>();
    ClipPlayer& player = body.AddComponent<ClipPlayer>();
};

TEST_F(ClipPlayerFixture, PlayCrossFadesAtAFixedSpeed) {
    player.Play(idle.get(), 0);
    runtime.Step(0.1f);
    EXPECT_NEAR(HandX(), 0, 1e-5f);
    player.Play(run.get(), 0.4f);
    runtime.Step(0.2f);
    EXPECT_NEAR(HandX(), 5, 1e-3f) << "halfway through the fade: the average";
    EXPECT_NEAR(player.Weight(idle.get()), 0.5f, 1e-5f);

    // Back to idle while run is half in: at the same speed, that takes half the time.
    player.Play(idle.get(), 0.4f);
    // Idle still has weight 0.5 and a 0.4 s fade changes weights by 2.5 per second, so 0.1 s lifts
    // it to 0.75 and leaves run a quarter of 10. The other half of the way back ends after 0.2 s.
    runtime.Step(0.1f);
    EXPECT_NEAR(HandX(), 2.5f, 1e-3f);
    runtime.Step(0.1f);
    EXPECT_NEAR(HandX(), 0, 1e-4f);
    EXPECT_EQ(player.Weight(run.get()), 0) << "a clip faded out leaves the mix";
}

// The answer changes as soon as Play is called, without a step in between. Attack is 1 s long:
// still playing at 0.9, ended at 1.1.
TEST_F(ClipPlayerFixture, IsPlayingAnswersForTheClipPlayedLastUntilItEnds) {
    EXPECT_FALSE(player.IsPlaying(idle.get()));
    player.Play(idle.get(), 0.3f);
    EXPECT_TRUE(player.IsPlaying(idle.get()));
    player.Play(attack.get(), 0.015f);
    EXPECT_FALSE(player.IsPlaying(idle.get())) << "fading out is not playing";
    EXPECT_TRUE(player.IsPlaying(attack.get()));
    Run(9);
    EXPECT_TRUE(player.IsPlaying(attack.get()));
    Run(2);
    EXPECT_FALSE(player.IsPlaying(attack.get())) << "a clip that does not loop ends";
    EXPECT_NEAR(HandX(), 4, 1e-4f) << "and holds its last pose";
    EXPECT_FALSE(player.IsPlaying(Ref<AnimationClip>()));

    player.Play(attack.get(), 0);
    EXPECT_TRUE(player.IsPlaying(attack.get())) << "playing an ended clip again restarts it";
    EXPECT_EQ(player.Time(), 0);
}

// Playing the current clip again must not rewind it: three steps before the second Play and one
// after add up to 0.4. A restart would show 0.1.
TEST_F(ClipPlayerFixture, PlayingTheClipThatPlaysGoesOnWhereItIs) {
    player.Play(attack.get(), 0);
    Run(3);
    player.Play(attack.get(), 0.3f);
    runtime.Step(0.1f);
    EXPECT_NEAR(player.Time(), 0.4, 1e-6);
}

// Two steps at double speed bring attack to 0.4 s, and 4 units per second give 1.6.
TEST_F(ClipPlayerFixture, SetSpeedChangesThePlayingClipOnlyAndANewPlaybackStartsAtOne) {
    player.Play(attack.get(), 0);
    player.SetSpeed(2);
    Run(2);
    EXPECT_NEAR(HandX(), 1.6f, 1e-3f);
    EXPECT_FLOAT_EQ(player.Speed(), 2);
    player.Play(run.get(), 0.3f);
    EXPECT_FLOAT_EQ(player.Speed(), 1);
}

TEST_F(ClipPlayerFixture, TheClipPlayedCallsItsEventsAndAClipFadingOutDoesNot) {
    player.Play(attack.get(), 0);
    Run(6);
    EXPECT_EQ(receiver.hits, 1);

    player.Play(attack.get(), 0);  // it has not ended: goes on
    player.Play(idle.get(), 0);
    player.Play(attack.get(), 0);  // left the mix at once: starts again
    Run(3);
    // Attack restarted from 0 and stands at 0.3. The next five steps would carry it to 0.8, past
    // its event at 0.5, while it still has half its weight, so a hit here would come from a fading
    // clip.
    player.Play(idle.get(), 1.0f);  // attack fades out through its event time
    Run(5);
    EXPECT_EQ(receiver.hits, 1);
}

// An unknown name and an empty reference each log a line and leave the current clip playing.
TEST_F(ClipPlayerFixture, PlayByNameAndBadClipsWriteAnErrorLine) {
    player.Play("Run", 0);
    EXPECT_TRUE(player.IsPlaying(run.get()));
    LogCapture log;
    player.Play("Swim", 0);
    player.Play(Ref<AnimationClip>(), 0);
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre("ClipPlayer on 'Body': no clip 'Swim' in its clips.",
                                                     "ClipPlayer on 'Body': Play was given no clip."));
    EXPECT_TRUE(player.IsPlaying(run.get()));
}

TEST_F(ClipPlayerFixture, TimeScaleZeroHoldsTheMix) {
    player.Play(idle.get(), 0);
    runtime.Step(0.1f);
    player.Play(run.get(), 0.4f);
    runtime.Step(0.1f);
    // Run is a quarter of the way in, so the mix stands at 2.5; with no game time passing, neither
    // the weights nor the clips may move.
    runtime.GetTime().SetTimeScale(0);
    Run(5);
    EXPECT_NEAR(HandX(), 2.5f, 1e-3f);
}

}  // namespace
