// The game's sound mix over a level: effects that never clip and music that dips in slow motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Game.h"
#include "app/LevelLimit.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/Synth.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Stores.h"
#include "velkin/Gameplay/SlowMotionController.h"
#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path kShippedMixContent = PAPERROUTE_SOURCE_DIR "/content";

// The shipped level mix as the sound card would get it, rendered on the silent back end
// frame by frame while the built-in player plays the second level (windows, a crate, a
// dog and a resident on one street, under the music).
TEST(GameMix, ALevelOfGlassExplosionsKnockOutsAndCoinsNeverClips) {
    TestSupport::TempDir dir;
    PaperRoute::Options options;
    options.headless = true;
    options.dataDir = dir.Path() / "data";
    options.contentDir = kShippedMixContent;
    options.autoplay = PaperRoute::Options::Autoplay::Full;
    options.levels = 1;
    options.frames = 4000;
    options.seed = 1;
    PaperRoute::GameSession session(options);
    ASSERT_EQ(session.Status(), 0);
    Engine::Runtime& runtime = session.Runtime();
    runtime.GetService<Engine::Stores>().Save().SaveInt("PassedLevels", 1);
    auto& audio = runtime.GetService<Engine::AudioService>();
    ASSERT_TRUE(audio.IsSilent());
    ASSERT_TRUE(session.Start());

    // Headless frames last exactly 1/60 s of real time.
    std::vector<float> frame(Engine::Synth::kSampleRate / 60);
    std::size_t loudFrames = 0, mostVoices = 0;
    while (!session.Finished()) {
        session.Step();
        audio.RenderMix(frame);
        mostVoices = std::max(mostVoices, audio.PlayingCount());
        const float peak = std::abs(*std::max_element(frame.begin(), frame.end(), [](float a, float b) {
            return std::abs(a) < std::abs(b);
        }));
        if (peak > 0.35f) ++loudFrames;
    }
    ASSERT_EQ(session.GetLevelLimit()->Ended(), 1) << "the level was played to its end";

    const Engine::Mixer::Meters& meters = audio.MixMeters();
    EXPECT_LT(meters.outputPeak, 1.0f) << "nothing leaves full scale";
    // The levels in content are set so that the limiter only trims the loudest moments:
    // a deep, long cut would be heard as the music ducking under every explosion.
    EXPECT_GT(meters.lowestGain, 0.6f);
    EXPECT_LT(meters.inputPeak, 1.6f);
    EXPECT_GT(meters.outputPeak, 0.5f) << "the effects are heard over the music";
    EXPECT_GT(loudFrames, 10u);
    EXPECT_GE(mostVoices, 4u) << "effects play together with the music";
}

// The street's music as the player hears it, on the silent back end: a second at full
// speed, then a second after an attacker's slow motion has set in. The loop is heard at
// a level that leaves room for the effects, and slow motion holds it down.
TEST(GameMix, TheMusicPlaysUnderTheEffectsAndDipsInSlowMotion) {
    TestSupport::TempDir dir;
    PaperRoute::Options options;
    options.headless = true;
    options.dataDir = dir.Path() / "data";
    options.contentDir = kShippedMixContent;
    options.autoplay = PaperRoute::Options::Autoplay::Passive;
    options.frames = 600;
    options.seed = 1;
    PaperRoute::GameSession session(options);
    ASSERT_EQ(session.Status(), 0);
    Engine::Runtime& runtime = session.Runtime();
    auto& audio = runtime.GetService<Engine::AudioService>();
    ASSERT_TRUE(audio.IsSilent());
    ASSERT_TRUE(session.Start());

    struct Heard {
        float peak = 0;
        double rms = 0;
    };
    std::vector<float> frame(Engine::Synth::kSampleRate / 60);
    const auto hear = [&](int frames) {
        Heard heard;
        double sum = 0;
        for (int i = 0; i < frames; ++i) {
            session.Step();
            audio.RenderMix(frame);
            for (float s : frame) {
                heard.peak = std::max(heard.peak, std::abs(s));
                sum += double(s) * s;
            }
        }
        heard.rms = std::sqrt(sum / double(frames * frame.size()));
        return heard;
    };
    hear(60);  // the level settles in; the tutorial is tapped away
    const Heard full = hear(60);
    EXPECT_GT(full.peak, 0.1f) << "the music is heard";
    EXPECT_LT(full.peak, Engine::Mixer::kCeiling) << "and leaves room for the effects";
    EXPECT_GT(full.rms, 0.02);

    const auto controllers = runtime.Scenes().FindAll<Velkin::Gameplay::SlowMotionController>();
    ASSERT_EQ(controllers.size(), 1u);
    Engine::SceneObject& attacker = runtime.Scenes().Active().CreateObject("Attacker");
    controllers.front()->RequestUntimedSlowMotion(&attacker);
    hear(60);  // easing in
    const Heard slow = hear(60);
    EXPECT_NEAR(runtime.GetTime().TimeScale(), 0.25f, 0.02f);
    EXPECT_LT(slow.rms, 0.7 * full.rms) << "full " << full.rms << ", slowed " << slow.rms;
    EXPECT_LT(slow.peak, full.peak);
}

}  // namespace
