#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Error.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Audio/AudioData.h"
#include "velkin/Audio/AudioPlayer.h"
#include "velkin/Audio/CrossSceneAudio.h"
#include "velkin/Audio/MusicHandover.h"

using namespace Velkin::Audio;

namespace VelkinTest {
namespace {

class Players : public Fixture {
protected:
    // The types must be known before content that names them is loaded. The silent output still
    // keeps track of what plays, which the tests rely on.
    Players() {
        Engine::RegisterAudioTypes(runtime.Types());  // the source and clips that content names
        runtime.AddService<Engine::AudioService>(runtime, Engine::AudioOutput::Silent);
    }

    // A clip of silence `seconds` long.
    Engine::AudioClip& Clip(const std::string& name, float seconds) {
        // The sample count is seconds times the rate, so the clip has a real playing time without
        // any sound. Clips sit behind unique_ptr, so references handed out stay valid when the
        // vector grows.
        clips.push_back(Engine::AudioClip::FromSamples(
            name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * Engine::Synth::kSampleRate), 0)));
        return *clips.back();
    }
    AudioData& Set(std::vector<Engine::AudioClip*> members) {
        sets.push_back(std::make_unique<AudioData>());
        for (Engine::AudioClip* clip : members) sets.back()->clips.emplace_back(clip);
        return *sets.back();
    }
    // A player on a new object with a source, fields set before it is created.
    AudioPlayer& Player(AudioData& set, const std::function<void(AudioPlayer&)>& configure = {}) {
        Engine::SceneObject& object = scene->CreateObject("Music");
        // Inactive while being put together, so the player starts only at SetActive(true), with
        // its source, set and configured fields in place.
        object.SetActive(false);
        object.AddComponent<Engine::AudioSource>();
        AudioPlayer& player = object.AddComponent<AudioPlayer>();
        player.audioResource = &set;
        if (configure) configure(player);
        object.SetActive(true);
        return player;
    }

    // Declared before the runtime's scenes use them; the fixture's runtime goes first.
    std::vector<std::unique_ptr<Engine::AudioClip>> clips;
    std::vector<std::unique_ptr<AudioData>> sets;
};

TEST_F(Players, LoopedWithAlwaysDifferentClipsNeverRepeatsOneAndPlaysOnWithoutAGap) {
    AudioData& set = Set({&Clip("a", 0.25f), &Clip("b", 0.5f), &Clip("c", 0.75f)});
    AudioPlayer& player = Player(set, [](AudioPlayer& p) { p.playOnStart = p.isLooped = p.clipsAlwaysDifferent = true; });
    Frames(1);
    Engine::AudioSource& source = *player.audioSource;
    EXPECT_FALSE(source.playOnCreation);
    std::vector<std::string> played{source.Clip()->Name()};
    int silentFrames = 0;
    // Twenty seconds at 60 frames a second. Without repeats the slowest mix switches between 0.5
    // and 0.75, about 0.625 a clip, giving some 31 clips and clearing the bound of 25.
    for (int i = 0; i < 60 * 20; ++i) {
        Frames(1);
        if (!source.IsPlaying()) ++silentFrames;
        if (source.Clip()->Name() != played.back()) played.push_back(source.Clip()->Name());
    }
    EXPECT_GT(played.size(), 25u);
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 3u);
    for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "at play " << i;
    EXPECT_LE(silentFrames, static_cast<int>(played.size())) << "at most a frame between clips";
}

// The next clip starts after the playing one's length over the pitch the source plays it
// at, in game time: at full speed as it falls silent, in slow motion later.
TEST_F(Players, TheNextLoopedClipStartsAfterThePlayingOneAtItsPitchInGameTime) {
    struct Case {
        float pitch, timeScale, secondsPerClip;
    };
    constexpr float kStep = 0.005f;
    // At pitch 2 a 0.6 second clip lasts 0.3, at 0.5 it lasts 1.2. Time scale 0.25 leaves the wait
    // at 0.6 of game time, which is 2.4 seconds of real time.
    for (const Case c : {Case{1, 1, 0.6f}, Case{2, 1, 0.3f}, Case{0.5f, 1, 1.2f}, Case{1, 0.25f, 0.6f}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
        AudioData& set = Set({&Clip("a", 0.6f), &Clip("b", 0.6f)});
        AudioPlayer& player = Player(set, [&](AudioPlayer& p) {
            p.playOnStart = p.isLooped = p.clipsAlwaysDifferent = true;
            p.GetSceneObject().GetComponent<Engine::AudioSource>()->pitch = c.pitch;
        });
        runtime.GetTime().SetTimeScale(c.timeScale);
        runtime.Step(kStep);
        Engine::AudioSource& source = *player.audioSource;
        EXPECT_FLOAT_EQ(source.PlayLength(), c.secondsPerClip);
        std::vector<float> starts{runtime.GetTime().GameTime()};
        const Engine::AudioClip* playing = source.Clip();
        int silentSteps = 0;
        while (starts.size() < 5) {
            runtime.Step(kStep);
            if (!source.IsPlaying()) ++silentSteps;
            if (source.Clip() != playing) {
                playing = source.Clip();
                starts.push_back(runtime.GetTime().GameTime());
            }
            // Four gaps of at most 1.2 seconds come to 4.8, so reaching 10 means no further clip
            // is coming.
            ASSERT_LT(runtime.GetTime().GameTime() - starts.front(), 10.0f) << "the loop stopped";
        }
        for (std::size_t i = 1; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i] - starts[i - 1], c.secondsPerClip, 1.5f * kStep * c.timeScale) << "clip " << i;
        // In slow motion the sound ends well before the next start, so silence is expected there
        // and not counted against the loop. Five starts have four gaps, hence the 4.
        if (c.timeScale == 1) {
            EXPECT_LE(silentSteps, 4) << "at most a step between clips";
        }
        // Removes this loop so that it does not go on playing through the next case, and puts the
        // time scale back.
        Engine::DestroyImmediate(player.GetSceneObject());
        runtime.GetTime().SetTimeScale(1);
    }
}

