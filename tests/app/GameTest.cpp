#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "app/LevelLimit.h"
#include "app/ProgressCommand.h"
#include "app/StateHash.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Stores.h"
#include "tests/app/ShippedContent.h"
#include "tests/support/TempDir.h"
#include "velkin/Audio/CrossSceneAudio.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/Collectable.h"
#include "velkin/Gameplay/Dog.h"
#include "velkin/Gameplay/Enemy.h"
#include "velkin/Gameplay/CaughtBySubtitle.h"
#include "velkin/Gameplay/PauseController.h"
#include "velkin/Gameplay/ShopScreen.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using TestSupport::kShippedContent;

class Game : public ::testing::Test {
protected:
    // An empty scene name starts from the boot scene, which chooses the level itself; a name opens
    // that scene directly. The data folder is the same on every call, so runs within one test
    // share progress unless the test changes dataDir.
    PaperRoute::Options Headless(std::string scene, long frames) {
        return TestSupport::ShippedHeadless(dir.Path() / "data", std::move(scene), frames);
    }
    TestSupport::TempDir dir;
};

TEST_F(Game, LevelRunsAndWinsOnTheSpaceKey) {
    auto options = Headless("Level_1", 600);
    // The first touch ends the tutorial and starts the run.
    options.inputFile = dir.Write("space.txt", "20 tap 270 480\n100 key-down space\n101 key-up space\n");
    Engine::LogCapture log;
    EXPECT_EQ(PaperRoute::RunGame(options), 0);
    EXPECT_THAT(log.Details(), ElementsAre("GameStateLogger: OnGameRun", "GameStateLogger: OnGameWin",
                                         "GameStateLogger: OnGameFinish"));
    EXPECT_TRUE(log.Errors().empty());
}

// A player's start shows the home screen; --home shows it to a scripted run too, and its
// PLAY button opens the level played last.
TEST_F(Game, TheBootSceneWaitsOnItsMenuUnlessTheRunGoesStraightIntoPlay) {
    struct Case {
        bool home;
        std::string input;
        std::string sceneAfter;
    };
    for (const Case& c : {Case{false, "", "Boot"}, Case{true, "5 tap 10 10\n", "Boot"},
                          Case{false, "5 tap 10 10\n", "Level_1"}, Case{true, "20 tap 270 315\n", "Level_1"}}) {
        SCOPED_TRACE(c.input + (c.home ? " home" : ""));
        auto options = Headless("", 60);
        options.home = c.home;
        if (!c.input.empty()) options.inputFile = dir.Write("menu.txt", c.input);
        PaperRoute::GameSession session(options);
        ASSERT_TRUE(session.Start());
        while (!session.Finished()) session.Step();
        EXPECT_EQ(session.Runtime().Scenes().Active().Name(), c.sceneAfter);
    }
}

// The shop's carousel turns by a swipe (one card per drag), by a tap on the 3D preview
// (found by a ray from the camera) and not by a tap on the empty lawn beside it.
TEST_F(Game, TheShopCarouselTurnsBySwipesAndTapsOnThePreview) {
    struct Case {
        std::string input;
        int index;
    };
    for (const Case& c : {Case{"", 0}, Case{"30 touch-down 0 420 500\n32 touch-move 0 300 500\n34 touch-move 0 150 500\n"
                                             "36 touch-up 0 150 500\n", 1},
                          Case{"30 touch-down 0 150 500\n34 touch-move 0 420 500\n36 touch-up 0 420 500\n", 3},
                          Case{"30 tap 270 640\n50 tap 270 640\n", 2}, Case{"30 tap 30 520\n", 0}}) {
        SCOPED_TRACE(c.input);
        auto options = Headless("Shop", 60);
        if (!c.input.empty()) options.inputFile = dir.Write("shop.txt", c.input);
        PaperRoute::GameSession session(options);
        ASSERT_TRUE(session.Start());
        while (!session.Finished()) session.Step();
        const auto* shop = session.Runtime().Scenes().FindFirst<Velkin::Gameplay::ShopScreen>();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->Index(), c.index);
    }
}

TEST_F(Game, BadInputScriptStopsBeforeAnythingRuns) {
    auto options = Headless("Level_1", 10);
    options.inputFile = dir.Write("bad.txt", "1 key-down space\n2 fly\n");
    Engine::LogCapture log;
    EXPECT_EQ(PaperRoute::RunGame(options), 2);
    EXPECT_TRUE(log.Infos().empty());
    EXPECT_TRUE(log.Details().empty());
}

