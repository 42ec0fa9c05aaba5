/*
 * Checks that a rise in the stored money plays a clink, that gains in quick succession climb in
 * pitch up to a limit, and that spending, an unchanged balance or a disabled counter stays silent.
 * The fixture puts an audio source and the sound component on one object; the tests then change
 * the balance and step frames to see whether the source plays.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "tests/velkin/Fixture.h"
#include "velkin/UI/MoneyGainSound.h"
#include "velkin/Databases/GameProgressionDatabase.h"

using Velkin::UI::MoneyGainSound;

namespace VelkinTest {
namespace {

class MoneySounds : public Fixture {
protected:
    // The member initialisers below run before this body, so the clip and the database already
    // exist when the source and the sound are set up.
    MoneySounds() {
        runtime.AddService<Engine::AudioService>(runtime, Engine::AudioOutput::Silent);
        Engine::SceneObject& counter = scene->CreateObject("Money Icon");
        source = &counter.AddComponent<Engine::AudioSource>();
        source->clip = clink.get();
        sound = &counter.AddComponent<MoneyGainSound>();
        Frames(1);
    }
    void Earn(float amount) { database.Money.SetValue(database.Money.Value() + amount); }
    // Lets the clink end, so the next play is seen on its own.
    void Quiet() { Frames(4); }

    // A twentieth of a second of samples lasts 3 frames at 60 a second, so the 4 frames of Quiet()
    // outlast it.
    std::unique_ptr<Engine::AudioClip> clink =
        Engine::AudioClip::FromSamples("clink", std::vector<std::int16_t>(Engine::Synth::kSampleRate / 20, 1000));
    Velkin::Databases::GameProgressionDatabase& database =
        scene->CreateObject("Progress").AddComponent<Velkin::Databases::GameProgressionDatabase>();
    Engine::AudioSource* source = nullptr;
    MoneyGainSound* sound = nullptr;
};

TEST_F(MoneySounds, EachGainClinksAndAStreamOfThemClimbsInPitchUntilAPause) {
    EXPECT_FALSE(source->IsPlaying()) << "nothing at start";
    EXPECT_FLOAT_EQ(sound->NextPitch(), 1.0f);
    std::vector<float> heard;
    // Fourteen gains make 13 steps above the first pitch, enough to reach the limit checked below.
    for (int coin = 0; coin < 14; ++coin) {
        heard.push_back(sound->NextPitch());
        Earn(1);
        EXPECT_TRUE(source->IsPlaying()) << "coin " << coin;
        Frames(6);  // a tenth of a second between landings
    }
    EXPECT_FLOAT_EQ(heard[0], 1.0f);
    EXPECT_FLOAT_EQ(heard[1], 1.0f + sound->_pitchStep);
    EXPECT_FLOAT_EQ(heard.back(), 1.0f + sound->_maxRise) << "the climb stops at its top";
    EXPECT_FLOAT_EQ(source->pitch, 1.0f) << "the source's own pitch is left as it was";

    Frames(30);
    EXPECT_FLOAT_EQ(sound->NextPitch(), 1.0f) << "half a second of quiet starts over";
}

TEST_F(MoneySounds, SpendingOrAnUnchangedBalanceIsSilent) {
    Earn(10);
    // Without this wait the clink of the gain could still be playing and would hide what the
    // spending does.
    Quiet();
    Earn(-4);
    EXPECT_FALSE(source->IsPlaying());
    database.Money.SetValue(database.Money.Value());
    EXPECT_FALSE(source->IsPlaying());

    sound->SetEnabled(false);
    Earn(1);
    EXPECT_FALSE(source->IsPlaying()) << "a switched-off counter is not heard";
    sound->SetEnabled(true);
    Earn(1);
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace VelkinTest