// A loop started again is one loop: the first chain of clips does not play on underneath,
// cutting each clip of the new one short.
TEST_F(Players, PlayingALoopAgainRestartsItInsteadOfStartingASecond) {
    AudioData& set = Set({&Clip("a", 0.5f), &Clip("b", 0.5f)});
    AudioPlayer& player = Player(set, [](AudioPlayer& p) { p.playOnStart = p.isLooped = p.clipsAlwaysDifferent = true; });
    Frames(12);
    player.Play();  // 0.2 s in; the first chain's next clip was due at 0.5 s
    Engine::AudioSource& source = *player.audioSource;
    // Read after Play, so the restart's own clip is not counted as a change. The clip after the
    // one at 1.7 would start at 2.2, beyond the last frame at 2.1, while a surviving first chain
    // would add changes such as one at 0.5.
    const Engine::AudioClip* playing = source.Clip();
    int changes = 0;
    for (int i = 0; i < 114; ++i) {  // up to 2.1 s: clips start at 0.7, 1.2 and 1.7 s
        Frames(1);
        if (source.Clip() != playing) ++changes;
        playing = source.Clip();
    }
    EXPECT_EQ(changes, 3);
}

TEST_F(Players, ASingleClipThatMustDifferPlaysAgainInsteadOfDrawingForever) {
    Engine::AudioClip& only = Clip("only", 0.5f);
    // Two entries but one clip: drawing until a different clip comes up would not end, so the
    // repeat has to be accepted. After 91 frames, about 1.5 seconds, the half-second clip plays
    // only if it started again.
    AudioData& set = Set({&only, &only});
    AudioPlayer& player = Player(set, [](AudioPlayer& p) { p.playOnStart = p.isLooped = p.clipsAlwaysDifferent = true; });
    Frames(1);
    EXPECT_EQ(player.audioSource->Clip(), &only);
    Frames(90);
    EXPECT_TRUE(player.audioSource->IsPlaying());
}

TEST_F(Players, WithoutPlayOnStartNothingPlaysUntilAskedAndADelayedPlayWaitsInGameTime) {
    AudioData& set = Set({&Clip("a", 5.0f)});
    AudioPlayer& player = Player(set);
    Frames(5);
    EXPECT_FALSE(player.audioSource->IsPlaying());
    runtime.GetTime().SetTimeScale(0.5f);
    player.Play(1.0f);
    // At half speed 100 frames are 0.83 seconds of game time, short of the 1 second delay, and 130
    // frames are 1.08.
    Frames(100);
    EXPECT_FALSE(player.audioSource->IsPlaying());
    Frames(30);
    EXPECT_TRUE(player.audioSource->IsPlaying());
    // Not looped: nothing is scheduled after the clip.
    EXPECT_FALSE(player.IsInvoking("Play"));
}

TEST_F(Players, AnEmptySetFailsWithTheEmptyListError) {
    AudioData& set = Set({});
    AudioPlayer& player = Player(set);
    Frames(1);
    try {
        player.Play();
        FAIL() << "expected an error";
    } catch (const Engine::Error& error) {
        EXPECT_STREQ(error.what(), "You trying to get random element from null or empty list!");
    }
}

