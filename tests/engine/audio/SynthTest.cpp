#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/BackgroundWork.h"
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
    ASSERT_EQ(Synth::SoundNames().size(), 12u);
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

TEST(Synth, EffectsAreShortAndTheMusicLoopsAreWholeNumbersOfBeats) {
    for (std::string_view name : Synth::SoundNames()) {
        if (name.starts_with("music")) continue;
        EXPECT_LE(AudioClip::Generated(name)->Length(), 1.5f) << name;
    }
    struct Loop {
        std::string_view name;
        std::size_t samplesPerBeat;
        int beats;
        float seconds;
    } const loops[] = {
        {"music", Synth::kSamplesPerMusicBeat, Synth::kMusicBeats, 16.0f},
        {"music-menu", Synth::kSamplesPerMenuBeat, Synth::kMenuBeats, 16.0f * 60.0f / 84.0f},
    };
    EXPECT_EQ(Synth::kSamplesPerMusicBeat, 22050u);
    EXPECT_EQ(Synth::kSamplesPerMenuBeat, 31500u);
    for (const Loop& loop : loops) {
        const auto music = *Synth::Generate(loop.name);
        EXPECT_EQ(music.size() % loop.samplesPerBeat, 0u) << loop.name;
        EXPECT_EQ(music.size() / loop.samplesPerBeat, std::size_t(loop.beats)) << loop.name;
        EXPECT_NEAR(AudioClip::Generated(loop.name)->Length(), loop.seconds, 1e-4f) << loop.name;
    }
}

// The tracks differ in character, not only in notes: the street loop is driven by drums
// (many sharp onsets), the menu loop is a slow swell, and the two stingers are short.
TEST(Synth, TheMusicTracksDifferInPaceAndLoudnessShape) {
    // Onsets per second: blocks of 10 ms whose level jumps to twice the recent level (the
    // blocks before, each weighing half as much as the next).
    const auto onsetsPerSecond = [](const std::vector<std::int16_t>& samples) {
        const std::size_t block = Synth::kSampleRate / 100;
        double previous = 0;
        int onsets = 0;
        for (std::size_t at = 0; at + block <= samples.size(); at += block) {
            double energy = 0;
            for (std::size_t i = at; i < at + block; ++i) energy += double(samples[i]) * samples[i];
            energy /= double(block);
            if (energy > 2.0 * previous && energy > 1e6) ++onsets;
            previous = 0.5 * previous + 0.5 * energy;
        }
        return double(onsets) / (double(samples.size()) / Synth::kSampleRate);
    };
    const double street = onsetsPerSecond(*Synth::Generate("music"));
    const double menu = onsetsPerSecond(*Synth::Generate("music-menu"));
    EXPECT_GT(street, 2.0 * menu) << "street " << street << " onsets/s, menu " << menu;
    EXPECT_GT(street, 3.0) << "a beat a second and more";
}

// The exact samples of every sound, as FNV-1a over the PCM values: the synthesis is tuned
// for speed now and then, and such work must leave what the player hears untouched.
TEST(Synth, EverySoundKeepsItsExactSamples) {
    const std::map<std::string_view, std::uint64_t> expected{
        {"throw", 0x6ed498fd7ddbc280ull},     {"hit", 0xb4931f72925c568full},   {"coin", 0xfd4a7d3dca3ae369ull},
        {"glass", 0x6c3bb764afb35ec5ull},     {"explosion", 0x4b97b25739c1cb99ull}, {"win", 0x7fa3f1b64f4bd710ull},
        {"lose", 0x6b4ddb07356160c3ull},      {"music", 0xd40e687254c390b1ull}, {"leap", 0x180828e9fb10d01aull},
        {"knockout", 0x3be1e02d7f3c0037ull}, {"click", 0x7f03a9d4838505d3ull}, {"music-menu", 0xb6342c67b7a10140ull},
    };
    for (std::string_view name : Synth::SoundNames()) {
        const auto samples = Synth::Generate(name);
        ASSERT_TRUE(samples.has_value()) << name;
        std::uint64_t hash = 1469598103934665603ull;
        for (std::int16_t sample : *samples) {
            hash ^= std::uint16_t(sample);
            hash *= 1099511628211ull;
        }
        ASSERT_TRUE(expected.contains(name)) << name;
        EXPECT_EQ(hash, expected.at(name)) << name;
    }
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

// A clip read from content is prepared as it is read (a sound by the background worker,
// which may or may not have come to it by the first use); what it plays, and the one error
// line of a clip that cannot be made, are those of a clip made on first use, and the line
// is written on first use, by the main thread.
TEST(Synth, PreparedClipsMatchClipsMadeOnFirstUse) {
    struct Case {
        std::string sound;
        std::string file;
        std::size_t errors;
    };
    const Case cases[] = {
        {"glass", "", 0},
        {"whistle", "", 1},
        {"", "", 1},
        {"", "/nonexistent/clip.wav", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound + c.file);
        AudioClip lazy;
        lazy.sound = c.sound;
        lazy.file = c.file;
        AudioClip prepared;
        prepared.sound = c.sound;
        prepared.file = c.file;
        LogCapture log;
        BackgroundWork work(true);
        prepared.Prepare(work);
        prepared.Prepare(work);  // a second call starts nothing more
        EXPECT_TRUE(log.Errors().empty()) << "nothing is reported before the clip is used";
        const std::vector<std::int16_t> samples = prepared.Samples();
        EXPECT_EQ(log.Errors().size(), c.errors);
        lazy.Samples();
        EXPECT_EQ(log.Errors().size(), 2 * c.errors);
        if (c.errors) {
            EXPECT_EQ(log.Errors()[0], log.Errors()[1]);
        }
        EXPECT_EQ(samples, lazy.Samples());
        prepared.Prepare(work);  // once made, the samples stay
        EXPECT_EQ(prepared.Samples(), samples);
    }
    // Told another sound after it was prepared, a clip plays what it says at its first use.
    BackgroundWork work;
    AudioClip changed;
    changed.sound = "glass";
    changed.Prepare(work);
    changed.sound = "coin";
    EXPECT_EQ(changed.Samples(), *Synth::Generate("coin"));
}

}  // namespace
}  // namespace Engine
