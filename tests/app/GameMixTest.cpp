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

}  // namespace
