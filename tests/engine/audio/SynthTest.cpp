/*
 * Checks the built-in generated sounds, both as raw samples and as the clips made from them. The
 * tests walk the list of sound names, so a newly listed sound meets the same demands on level,
 * repeatability and length. An unknown name gives no samples, yet still yields a usable empty
 * clip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// Widens to int before taking the magnitude, because the lowest sample, -32768, has no positive
// counterpart in 16 bits. An empty vector gives 0.
int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

TEST(Synth, EverySoundIsAudibleRepeatableAndAsLongAsItsSamples) {
    ASSERT_EQ(Synth::SoundNames().size(), 11u);
    for (std::string_view name : Synth::SoundNames()) {
        SCOPED_TRACE(std::string(name));
        const auto samples = Synth::Generate(name);
        ASSERT_TRUE(samples.has_value());
        ASSERT_FALSE(samples->empty());
        EXPECT_GT(Peak(*samples), 16000) << "normalised to a clearly audible level";
        EXPECT_EQ(*Synth::Generate(name), *samples) << "no randomness from outside";
        // Sounds start and end near silence, so they do not click when they start or stop.
        EXPECT_LT(std::abs(int(samples->front())), 2000);
        EXPECT_LT(std::abs(int(samples->back())), 2000);

        const auto clip = AudioClip::Generated(name);
        EXPECT_EQ(clip->Samples(), *samples);
        EXPECT_FLOAT_EQ(clip->Length(), float(double(samples->size()) / Synth::kSampleRate));
    }
}

TEST(Synth, EffectsAreShortAndTheMusicLoopIsAWholeNumberOfBeats) {
    for (std::string_view name : Synth::SoundNames()) {
        // The music lasts 8 seconds, far beyond the limit for effects.
        if (name == "music") continue;
        EXPECT_LE(AudioClip::Generated(name)->Length(), 1.5f) << name;
    }
    const auto music = *Synth::Generate("music");
    EXPECT_EQ(Synth::kSamplesPerMusicBeat, 22050u);
    EXPECT_EQ(music.size() % Synth::kSamplesPerMusicBeat, 0u);
    EXPECT_EQ(music.size() / Synth::kSamplesPerMusicBeat, std::size_t(Synth::kMusicBeats));
    EXPECT_FLOAT_EQ(AudioClip::Generated("music")->Length(), 8.0f);
}

TEST(Synth, UnknownSoundGivesAnEmptyClipAndOneErrorNamingTheChoices) {
    EXPECT_FALSE(Synth::Generate("whistle").has_value());
    // Capturing starts after the direct Generate call, so the one error counted below comes from
    // the clip.
    LogCapture log;
    const auto clip = AudioClip::Generated("whistle");
    EXPECT_TRUE(clip->IsEmpty());
    EXPECT_EQ(clip->Length(), 0.0f);
    // Asked a second time on purpose: an error logged on every use would raise the count.
    EXPECT_EQ(clip->Length(), 0.0f);
    ASSERT_EQ(log.Errors().size(), 1u) << "reported once, not on every use";
    EXPECT_NE(log.Errors()[0].find("unknown sound 'whistle'"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("coin"), std::string::npos);
}

}  // namespace
}  // namespace Engine
