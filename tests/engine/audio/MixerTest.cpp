#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace Engine {
namespace {

constexpr int kRate = 1000;  // small numbers keep the sample counts readable

Mixer::Samples Constant(std::size_t count, std::int16_t value) {
    return std::make_shared<const std::vector<std::int16_t>>(count, value);
}

float PeakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// How many leading samples of the rendered stream are not silent.
std::size_t SoundingLength(Mixer& mixer, std::size_t render) {
    std::vector<float> out(render);
    mixer.Render(out);
    std::size_t n = 0;
    while (n < out.size() && out[n] != 0.0f) ++n;
    return n;
}

TEST(Mixer, PitchChangesHowLongAVoiceSoundsAndLoopsWrapAround) {
    struct Case {
        float pitch;
        bool loop;
        std::size_t sounding;
    };
    for (const Case c : {Case{1.0f, false, 100}, Case{2.0f, false, 50}, Case{0.5f, false, 200}, Case{1.0f, true, 400}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " looped" : ""));
        Mixer mixer(kRate);
        mixer.Add(1, Constant(100, 8000), kRate, {.volume = 1.0f, .pitch = c.pitch, .loop = c.loop});
        EXPECT_EQ(SoundingLength(mixer, 400), c.sounding);
    }
}

TEST(Mixer, AClipAtAnotherRateIsResampledAndVolumeScalesIt) {
    Mixer mixer(kRate);
    mixer.Add(1, Constant(100, 16384), 2 * kRate, {.volume = 0.5f});
    std::vector<float> out(100);
    mixer.Render(out);
    EXPECT_NEAR(out[10], 0.25f, 1e-4f);
    EXPECT_EQ(out[60], 0.0f) << "100 samples at twice the rate last 50 output samples";
    mixer.SetVolume(1, 0.0f);
    mixer.Remove(1);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(Mixer, ASumBeyondFullScaleIsLimitedAndTheGainComesBackAfterwards) {
    Mixer mixer(kRate * 10);
    // Forty short bursts at full scale on top of a quiet loop: forty times too loud.
    mixer.Add(100, Constant(10, 3000), kRate * 10, {.volume = 1.0f, .loop = true});
    for (std::uint64_t id = 1; id <= 20; ++id) mixer.Add(id, Constant(500, 32767), kRate * 10, {});
    std::vector<float> burst(500);
    mixer.Render(burst);
    EXPECT_GT(mixer.GetMeters().inputPeak, 10.0f);
    EXPECT_LT(PeakOf(burst), 1.0f);
    EXPECT_LE(PeakOf(burst), Mixer::kCeiling + 1e-4f) << "after the first sample the limiter holds the ceiling";
    EXPECT_LT(mixer.GetMeters().lowestGain, 0.1f);

    std::vector<float> after(10000);  // a second: five release times
    mixer.Render(after);
    EXPECT_NEAR(after.back(), 3000.0f / 32768.0f, 0.003f) << "the loop under the burst is back at its own level";
}

TEST(Mixer, BeyondTheVoiceLimitTheOldestEffectMakesRoomAndLoopsStay) {
    Mixer mixer(kRate);
    mixer.Add(1, Constant(100, 100), kRate, {.loop = true});
    for (std::uint64_t id = 2; id <= Mixer::kMaxVoices + 5; ++id) mixer.Add(id, Constant(100, 100), kRate, {});
    EXPECT_EQ(mixer.VoiceCount(), Mixer::kMaxVoices);
    // The loop still sounds alone once the effects have ended.
    std::vector<float> out(300);
    mixer.Render(out);
    EXPECT_NEAR(out.back(), 100.0f / 32768.0f, 1e-6f);
}

// A source's pitch variation draws from the audio service's own generator: the game's
// shared one (enemy rewards, level parts) gives the same sequence with sound as without.
TEST(AudioSourcePitch, EachPlayDrawsItsOwnPitchWithoutTouchingTheGamesRandomSequence) {
    Runtime runtime;
    RegisterAudioTypes(runtime.Types());
    runtime.Scenes().ReplaceWithEmpty("Test");
    auto& audio = runtime.AddService<AudioService>(runtime, AudioOutput::Silent);
    auto clip = AudioClip::FromSamples("tone", std::vector<std::int16_t>(44100, 1000));
    auto& source = runtime.Scenes().Active().CreateObject("Speaker").AddComponent<AudioSource>();
    source.clip = clip.get();
    source.pitchVariation = 0.2f;

    Random reference(7);
    runtime.GetRandom().Seed(7);
    std::vector<float> lengths;
    for (int i = 0; i < 8; ++i) {
        source.Play();
        // How long the voice lasts tells its pitch: a second of samples at pitch p lasts 1/p.
        float t = 0;
        while (source.IsPlaying() && t < 2.0f) {
            runtime.Step(0.005f);
            t += 0.005f;
        }
        lengths.push_back(t);
    }
    EXPECT_EQ(runtime.GetRandom().Value(), reference.Value());
    const auto [shortest, longest] = std::minmax_element(lengths.begin(), lengths.end());
    EXPECT_GE(*shortest, 1.0f / 1.2f - 0.01f);
    EXPECT_LE(*longest, 1.0f / 0.8f + 0.01f);
    EXPECT_GT(*longest - *shortest, 0.05f) << "the plays differ in pitch";
    EXPECT_EQ(audio.PlayingCount(), 0u);
}

}  // namespace
}  // namespace Engine
