#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

// The types are registered up front so that the content test can create AudioSource and AudioClip
// from their names in JSON.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        RegisterAudioTypes(runtime.Types());
        runtime.Scenes().ReplaceWithEmpty("Test");
    }

    // A source whose fields are set before it joins the running scene.
    AudioSource& AddSource(AudioClip* clip, bool playOnCreation = false, bool loop = false) {
        // The scene is already running, so playOnCreation is acted on as the component is added.
        // Building the source first makes sure the clip and the flags are in place by then.
        auto source = std::make_unique<AudioSource>();
        source->clip = clip;
        source->playOnCreation = playOnCreation;
        source->loop = loop;
        auto& object = runtime.Scenes().Active().CreateObject("Speaker");
        return static_cast<AudioSource&>(object.AddComponent(std::move(source)));
    }

    Runtime runtime;
    AudioService& audio = runtime.AddService<AudioService>(runtime, AudioOutput::Silent);
    std::unique_ptr<AudioClip> coin = AudioClip::Generated("coin");
};

// The clip must be longer than 0.2 s for the step of length - 0.05 to stop well inside it. The
// next step of 0.1 ends 0.05 s after the clip does.
TEST_F(AudioSourceTest, PlaysForTheClipLengthOfUnscaledTime) {
    auto& source = AddSource(coin.get());
    const float length = source.ClipLength();
    ASSERT_GT(length, 0.2f);
    EXPECT_FALSE(source.IsPlaying()) << "playOnCreation is off";

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    runtime.GetTime().SetTimeScale(0);  // a paused game still finishes its sounds
    runtime.Step(length - 0.05f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 1u);
    runtime.Step(0.1f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0u);
}

// Measured from the first Play, the second step ends at 1.5 lengths, where the old voice would be
// over; measured from the restart it is at 0.75. The last step takes that to 1.25.
TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
    auto& source = AddSource(coin.get());
    const float length = source.ClipLength();
    source.Play();
    runtime.Step(length * 0.75f);
    source.Play();
    runtime.Step(length * 0.75f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 1u) << "one voice per source";
    runtime.Step(length * 0.5f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    auto& source = AddSource(coin.get(), false, true);
    source.Play();
    // Ten half lengths make five full passes, far beyond the end of a sound that does not loop.
    for (int i = 0; i < 10; ++i) runtime.Step(source.ClipLength() * 0.5f);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0u);
    source.Stop();  // stopping a stopped source is harmless
}

TEST_F(AudioSourceTest, PlayOnCreationStartsAsTheComponentIsCreated) {
    auto& source = AddSource(coin.get(), true);
    EXPECT_TRUE(source.IsPlaying());
    auto& silent = AddSource(nullptr, true);  // no clip yet: nothing to play, and no complaint
    EXPECT_FALSE(silent.IsPlaying());
    EXPECT_EQ(silent.ClipLength(), 0.0f);
}

// Both sources loop and no time passes, so they can fall silent only through being disabled or
// destroyed.
TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsIt) {
    auto& disabled = AddSource(coin.get(), true, true);
    auto& destroyed = AddSource(coin.get(), true, true);
    ASSERT_EQ(audio.PlayingCount(), 2u);
    disabled.SetEnabled(false);
    EXPECT_FALSE(disabled.IsPlaying());
    DestroyImmediate(destroyed.GetSceneObject());
    // The destroyed source can no longer be asked, so the service's voice count answers for both.
    EXPECT_EQ(audio.PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, AnEmptyClipPlaysNothing) {
    auto empty = AudioClip::FromSamples("Nothing", {});
    auto& source = AddSource(empty.get());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    // 0 is the id returned when no voice was started.
    EXPECT_EQ(audio.Play(*empty), 0u);
}

// Coin.json in the resources folder is what {"asset": "Coin"} refers to. Both sources have to
// share the one loaded clip, and its length can be compared with the fixture's clip because both
// are generated from the same sound name.
TEST_F(AudioSourceTest, ContentNamesTheClipAssetAndThePlayOnCreationSwitch) {
    TestSupport::TempDir dir;
    dir.Write("content/build.json", R"({"scenes": ["Street"]})");
    dir.Write("content/resources/Coin.json", R"({"type": "AudioClip", "sound": "coin"})");
    dir.Write("content/scenes/Street.json", R"({"objects": [
        {"name": "Jingle", "components": [{"type": "AudioSource", "clip": {"asset": "Coin"}, "volume": 0.5}]},
        {"name": "Music", "components": [{"type": "AudioSource", "clip": {"asset": "Coin"}, "loop": true,
                                          "playOnCreation": false}]}]})");
    runtime.SetContent(std::make_unique<ContentLibrary>(dir.Path() / "content", runtime.Types()));
    ASSERT_TRUE(runtime.Scenes().LoadNow("Street"));

    auto* jingle = runtime.Scenes().FindObject("Jingle")->GetComponent<AudioSource>();
    auto* music = runtime.Scenes().FindObject("Music")->GetComponent<AudioSource>();
    ASSERT_TRUE(jingle && music);
    EXPECT_TRUE(jingle->IsPlaying()) << "playOnCreation is on unless content turns it off";
    EXPECT_FLOAT_EQ(jingle->volume, 0.5f);
    EXPECT_FLOAT_EQ(jingle->ClipLength(), coin->Length());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->Clip(), jingle->Clip()) << "one shared asset";
}