// The music sits inside the level's shared objects, as levels place it: only the music
// itself may survive, never the objects around it.
TEST_F(Players, TheMusicCarriesOnAcrossALevelLoadWithOneInstance) {
    // Both levels use this text, so each load brings another CrossSceneAudio under a holder. The
    // sources do not play on creation, which leaves the player as the only one to start a voice.
    const std::string level = R"({"objects": [{"name": "Level Common",
        "components": [{"type": "AudioSource", "playOnCreation": false}],
        "children": [{"name": "Music", "components": [
            {"type": "AudioSource", "playOnCreation": false},
            {"type": "CrossSceneAudio", "audioResource": {"asset": "Tracks"}, "playOnStart": true, "isLooped": true}]}]}]})";
    UseContent({{"resources/Song.json", R"({"type": "AudioClip", "sound": "music"})"},
                {"resources/Tracks.json", R"({"type": "AudioData", "clips": [{"asset": "Song"}]})"},
                {"scenes/Level_1.json", level},
                {"scenes/Level_2.json", level}},
               {"Level_1", "Level_2"});
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level_1"));
    Frames(2);
    std::vector<CrossSceneAudio*> found = runtime.Scenes().FindAll<CrossSceneAudio>();
    ASSERT_EQ(found.size(), 1u);
    const Engine::Ref<CrossSceneAudio> first(found[0]);
    ASSERT_TRUE(first->audioSource->IsPlaying());
    Engine::AudioService& audio = runtime.GetService<Engine::AudioService>();
    EXPECT_EQ(audio.PlayingCount(), 1u);

    ASSERT_TRUE(runtime.Scenes().LoadNow("Level_2"));
    Frames(2);
    found = runtime.Scenes().FindAll<CrossSceneAudio>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], first.Get()) << "the one already playing survives";
    EXPECT_TRUE(first->audioSource->IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 1u) << "the newcomer never started a second voice";
    // A holder kept alive along with its music would bring the count to 3.
    EXPECT_EQ(runtime.Scenes().FindAll<Engine::AudioSource>().size(), 2u)
        << "the new level's holder and the music: the old holder stayed behind";

    ASSERT_TRUE(runtime.Scenes().LoadNow("Level_1"));
    Frames(2);
    EXPECT_EQ(runtime.Scenes().FindAll<CrossSceneAudio>().size(), 1u);
    EXPECT_EQ(audio.PlayingCount(), 1u);
}

// A scene with another track takes the music over: the one playing fades out (a pause
// holds the fade where it stands) and goes, the new one fades in. Music placed without a
// handover of its own gives way at once.
TEST_F(Players, AnotherTrackTakesOverByFadingWhileAPauseHoldsTheFade) {
    const auto scene = [](const char* track, bool handover) {
        return std::string(R"({"objects": [{"name": "Music", "components": [
            {"type": "AudioSource", "volume": 0.5, "loop": true, "playOnCreation": false, "group": "Music"},)") +
               (handover ? R"({"type": "MusicHandover", "_fadeTime": 1},)" : "") +
               R"({"type": "CrossSceneAudio", "audioResource": {"asset": ")" + track + R"("}, "playOnStart": true}]}]})";
    };
    UseContent({{"resources/Song.json", R"({"type": "AudioClip", "sound": "music"})"},
                {"resources/Tune.json", R"({"type": "AudioClip", "sound": "music"})"},
                {"resources/Songs.json", R"({"type": "AudioData", "clips": [{"asset": "Song"}]})"},
                {"resources/Tunes.json", R"({"type": "AudioData", "clips": [{"asset": "Tune"}]})"},
                {"scenes/Old.json", scene("Songs", false)},
                {"scenes/Street.json", scene("Tunes", true)},
                {"scenes/Menu.json", scene("Songs", true)}},
               {"Old", "Street", "Menu"});
    using Volumes = std::vector<std::pair<std::string, float>>;
    const auto volumes = [&] {
        Volumes out;
        for (const Engine::AudioSource* source : runtime.Scenes().FindAll<Engine::AudioSource>())
            if (source->IsPlaying()) out.emplace_back(source->Clip()->Name(), source->volume);
        std::sort(out.begin(), out.end());
        return out;
    };
    ASSERT_TRUE(runtime.Scenes().LoadNow("Old"));
    Frames(2);
    EXPECT_EQ(volumes(), (Volumes{{"Song", 0.5f}})) << "the first scene's music starts as set";
    ASSERT_TRUE(runtime.Scenes().LoadNow("Street"));
    Frames(1);
    ASSERT_EQ(volumes().size(), 1u) << "the old music could not fade: it went at once";
    EXPECT_EQ(volumes()[0].first, "Tune");
    EXPECT_LT(volumes()[0].second, 0.05f) << "and the new one fades in";
    Frames(60);
    EXPECT_EQ(volumes(), (Volumes{{"Tune", 0.5f}}));

    ASSERT_TRUE(runtime.Scenes().LoadNow("Menu"));
    Frames(30);
    const Volumes halfway = volumes();
    ASSERT_EQ(halfway.size(), 2u);
    EXPECT_NEAR(halfway[0].second, halfway[1].second, 0.03f) << "equal shares half way";
    EXPECT_NEAR(halfway[0].second, 0.5f * std::sqrt(0.5f), 0.03f);
    runtime.GetTime().SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(volumes(), halfway) << "a pause holds the fade";
    runtime.GetTime().SetTimeScale(1);
    Frames(32);
    EXPECT_EQ(volumes(), (Volumes{{"Song", 0.5f}}));
    EXPECT_EQ(runtime.Scenes().FindAll<CrossSceneAudio>().size(), 1u);
}

}  // namespace
}  // namespace VelkinTest