TEST_F(Game, AMissingContentFolderStopsBeforeAnythingRuns) {
    auto options = Headless("Level_1", 10);
    options.contentDir = dir.Path() / "no-content";
    Engine::LogCapture log;
    EXPECT_EQ(PaperRoute::RunGame(options), 2);
    EXPECT_TRUE(log.Infos().empty());
    EXPECT_TRUE(log.Details().empty());
}

TEST_F(Game, BrokenContentFailsWithOneLine) {
    std::filesystem::copy(kShippedContent, dir.Path() / "content", std::filesystem::copy_options::recursive);
    // This is valid JSON with a single unknown component type, so the expected error can name the
    // exact place, objects[0].components[0].
    dir.Write("content/scenes/Level_1.json", R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})");
    auto options = Headless("Level_1", 10);
    options.contentDir = dir.Path() / "content";
    Engine::LogCapture log;
    EXPECT_EQ(PaperRoute::RunGame(options), 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("scenes/Level_1.json: $.objects[0].components[0].type: expected a registered component type"));
}

// The boot scene opens the last level; when that (or anything it needs) is broken, a run
// without a window ends at once with the line and a failed status instead of idling on.
TEST_F(Game, ABrokenSceneAfterTheBootSceneEndsTheRunAsFailed) {
    // One damaged file: its path inside the content folder, the text that replaces it, and a part
    // of the first error line that must follow.
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    } const cases[] = {
        {"scenes/Level_1.json", R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})",
         "scenes/Level_1.json: $.objects[0].components[0].type: expected a registered component type"},
        {"templates/Rider.json", R"({"name": )", "templates/Rider.json: $: expected valid JSON"},
        // Read on first use, during play: the run ends all the same.
        {"resources/GameplaySettings.json", R"({"type": 1})", "resources/GameplaySettings.json: $.type: expected \"GameplaySettings\""},
        {"templates/Paper.json", R"({"name": )", "templates/Paper.json: $: expected valid JSON"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage of one from showing up in the next.
        TestSupport::TempDir content;
        std::filesystem::copy(kShippedContent, content.Path(), std::filesystem::copy_options::recursive);
        content.Write(c.file, c.text);
        // The frame count and the level limit are far out of reach, so only the failure itself can
        // end the run within the few frames allowed below.
        auto options = Headless("", 100000);
        options.autoplay = PaperRoute::Options::Autoplay::Full;
        options.levels = 3;
        options.contentDir = content.Path();
        Engine::LogCapture log;
        PaperRoute::GameSession session(options);
        EXPECT_EQ(session.Play(), 1) << c.file;
        EXPECT_LT(session.Frame(), 5) << c.file;
        ASSERT_FALSE(log.Errors().empty()) << c.file;
        EXPECT_THAT(log.Errors()[0], HasSubstr(c.error));
    }
}

// The progress command reports what is stored: an unreadable store is an error, not a
// record of zeros, and the command leaves the data folder exactly as it was.
TEST_F(Game, ProgressReportsOnlyWhatItCanReadAndChangesNothing) {
    const auto data = dir.Path() / "data";
    std::string record;
    // The data folder does not exist yet. That counts as a fresh record, with LastSceneNumber at 1
    // and the rest at 0, and not as an error.
    EXPECT_EQ(PaperRoute::RunProgressCommand(data, false, record), 0);
    EXPECT_EQ(record, "{\"PassedLevels\":0,\"CompletedLevelsPerSession\":0,\"Reloads\":0,\"LastSceneNumber\":1,\"Money\":0}\n");
    EXPECT_FALSE(std::filesystem::exists(data)) << "the data directory was created";

    // A block of plain letters cannot be read as a store. From here on the folder exists and holds
    // just this file.
    const auto garbage = dir.Write("data/save.db", std::string(4096, 'x'));
    // A reset is tried as well: it must refuse too, and not replace the unreadable store with an
    // empty one.
    for (const bool reset : {false, true}) {
        Engine::LogCapture log;
        EXPECT_EQ(PaperRoute::RunProgressCommand(data, reset, record), 1) << reset;
        // The string still held the JSON from the successful call above, so the command has to
        // clear it on failure or a caller could print old progress.
        EXPECT_EQ(record, "") << reset;
        ASSERT_EQ(log.Errors().size(), 1u) << reset;
        EXPECT_THAT(log.Errors()[0], HasSubstr("Cannot read the progress in '" + garbage.string() + "'"));
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(data)) files.push_back(entry.path().filename().string());
        EXPECT_THAT(files, ElementsAre("save.db")) << "nothing moved aside or created";
    }
}