TEST(AudioSourceWithoutService, WritesOneErrorAndStaysSilent) {
    Runtime runtime;
    runtime.Scenes().ReplaceWithEmpty("Test");
    auto coin = AudioClip::Generated("coin");
    auto& source = runtime.Scenes().Active().CreateObject("Speaker").AddComponent<AudioSource>();
    // The clip is set after the source was added, so creation had nothing to play and logged
    // nothing. The error counted below comes from the two Play calls, which must share a single
    // line.
    source.clip = coin.get();
    LogCapture log;
    source.Play();
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no AudioService"), std::string::npos) << log.Errors()[0];
}

// SDL's dummy driver stands in for a machine without a sound card. Playback is timed by
// the runtime's clock whether or not the mixer runs.
TEST(AudioDevice, SilentAndMixedPlaybackAreTimedAlikeAndOnlyTheMissingDeviceIsReported) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Case {
        AudioOutput output;
        bool silent;
        std::size_t infoLines;
    };
    // The same dummy driver counts as no device for AudioOutput::Device, which goes silent and
    // says so once, while MixerOnAnyDriver accepts it and has nothing to report. All playback
    // checks below must hold for both.
    for (const Case c : {Case{AudioOutput::Device, true, 1}, Case{AudioOutput::MixerOnAnyDriver, false, 0}}) {
        SCOPED_TRACE(int(c.output));
        LogCapture log;
        Runtime runtime;
        runtime.Scenes().ReplaceWithEmpty("Test");
        auto& audio = runtime.AddService<AudioService>(runtime, c.output);
        EXPECT_EQ(audio.IsSilent(), c.silent);
        auto hit = AudioClip::Generated("hit");
        const VoiceId first = audio.Play(*hit);
        const VoiceId second = audio.Play(*hit, 0.3f, true);
        audio.SetVolume(second, 0.2f);
        EXPECT_NE(first, second);
        EXPECT_TRUE(audio.IsPlaying(first));
        // The step ends just past the clip, so the one-shot voice is over and the looping one goes
        // on.
        runtime.Step(hit->Length() + 0.01f);
        EXPECT_FALSE(audio.IsPlaying(first));
        EXPECT_TRUE(audio.IsPlaying(second));
        audio.Play(*hit);
        audio.StopAll();
        EXPECT_FALSE(audio.IsPlaying(second));
        EXPECT_EQ(audio.PlayingCount(), 0u);

        // The message after << is evaluated only when the check fails, and then the list has a
        // first entry to show.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
        ASSERT_EQ(log.Infos().size(), c.infoLines) << "one line for the whole session, not per sound";
        if (c.infoLines) {
            EXPECT_NE(log.Infos()[0].find("No audio device"), std::string::npos) << log.Infos()[0];
            EXPECT_NE(log.Infos()[0].find("dummy"), std::string::npos) << log.Infos()[0];
        }
    }
}

