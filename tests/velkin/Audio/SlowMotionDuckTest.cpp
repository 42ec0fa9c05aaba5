#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Audio/SlowMotionDuck.h"
#include "velkin/Gameplay/SlowMotionController.h"

namespace VelkinTest {
namespace {

using Velkin::Audio::SlowMotionDuck;
using Velkin::Gameplay::SlowMotionController;

constexpr float kMusicVolume = 0.4f;
constexpr std::int16_t kMusicSample = 8000;
// A constant tone at the music's volume: what the mix carries with nothing ducked.
constexpr float kFull = kMusicVolume * kMusicSample / 32768.0f;

// A level's music and its slow-motion controller; what the player hears is the mix the
// silent back end renders, one frame's worth of samples after each frame.
class Ducking : public Fixture {
protected:
    Ducking() {
        Engine::RegisterAudioTypes(runtime.Types());
        Engine::SceneObject& music = scene->CreateObject("Music");
        auto source = std::make_unique<Engine::AudioSource>();  // set up before it plays on creation
        source->clip = clip.get();
        source->loop = true;
        source->volume = kMusicVolume;
        music.AddComponent(std::move(source));
        duck = &music.AddComponent<SlowMotionDuck>();
        controller = &scene->CreateObject("Slow Motion").AddComponent<SlowMotionController>();
        attacker = &scene->CreateObject("Attacker");
    }

    // The loudest sample of the mix over each of the next `frames` frames.
    std::vector<float> Hear(int frames) {
        std::vector<float> levels;
        std::vector<float> block(Engine::Synth::kSampleRate / 60);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            audio.RenderMix(block);
            float peak = 0;
            for (float s : block) peak = std::max(peak, std::abs(s));
            levels.push_back(peak);
        }
        return levels;
    }

    // Each frame moves the level by only a part of the dip, and the one way: a fade, not
    // a step the ear hears as a click. (As time turns back the volume may still settle
    // for a frame or two, by far less than anyone hears.)
    static void ExpectSmooth(const std::vector<float>& levels, float before, bool falling) {
        const float dip = kFull * (1.0f - 0.5f);
        float last = before;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const float change = levels[i] - last;
            EXPECT_LE(std::abs(change), 0.2f * dip) << "frame " << i;
            EXPECT_LE(falling ? change : -change, 0.01f * dip) << "frame " << i << ": " << last << " -> " << levels[i];
            last = levels[i];
        }
    }

    std::unique_ptr<Engine::AudioClip> clip = Engine::AudioClip::FromSamples(
        "Tone", std::vector<std::int16_t>(static_cast<std::size_t>(Engine::Synth::kSampleRate), kMusicSample));
    Engine::AudioService& audio = runtime.AddService<Engine::AudioService>(runtime, Engine::AudioOutput::Silent);
    SlowMotionDuck* duck = nullptr;
    SlowMotionController* controller = nullptr;
    Engine::SceneObject* attacker = nullptr;
};

TEST_F(Ducking, TheMusicDipsSmoothlyInSlowMotionAndComesBackHoweverTimeReturns) {
    struct Case {
        const char* way;
        void (*release)(SlowMotionController&, Engine::SceneObject&, Engine::Time&);
    };
    const Case cases[] = {
        {"the attacker withdraws, time eases back",
         [](SlowMotionController& c, Engine::SceneObject& attacker, Engine::Time&) { c.StopMySlowMotion(&attacker); }},
        // As a win does: the controller sets the time scale straight back to 1.
        {"a win restores full speed at once",
         [](SlowMotionController& c, Engine::SceneObject& attacker, Engine::Time& time) {
             c.StopMySlowMotion(&attacker);
             time.SetTimeScale(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const float before = Hear(10).back();
        EXPECT_NEAR(before, kFull, 1e-4f) << "full volume at full speed";

        controller->RequestUntimedSlowMotion(attacker);
        const std::vector<float> dipping = Hear(2 * 60);
        ExpectSmooth(dipping, before, true);
        EXPECT_NEAR(dipping.back(), 0.5f * kFull, 0.01f * kFull) << "half the volume at quarter speed";
        EXPECT_NEAR(runtime.GetTime().TimeScale(), 0.25f, 0.01f);

        c.release(*controller, *attacker, runtime.GetTime());
        const std::vector<float> rising = Hear(3 * 60);
        ExpectSmooth(rising, dipping.back(), false);
        EXPECT_NEAR(rising.back(), kFull, 0.01f * kFull) << "back to full volume";
        EXPECT_NEAR(duck->Share(), 1.0f, 0.01f);
    }
}

// A pause stops time altogether; that is not the deepest slow motion: the dip stays where
// it stood and goes on after the resume.
TEST_F(Ducking, APauseHoldsTheDipWhereItStands) {
    controller->RequestUntimedSlowMotion(attacker);
    Hear(6);
    const float share = duck->Share();
    ASSERT_LT(share, 1.0f);
    const float timeScale = runtime.GetTime().TimeScale();
    runtime.GetTime().SetTimeScale(0);
    Hear(60);
    EXPECT_FLOAT_EQ(duck->Share(), share);
    runtime.GetTime().SetTimeScale(timeScale);
    Hear(6);
    EXPECT_LT(duck->Share(), share);
}

TEST_F(Ducking, ADuckWithoutASourceDoesNothing) {
    Engine::SceneObject& bare = scene->CreateObject("Bare");
    SlowMotionDuck& lonely = bare.AddComponent<SlowMotionDuck>();
    runtime.GetTime().SetTimeScale(0.25f);
    Frames(30);
    EXPECT_EQ(lonely.Share(), 1.0f);
}

}  // namespace
}  // namespace VelkinTest