// What the shop kept appears in the report, named by the shipped catalog, and a reset
// forgets it with the rest.
TEST_F(Game, ProgressNamesThePurchasesAndTheMoneySpent) {
    const auto data = dir.Path() / "data";
    {
        auto save = Engine::KeyValueStore::Open(data / "save.db");
        save->SaveInt("ShopOwned", (1 << 17) | (1 << 2));
        save->SaveInt("ShopSpent", 330);
        save->SaveInt("ShopEquippedPaper", 17 + 1);
    }
    std::string record;
    ASSERT_EQ(PaperRoute::RunProgressCommand(data, false, record, TestSupport::kShippedContent), 0);
    EXPECT_THAT(record, HasSubstr(R"("Money":0,"Shop":{"Owned":["outfit-forest","paper-pink"],"Spent":330,)"
                                  R"("Equipped":{"Paper":"paper-pink"}}})"));
    ASSERT_EQ(PaperRoute::RunProgressCommand(data, false, record), 0);
    EXPECT_THAT(record, HasSubstr(R"("Owned":["bit 2","bit 17"])")) << "without the catalog, by save bit";
    ASSERT_EQ(PaperRoute::RunProgressCommand(data, true, record, TestSupport::kShippedContent), 0);
    EXPECT_EQ(record, "{\"PassedLevels\":0,\"CompletedLevelsPerSession\":0,\"Reloads\":0,\"LastSceneNumber\":1,\"Money\":0}\n");
}

TEST_F(Game, UnknownStartSceneFails) {
    Engine::LogCapture log;
    EXPECT_EQ(PaperRoute::RunGame(Headless("Level_99", 10)), 1);
    EXPECT_THAT(log.Errors(), ElementsAre("Scene 'Level_99' couldn't be loaded because it is not in the build list."));
}

}  // namespace