// A WAV in a format other than the clip's: 8-bit stereo at 22050 Hz.
std::string EightBitStereoWav(std::size_t frames) {
    // Appends the lowest bytes of v, least significant first, as WAV headers need. For 22050
    // (0x5622) and two bytes that is 0x22, then 0x56.
    auto le = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
    };
    std::string wav = "RIFF";
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk
    // and 8 for the data chunk's header make 36, plus the samples. A frame is 2 bytes, one per
    // channel, so 11025 frames give 22086.
    le(wav, std::uint32_t(36 + frames * 2), 4);
    wav += "WAVEfmt ";
    // The fmt chunk: 16 bytes long, PCM, 2 channels, frames per second, bytes per second, bytes
    // per frame, bits per sample. The rates have to agree with each other: 22050 frames of 2 bytes
    // are 44100 bytes a second.
    le(wav, 16, 4);
    le(wav, 1, 2);
    le(wav, 2, 2);
    le(wav, 22050, 4);
    le(wav, 22050 * 2, 4);
    le(wav, 2, 2);
    le(wav, 8, 2);
    wav += "data";
    le(wav, std::uint32_t(frames * 2), 4);
    // A square wave with a period of 20 frames. 8-bit WAV samples are unsigned around 128, so 0xC0
    // is 64 above the middle and 0x40 is 64 below. Both channels carry the same value, so mixing
    // them cannot cancel the sound.
    for (std::size_t i = 0; i < frames; ++i) wav += (i % 20 < 10) ? "\xC0\xC0" : "\x40\x40";
    return wav;
}

TEST(AudioClipFile, AWavIsConvertedToTheClipFormat) {
    TestSupport::TempDir dir;
    auto clip = std::make_unique<AudioClip>();
    // Only the path is assigned; the file is read when the clip is first asked for its data. 11025
    // frames at 22050 Hz last 0.5 s, and the tolerance leaves room for rounding in the resampling.
    clip->file = dir.Write("half.wav", EightBitStereoWav(11025)).string();
    EXPECT_NEAR(clip->Length(), 0.5f, 0.002f);
    EXPECT_EQ(clip->SampleRate(), Synth::kSampleRate);
    // Length and rate would also be right for a silent result, so this checks that the sound
    // itself came through.
    EXPECT_TRUE(std::any_of(clip->Samples().begin(), clip->Samples().end(), [](std::int16_t s) { return s != 0; }));
}

TEST(AudioClipFile, AMissingFileIsOneErrorNamingItAndAnEmptyClip) {
    LogCapture log;
    AudioClip clip;
    clip.SetName("Siren");
    clip.file = "/nonexistent/siren.wav";
    // This query triggers the load. The failure has to show up as an empty clip and one error line
    // carrying both the path and the clip's name, not as an exception.
    EXPECT_TRUE(clip.IsEmpty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("/nonexistent/siren.wav"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("Siren"), std::string::npos);
}

}  // namespace
// The player's switches scale whole groups: voices already playing and those started later.
TEST_F(AudioSourceTest, AGroupVolumeScalesItsVoicesOnly) {
    auto tone = AudioClip::Generated("music");
    AudioSource& music = AddSource(tone.get(), false, true);
    music.group = AudioGroup::Music;
    AudioSource& sound = AddSource(tone.get(), false, true);
    const auto peak = [&] {
        std::vector<float> mix(2048);
        audio.ResetMixMeters();
        audio.RenderMix(mix);
        float loudest = 0;
        for (const float s : mix) loudest = std::max(loudest, std::abs(s));
        return loudest;
    };
    music.Play();
    const float musicAlone = peak();
    ASSERT_GT(musicAlone, 0.01f);
    audio.SetGroupVolume(AudioGroup::Music, 0);
    EXPECT_EQ(peak(), 0.0f) << "the playing music went quiet";
    sound.Play();
    EXPECT_GT(peak(), 0.01f) << "other sounds play on";
    sound.Stop();
    music.Play();  // restarted while muted: still muted
    EXPECT_EQ(peak(), 0.0f);
    music.SetVolume(0.5f);
    EXPECT_EQ(peak(), 0.0f) << "the voice's own volume does not undo its group's";
    audio.SetGroupVolume(AudioGroup::Music, 1);
    EXPECT_GT(peak(), 0.01f);
}

}  // namespace Engine