namespace {

TEST_F(Game, BootOpensTheLastLevelAndAWinIsRecordedAndReported) {
    auto options = Headless("", 300);
    // No tap is scripted before the key here, and the scene name is empty, so the level is reached
    // through the boot scene.
    options.inputFile = dir.Write("space.txt", "100 key-down space\n101 key-up space\n");
    EXPECT_EQ(PaperRoute::RunGame(options), 0);

    std::string record;
    // Read through the command once the run is over, so this sees what reached the disk and not
    // what the game held in memory.
    EXPECT_EQ(PaperRoute::RunProgressCommand(options.dataDir, false, record), 0);
    // The coins on the road up to the win are its only money.
    EXPECT_THAT(record, ::testing::StartsWith(
                            "{\"PassedLevels\":1,\"CompletedLevelsPerSession\":1,\"Reloads\":0,\"LastSceneNumber\":1,\"Money\":"));
    // With reset set, the command clears the record first and then reports it, so the text equals
    // that of a folder never played in.
    EXPECT_EQ(PaperRoute::RunProgressCommand(options.dataDir, true, record), 0);
    EXPECT_EQ(record, "{\"PassedLevels\":0,\"CompletedLevelsPerSession\":0,\"Reloads\":0,\"LastSceneNumber\":1,\"Money\":0}\n");

    std::ifstream events(options.dataDir / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(events, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);  // start, the win, and the leave at quit
    EXPECT_THAT(lines[0], HasSubstr(R"("event":"level_start","params":{"level_number":"1")"));
    EXPECT_THAT(lines[1], HasSubstr(R"("event":"level_finish","params":{"level_number":"1")"));
    // The key goes down at frame 100. At 1/60 s a frame that is about 1.7 s, which is reported as
    // the whole number 2.
    EXPECT_THAT(lines[1], HasSubstr(R"("result":"win","time":"2","progress":"100")"));
    EXPECT_THAT(lines[2], HasSubstr(R"("progress":"leave")"));
}

}  // namespace

// The built-in player, in-process: what it did and what the game kept afterwards.
namespace {

// Returns the stored progress as one line of JSON. The command's status is dropped, but a failed
// read leaves the text empty, so a HasSubstr check on it still fails.
std::string Record(const std::filesystem::path& dataDir) {
    std::string record;
    PaperRoute::RunProgressCommand(dataDir, false, record);
    return record;
}

TEST_F(Game, AutopilotWinsTheFirstLevelAndTheLevelLimitStopsOnceItIsReplaced) {
    auto options = Headless("", 4000);
    options.autoplay = PaperRoute::Options::Autoplay::Full;
    options.levels = 1;
    options.seed = 1;
    Engine::LogCapture log;
    {
        // The inner block destroys the session before the record is read, so anything written on
        // closing is included.
        PaperRoute::GameSession session(options);
        ASSERT_EQ(session.Play(), 0);
        EXPECT_LT(session.Frame(), 4000) << "the limit, not the frame count, ended the run";
        EXPECT_EQ(session.GetLevelLimit()->Ended(), 1);
        EXPECT_GT(session.GetAutopilot()->GetStats().throws, 10);
        EXPECT_GE(session.GetAutopilot()->GetStats().screenTaps, 2) << "the tutorial and the win screen";
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    const std::string record = Record(options.dataDir);
    EXPECT_THAT(record, HasSubstr(R"("PassedLevels":1,)"));
    // The level reward after one win is 55; the targets pay on top of it.
    const float money = std::stof(record.substr(record.find(R"("Money":)") + 8));
    EXPECT_GT(money, 55.0f);
}

// The game around a level, as a player meets it: the home screen, the shop (two purchases),
// the level select, then level 1 with a pause and a resume while the built-in player plays
// it to the win. The purchases are in the record afterwards and the money spent is gone.
TEST_F(Game, AScriptedVisitToTheShopThenAPausedLevelKeepsThePurchases) {
    auto options = Headless("", 6000);
    Engine::KeyValueStore::Open(options.dataDir / "preferences.db")->SaveInt("Money", 300);
    options.home = true;
    options.autoplay = PaperRoute::Options::Autoplay::Full;
    options.levels = 1;
    options.seed = 1;
    options.inputFile = dir.Write("visit.txt",
                                  "10 tap 270 185\n"                     // SHOP
                                  "60 tap 470 325\n80 tap 270 192\n"     // the next outfit (120$), BUY
                                  "110 tap 435 808\n130 tap 470 325\n150 tap 270 192\n"  // PAPERS, the next (80$), BUY
                                  "180 tap 100 72\n220 tap 102 185\n250 tap 94 550\n"     // HOME, LEVELS, level 1
                                  "450 tap 43 895\n520 tap 270 605\n");  // pause, RESUME
    Engine::LogCapture log;
    std::vector<std::string> visited;
    {
        PaperRoute::GameSession session(options);
        ASSERT_TRUE(session.Start());
        while (!session.Finished()) {
            session.Step();
            const std::string& scene = session.Runtime().Scenes().Active().Name();
            if (visited.empty() || visited.back() != scene) visited.push_back(scene);
        }
        EXPECT_EQ(session.GetLevelLimit()->Ended(), 1);
    }
    // Level 1 is won, and the run stops as the next one opens.
    EXPECT_THAT(visited, ElementsAre("Boot", "Shop", "Boot", "Level_1", "Level_2")) << "home, shop, home, level 1";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_THAT(log.Details(), ::testing::IsSupersetOf({"GameStateLogger: OnGamePause", "GameStateLogger: OnGameWin"}));
    std::string record;
    ASSERT_EQ(PaperRoute::RunProgressCommand(options.dataDir, false, record, TestSupport::kShippedContent), 0);
    EXPECT_THAT(record, HasSubstr(R"("PassedLevels":1,)"));
    EXPECT_THAT(record, HasSubstr(R"("Shop":{"Owned":["outfit-sunrise","paper-pink"],"Spent":200,)"
                                  R"("Equipped":{"Outfit":"outfit-sunrise","Paper":"paper-pink"}})"));
    // 100 left after the shop, and level 1's reward and targets on top.
    const float money = std::stof(record.substr(record.find(R"("Money":)") + 8));
    EXPECT_GT(money, 100.0f + 55.0f);
}

// A pause freezes the whole level: over the paused frames nothing of it changes, not even
// what runs on real time (the pause button's press animation, flying papers, the money
// counter's punch), and after the resume play goes on from there.
TEST_F(Game, APausedLevelStandsStillUntilItResumes) {
    auto options = Headless("Level_1", 0);
    options.seed = 1;
    options.inputFile = dir.Write("pause.txt",
                                  "20 tap 270 420\n50 tap 300 520\n80 tap 240 470\n100 tap 280 430\n"
                                  "118 tap 43 895\n"    // pause
                                  "300 tap 270 605\n");  // RESUME
    PaperRoute::GameSession session(options);
    ASSERT_TRUE(session.Start());
    const auto stepTo = [&](long frame) {
        while (session.Frame() < frame) session.Step();
    };
    const auto paused = [&] {
        const auto* pause = session.Runtime().Scenes().FindFirst<Velkin::Gameplay::PauseController>();
        return pause && pause->IsPaused();
    };
    stepTo(121);
    ASSERT_TRUE(paused());
    const std::uint64_t atPause = PaperRoute::StateHash(session.Runtime());
    const float gameTime = session.Runtime().GetTime().GameTime();
    for (const long frame : {122L, 150L, 240L, 299L}) {
        stepTo(frame);
        EXPECT_EQ(PaperRoute::StateHash(session.Runtime()), atPause) << "frame " << frame;
    }
    EXPECT_EQ(session.Runtime().GetTime().GameTime(), gameTime);
    stepTo(330);
    EXPECT_FALSE(paused());
    EXPECT_NE(PaperRoute::StateHash(session.Runtime()), atPause) << "play goes on after the resume";
    EXPECT_GT(session.Runtime().GetTime().GameTime(), gameTime);
}

// The music as a player hears it across scenes: the home screen's track hands over to the
// street's as level 1 starts (each fading over 1.5 s, equal power, so the mix keeps its
// loudness), a restarted level keeps the street track going, and back home the menu track
// takes over again. Measured on the silent back end, the sounds muted by the player.
TEST_F(Game, TheMusicHandsOverBetweenTheMenuAndTheStreet) {
    auto options = Headless("", 0);
    Engine::KeyValueStore::Open(options.dataDir / "preferences.db")->SaveInt("SoundOn", 0);
    options.home = true;
    options.inputFile = dir.Write("play.txt", "90 tap 270 315\n");  // PLAY
    PaperRoute::GameSession session(options);
    ASSERT_TRUE(session.Start());
    Engine::Runtime& runtime = session.Runtime();
    auto& audio = runtime.GetService<Engine::AudioService>();
    struct Track {
        std::string clip;
        float volume;
    };
    const auto tracks = [&] {
        std::vector<Track> playing;
        for (const Engine::AudioSource* source : runtime.Scenes().FindAll<Engine::AudioSource>())
            if (source->group == Engine::AudioGroup::Music && source->IsPlaying())
                playing.push_back({source->Clip()->Name(), source->volume});
        return playing;
    };
    const auto names = [&] {
        std::vector<std::string> out;
        for (const Track& t : tracks()) out.push_back(t.clip);
        return out;
    };
    // The mix's loudness over each frame stepped, as the sound card would get it.
    std::vector<float> loudness;
    const auto frames = [&](int count) {
        std::vector<float> mix(Engine::Synth::kSampleRate / 60);
        for (int i = 0; i < count; ++i) {
            session.Step();
            audio.RenderMix(mix);
            double sum = 0;
            for (const float v : mix) sum += double(v) * v;
            loudness.push_back(float(std::sqrt(sum / double(mix.size()))));
        }
    };
    // The quietest and the loudest half second from frame `from` on: a tune has its rests,
    // a single frame says little.
    const auto band = [&](std::size_t from, std::size_t to) {
        float low = 1e9f, high = 0;
        for (std::size_t start = from; start + 30 <= to; start += 30) {
            double sum = 0;
            for (std::size_t i = start; i < start + 30; ++i) sum += double(loudness[i]) * loudness[i];
            const float rms = float(std::sqrt(sum / 30));
            low = std::min(low, rms);
            high = std::max(high, rms);
        }
        return std::pair{low, high};
    };

    frames(89);
    ASSERT_EQ(runtime.Scenes().Active().Name(), "Boot");
    EXPECT_THAT(names(), ElementsAre("SoundMusicMenu"));
    const auto [homeLow, homeHigh] = band(0, loudness.size());
    while (runtime.Scenes().Active().Name() != "Level_1" && session.Frame() < 200) frames(1);
    ASSERT_EQ(runtime.Scenes().Active().Name(), "Level_1");
    const std::size_t handover = loudness.size();
    frames(45);
    const std::vector<Track> halfway = tracks();
    ASSERT_EQ(halfway.size(), 2u) << "both tracks sound while they change over";
    const auto volumeOf = [&](const std::string& clip) {
        const auto it = std::find_if(halfway.begin(), halfway.end(), [&](const Track& t) { return t.clip == clip; });
        return it == halfway.end() ? -1.0f : it->volume;
    };
    // As shares of what each plays at on its own.
    const float street = volumeOf("SoundMusic") / 0.32f, menu = volumeOf("SoundMusicMenu") / 0.3f;
    EXPECT_GT(street, 0.3f);
    EXPECT_GT(menu, 0.3f);
    EXPECT_NEAR(street * street + menu * menu, 1.0f, 0.02f) << "equal power";
    frames(60);
    EXPECT_THAT(names(), ElementsAre("SoundMusic"));
    EXPECT_FLOAT_EQ(tracks()[0].volume, 0.32f);
    const auto [changeLow, changeHigh] = band(handover, handover + 90);
    frames(90);
    const auto [streetLow, streetHigh] = band(loudness.size() - 120, loudness.size());
    EXPECT_GT(changeLow, 0.5f * std::min(homeLow, streetLow)) << "no gap in the music";
    EXPECT_LT(changeHigh, 1.5f * std::max(homeHigh, streetHigh)) << "no doubling either";

    const auto* music = runtime.Scenes().FindFirst<Velkin::Audio::CrossSceneAudio>();
    ASSERT_NE(music, nullptr);
    const Engine::Ref<const Engine::SceneObject> kept(music->GetSceneObject());
    runtime.Scenes().Load("Level_1");
    frames(120);
    EXPECT_FALSE(kept.IsEmpty()) << "a restart keeps the street track's player";
    EXPECT_THAT(names(), ElementsAre("SoundMusic"));

    runtime.Scenes().Load("Boot");
    frames(45);
    EXPECT_THAT(names(), ::testing::UnorderedElementsAre("SoundMusicMenu", "SoundMusic"));
    frames(60);
    EXPECT_THAT(names(), ElementsAre("SoundMusicMenu"));
    EXPECT_TRUE(kept.IsEmpty()) << "the street track went once it had faded";
}

// Coins along the street pay on top of what the targets and the level reward pay. Both
// are counted as the built-in player plays: each frame's change of the balance, split into
// the coins picked in that frame and the rest.
TEST_F(Game, CoinsPickedOnTheWayPayOnTopOfTargetsAndTheReward) {
    auto options = Headless("", 4000);
    options.autoplay = PaperRoute::Options::Autoplay::Full;
    options.levels = 1;
    options.seed = 1;
    Engine::LogCapture log;
    // The balance starts at 0 because the data folder is new; last holds the balance seen in the
    // latest frame that had one.
    float fromCoins = 0, fromTheRest = 0, last = 0;
    {
        PaperRoute::GameSession session(options);
        ASSERT_TRUE(session.Start());
        // A picked coin can still be found in later frames. The set lets each one count once, in
        // the first frame it is seen as picked.
        std::set<const Velkin::Gameplay::Coin*> counted;
        while (!session.Finished()) {
            session.Step();
            float coins = 0;
            for (const Velkin::Gameplay::Coin* coin : session.Runtime().Scenes().FindAll<Velkin::Gameplay::Coin>())
                if (coin->IsPicked() && counted.insert(coin).second) coins += static_cast<float>(coin->_cost);
            auto* db = session.Runtime().Scenes().FindFirst<Velkin::Databases::GameProgressionDatabase>();
            // Without a progression database there is no balance to read. The value in last is
            // kept, so the next difference spans the gap.
            if (!db) continue;
            const float money = db->Money.Value();
            fromCoins += coins;
            // If the balance goes from 12 to 20 in a frame where coins worth 3 were picked, 3 goes
            // to the coins and 20 - 12 - 3 = 5 to the rest.
            fromTheRest += money - last - coins;
            last = money;
        }
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    const std::string record = Record(options.dataDir);
    EXPECT_THAT(record, HasSubstr(R"("PassedLevels":1,)"));
    // The searched text, quotes and colon included, is eight characters long, so + 8 lands on the
    // first digit. stof stops by itself at the first character after the number.
    const float money = std::stof(record.substr(record.find(R"("Money":)") + 8));
    EXPECT_GE(fromCoins, 10) << "the first level's street has coin rows on the road";
    EXPECT_GT(fromTheRest, 55) << "the level reward and the targets";
    // Each frame adds money - last across the two sums, so together they come to the last balance
    // seen, and that must be what was stored. Exact comparison of floats holds as long as the
    // amounts are whole numbers of modest size.
    EXPECT_EQ(money, fromCoins + fromTheRest);
}

// Left undefended, the rider loses the first level to its resident; the lose screen's tap
// plays the same level again, which is lost the same way.
TEST_F(Game, PassiveAutopilotLosesTheFirstLevelAndReplaysIt) {
    auto options = Headless("", 6000);
    options.autoplay = PaperRoute::Options::Autoplay::Passive;
    options.levels = 2;
    options.seed = 1;
    {
        PaperRoute::GameSession session(options);
        ASSERT_EQ(session.Play(), 0);
        EXPECT_EQ(session.GetAutopilot()->GetStats().throws, 0);
        // A lost level counts as ended, so losing the same level twice uses up the limit of 2.
        EXPECT_EQ(session.GetLevelLimit()->Ended(), 2);
    }
    EXPECT_THAT(Record(options.dataDir), HasSubstr(R"("PassedLevels":0,)"));
    // Nothing thrown, nothing hit: only the coins on the road pay, the same ones each time.
    const std::string record = Record(options.dataDir);
    const int money = std::stoi(record.substr(record.find(R"("Money":)") + 8));
    EXPECT_GT(money, 0);
    // Two attempts that pick the same coins give an even total: 7 and 7 make 14. An odd total
    // would show that the attempts differed.
    EXPECT_EQ(money % 2, 0) << record;

    std::ifstream events(options.dataDir / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(events, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 4u);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THAT(lines[2 * attempt], HasSubstr(R"("event":"level_start","params":{"level_number":"1")"));
        EXPECT_THAT(lines[2 * attempt + 1], HasSubstr(R"("event":"level_finish","params":{"level_number":"1")"));
        EXPECT_THAT(lines[2 * attempt + 1], HasSubstr(R"("result":"lose")"));
        EXPECT_THAT(lines[2 * attempt + 1], HasSubstr(R"("progress":"0")"));
    }
}

// While a resident leaps at the rider the game runs slowed and drained of colour, with the
// marker shown over the attacker.
TEST_F(Game, AnAttackSlowsAndGreysTheLevelAndMarksTheAttacker) {
    auto options = Headless("", 3000);
    options.autoplay = PaperRoute::Options::Autoplay::Passive;
    options.seed = 1;
    PaperRoute::GameSession session(options);
    session.Start();
    auto& scenes = session.Runtime().Scenes();
    // Searches the scene again on each call, since any step can begin or end an attack. Null means
    // that nobody is attacking now.
    auto attacker = [&]() -> Velkin::Enemy* {
        for (Velkin::Enemy* enemy : scenes.FindAll<Velkin::Enemy>())
            if (enemy->IsAttacking()) return enemy;
        return nullptr;
    };
    while (!session.Finished() && !attacker()) session.Step();
    // The loop above also stops when the run is finished, so this tells an attack that was found
    // from a run that simply ended.
    ASSERT_NE(attacker(), nullptr) << "level 1 holds a resident that attacks";
    EXPECT_TRUE(attacker()->_aimIcon->ActiveInHierarchy());

    // Twenty frames of 1/60 s give the slowing and greying time to take hold. The loop stops early
    // if the leap ends, and the next check then reports it.
    for (int frame = 0; frame < 20 && attacker(); ++frame) session.Step();
    ASSERT_NE(attacker(), nullptr) << "the leap lasts a third of a second at least";
    EXPECT_LT(session.Runtime().GetTime().TimeScale(), 0.6f);
    const auto* grading = scenes.FindFirst<Engine::RenderSettings>();
    ASSERT_NE(grading, nullptr);
    EXPECT_LT(grading->saturation, 0.6f);
    EXPECT_TRUE(attacker()->_aimIcon->ActiveInHierarchy());
}

TEST_F(Game, TheSameSeedPlaysTheSameRun) {
    auto options = Headless("", 420);
    options.autoplay = PaperRoute::Options::Autoplay::Full;
    options.seed = 7;
    std::vector<std::string> records;
    std::vector<long> throws;
    for (int run = 0; run < 2; ++run) {
        // Each run gets its own data folder. The second would otherwise start from the progress of
        // the first, and the records could not be compared.
        options.dataDir = dir.Path() / ("data" + std::to_string(run));
        PaperRoute::GameSession session(options);
        ASSERT_EQ(session.Play(), 0);
        throws.push_back(session.GetAutopilot()->GetStats().throws);
        records.push_back(Record(options.dataDir));
    }
    // Without this, two runs in which nothing was thrown would pass as equal.
    EXPECT_GT(throws[0], 0);
    EXPECT_EQ(throws[0], throws[1]);
    EXPECT_EQ(records[0], records[1]);
}

TEST_F(Game, AReloadedLevelDoesNotCountTowardsTheLimit) {
    auto options = Headless("Level_1", 300);
    options.levels = 1;
    options.inputFile = dir.Write("reload.txt", "20 tap 270 480\n60 key-down r\n61 key-up r\n");
    PaperRoute::GameSession session(options);
    ASSERT_EQ(session.Play(), 0);
    // All 300 frames were played. Had the reload counted as an ended level, the limit of 1 would
    // have stopped the run sooner.
    EXPECT_EQ(session.Frame(), 300);
    EXPECT_EQ(session.GetLevelLimit()->Ended(), 0);
}

// A street part that names a template which is not there costs one line naming it, and
// the street is laid without it.
TEST_F(Game, AMissingStreetPartIsReportedOnceAndLeftOut) {
    std::filesystem::copy(kShippedContent, dir.Path() / "content", std::filesystem::copy_options::recursive);
    const auto settingsFile = dir.Path() / "content/resources/GameplaySettings.json";
    std::ifstream in(settingsFile);
    std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string first = R"({ "parts": [{ "template": "Part_Cottages" },)";
    // The search depends on the exact spacing of the shipped file. If that changes, the test stops
    // here instead of throwing in the replace below.
    ASSERT_NE(settings.find(first), std::string::npos);
    // The missing part goes in front of the first real one, so the check at the end also shows
    // that the parts after it are still laid.
    settings.replace(settings.find(first), first.size(), R"({ "parts": [{ "template": "Part_Vanished" }, { "template": "Part_Cottages" },)");
    dir.Write("content/resources/GameplaySettings.json", settings);

    auto options = Headless("Level_1", 30);
    options.contentDir = dir.Path() / "content";
    Engine::LogCapture log;
    PaperRoute::GameSession session(options);
    ASSERT_EQ(session.Play(), 0);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("Part_Vanished"));
    // The session is still alive after Play, so the scene can be inspected as the last frame left
    // it.
    Engine::SceneObject* generator = session.Runtime().Scenes().FindObject("Level Generator");
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->GetTransform().Children().size(), 5u) << "the four authored parts that exist and the finish";
}

// The lose window names what reached the rider: a player who never throws is caught on the
// first two streets, once by whoever runs at it first, and the subtitle says who that was.
TEST_F(Game, TheLoseWindowNamesWhoCaughtTheRider) {
    for (int passed : {0, 1}) {
        SCOPED_TRACE("levels won before " + std::to_string(passed));
        TestSupport::TempDir run;
        auto options = TestSupport::ShippedHeadless(run.Path() / "data", "", 3000);
        options.autoplay = PaperRoute::Options::Autoplay::Passive;
        options.seed = 1;
        PaperRoute::GameSession session(options);
        session.Runtime().GetService<Engine::Stores>().Save().SaveInt("PassedLevels", passed);
        ASSERT_TRUE(session.Start());
        const Velkin::Gameplay::CaughtBySubtitle* subtitle = nullptr;
        while (!session.Finished()) {
            session.Step();
            subtitle = session.Runtime().Scenes().FindFirst<Velkin::Gameplay::CaughtBySubtitle>();
            if (subtitle && subtitle->IsActiveAndEnabled()) break;
        }
        ASSERT_TRUE(subtitle && subtitle->IsActiveAndEnabled()) << "the lose window opened";
        const Velkin::Enemy* catcher = nullptr;
        for (const Velkin::Enemy* enemy : session.Runtime().Scenes().FindAll<Velkin::Enemy>())
            if (enemy->HasConnected()) catcher = enemy;
        ASSERT_NE(catcher, nullptr);
        const bool dog = dynamic_cast<const Velkin::Gameplay::Dog*>(catcher) != nullptr;
        EXPECT_EQ(subtitle->_label->Text(), dog ? "A dog caught you" : "A neighbour caught you");
    }
}

}  // namespace
