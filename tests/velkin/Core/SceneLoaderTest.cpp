#include <gmock/gmock.h>

#include <limits>
#include <set>

#include "engine/tween/Tweens.h"
#include "tests/velkin/Fixture.h"
#include "tests/velkin/LevelContent.h"
#include "velkin/Core/GameStateLogger.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Gameplay/Level.h"
#include "velkin/Databases/CommonLazyFacade.h"

using namespace Velkin;
using ::testing::ElementsAre;

namespace {

// Within this file the unqualified name means this fixture; the state class is Core::SceneLoading.
class SceneLoading : public VelkinTest::Fixture {
protected:
    // The settings text is placed directly behind the "type" entry, so unless it is empty it has
    // to begin with a comma. Every level gets a machine that starts in RunningState.
    void UseLevels(int count, const std::string& settings = "") {
        auto files = VelkinTest::LevelScenes(count, R"(, {"type": "GameStateMachine", "_startState": "Running"})");
        files.emplace_back("resources/CoreSettings.json", "{\"type\": \"CoreSettings\"" + settings + "}");
        UseContent(files, VelkinTest::LevelNames(count));
    }
    // Asked for anew at each call, so that no reference is carried across a change of scene.
    Core::SceneLoader& Loader() { return *Utilities::CommonLazyFacade::_sceneLoader(); }
    std::string Active() { return runtime.Scenes().Active().Name(); }
};

TEST_F(SceneLoading, LevelNumbersOutOfRangeLoadLevelOne) {
    UseLevels(3);
    struct Case {
        int number;
        const char* line;
    };
    // With three levels, 0 and 4 lie just outside the valid range of 1 to 3 on either side; both
    // fall back to level 1.
    for (const Case c : {Case{0, "You tried to load level with number less than 1! I wll load level 1"},
                         Case{4, "You tried to load level more than count of levels in game! I will load 1 level"}}) {
        // Going back to Boot makes the result mean something: after the first pass Level_1 is
        // already active.
        runtime.Scenes().LoadNow("Boot");
        Engine::LogCapture log;
        Loader().LoadLevel(c.number);
        Frames(1);
        EXPECT_THAT(log.Errors(), ElementsAre(c.line));
        EXPECT_EQ(Active(), "Level_1");
    }
}

TEST_F(SceneLoading, BootSceneLoadsAtOnceWithoutTheLoadingStateOrClearingTweens) {
    UseLevels(2);
    runtime.AddService<Engine::TweenService>();
    float value = 0;
    // Long enough to outlast the single frame below, so a count of one means that the load left
    // the tween alone.
    Engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f);
    runtime.Scenes().LoadNow("Boot");
    Loader().LoadLevel(2);
    Frames(1);
    EXPECT_EQ(Active(), "Level_2");
    EXPECT_EQ(Engine::TweenService::Require().ActiveCount(), 1u);
}

TEST_F(SceneLoading, AfterAWinTheLoadPushesSceneLoadingThenWaitsInGameTimeThenClearsTweens) {
    UseLevels(2, R"(, "veryFirstNextLevelLoadDelay": 0.5, "levelTransitionDuration": 0.5)");
    runtime.AddService<Engine::TweenService>();
    runtime.Scenes().LoadNow("Level_1");
    scene = &runtime.Scenes().Active();
    scene->CreateObject("Logger").AddComponent<Core::GameStateLogger>();
    Frames(1);
    Core::GameStateMachine& machine = *Utilities::CommonLazyFacade::_stateMachine();
    machine.Push<Core::WinState>();
    float value = 0;
    Engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 60.0f);

    Engine::LogCapture log;
    Loader().LoadLevel(2);
    Loader().LoadLevel(2);  // a second request in the same frame starts nothing
    EXPECT_THAT(log.Details(), ElementsAre("GameStateLogger: OnPostgame")) << "before any wait";
    EXPECT_THAT(machine.PushedStatesNames(), ElementsAre("RunningState", "WinState", "SceneLoading"));

    runtime.GetTime().SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(Active(), "Level_1") << "time scale 0 holds the transition";
    runtime.GetTime().SetTimeScale(1);
    Frames(59);
    EXPECT_EQ(Active(), "Level_1");
    Frames(3);
    EXPECT_EQ(Active(), "Level_2");
    EXPECT_EQ(Engine::TweenService::Require().ActiveCount(), 0u);
}

TEST_F(SceneLoading, ReloadWhileRunningLogsTheRefusalAndStillLoads) {
    UseLevels(1);
    runtime.Scenes().LoadNow("Level_1");
    Frames(1);
    Engine::LogCapture log;
    Loader().ReloadCurrentScene();
    Frames(1);
    // The loader pushes SceneLoading even from a running level. The refusal costs one error line
    // but does not stop the load.
    EXPECT_THAT(log.Errors(), ElementsAre("SceneLoading can't go after RunningState"));
    EXPECT_EQ(Active(), "Level_1");
    // One more frame lets the new scene's machine push its start state.
    Frames(1);
    EXPECT_THAT(Utilities::CommonLazyFacade::_stateMachine()->PushedStatesNames(), ElementsAre("RunningState"))
        << "a fresh machine";
}

TEST_F(SceneLoading, RKeyReloadsTheCurrentScene) {
    UseLevels(1);
    runtime.Scenes().LoadNow("Level_1");
    Loader();  // the scene's loader, created on demand
    // Kept for its address alone and not dereferenced after the reload. The name stays "Level_1",
    // so only the address shows that the scene was replaced.
    const Engine::Scene* before = &runtime.Scenes().Active();
    Input().Queue(2, {Engine::InputEvent::Type::KeyDown, Engine::Key::R});
    Frames(3);
    EXPECT_NE(&runtime.Scenes().Active(), before);
    EXPECT_EQ(Active(), "Level_1");
}

TEST_F(SceneLoading, ShowcaseScenesInTheBuildListAreNotLevels) {
    auto files = VelkinTest::LevelScenes(2);
    files.emplace_back("scenes/Gatherers.json", R"({"objects": []})");
    files.emplace_back("scenes/Level_Editor.json", R"({"objects": []})");
    auto names = VelkinTest::LevelNames(2);
    // Neither a place among the levels nor the prefix makes a scene a level: "Gatherers" stands
    // between them, and "Level_Editor" has no number after its underscore.
    names.insert(names.begin() + 1, "Gatherers");
    names.push_back("Level_Editor");
    UseContent(files, names);
    EXPECT_EQ(Core::SceneLoader::CountOfLevelsInGame(), 2);
}

// A load the scene manager refuses must not leave the loader waiting for a load that never
// comes: the next request (a tap, the reload key) is carried out.
TEST_F(SceneLoading, ARefusedLoadLeavesTheLoaderUsable) {
    auto files = VelkinTest::LevelScenes(2, R"(, {"type": "GameStateMachine", "_startState": "Running"})");
    // The key "nmae" is unknown to the scene reader, so this scene is in the build list but fails
    // on its content; "Nowhere" fails because it is not listed.
    files.emplace_back("scenes/Broken.json", R"({"objects": [{"nmae": "x"}]})");
    auto names = VelkinTest::LevelNames(2);
    names.push_back("Broken");
    UseContent(files, names);
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    } const cases[] = {
        {"Boot", "Nowhere", "Scene 'Nowhere' couldn't be loaded because it is not in the build list."},
        {"Level_1", "Nowhere", "Scene 'Nowhere' couldn't be loaded because it is not in the build list."},
        {"Boot", "Broken", "scenes/Broken.json: $.objects[0].nmae: expected one of the keys"},
        {"Level_1", "Broken", "scenes/Broken.json: $.objects[0].nmae: expected one of the keys"},
    };
    for (const Case& c : cases) {
        runtime.Scenes().LoadNow(c.from);
        Frames(1);
        Engine::LogCapture log;
        Loader().LoadScene(c.to);
        Frames(3);
        // From a running level the loading state is refused first, with its own line.
        ASSERT_FALSE(log.Errors().empty()) << c.from << " to " << c.to;
        EXPECT_THAT(log.Errors().back(), ::testing::HasSubstr(c.error));
        EXPECT_EQ(Active(), c.from);
        EXPECT_FALSE(Loader().IsSceneLoading()) << c.from << " to " << c.to;
        // A loader still marked as loading would ignore this request, just as it ignores a second
        // one in the same frame.
        Loader().LoadLevel(2);
        Frames(2);
        EXPECT_EQ(Active(), "Level_2") << c.from << " to " << c.to;
    }
}

TEST_F(SceneLoading, LevelIdentityAndWhatComesNext) {
    UseLevels(10, R"(, "loopRangeLevel": [1, 3])");
    EXPECT_EQ(Core::SceneLoader::CountOfLevelsInGame(), 10);
    Gameplay::Level level;
    level._sceneNumber = 10;
    EXPECT_TRUE(level.IsLast());
    // A fixed seed makes the draws repeatable, and 200 of them are ample to hit each of the three
    // numbers. The set also shows that both ends of the range are included and nothing outside it
    // is drawn.
    runtime.GetRandom().Seed(3);
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(level.GetNextSceneNumber());
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
    level._sceneNumber = 4;
    EXPECT_EQ(level.GetNextSceneNumber(), 5);
    // The number a scene without a level number reports. Its successor 0 is below the range, so
    // loading it gives level 1.
    level._sceneNumber = -1;
    EXPECT_EQ(level.GetNextSceneNumber(), 0);
    level._sceneNumber = std::numeric_limits<int>::max();
    EXPECT_EQ(level.GetNextSceneNumber(), std::numeric_limits<int>::max()) << "no overflow; loading it gives level 1";

    // With looping off the last level is its own successor. Only the settings and the scene names
    // are supplied, since nothing is loaded here.
    UseContent({{"resources/CoreSettings.json", R"({"type": "CoreSettings", "scenesLooped": false})"}},
               VelkinTest::LevelNames(10));
    level._sceneNumber = 10;
    EXPECT_EQ(level.GetNextSceneNumber(), 10);
}

// A name without an underscore is read as a whole, so "7" gives 7. Where no number remains, as in
// "Level_" or "Level_x", the result is -1.
TEST_F(SceneLoading, ActiveSceneNumberReadsTheNameAfterTheLastUnderscore) {
    for (const auto& [name, number] : std::vector<std::pair<std::string, int>>{
             {"Level_12", 12}, {"Level_1_3", 3}, {"7", 7}, {"Boot", -1}, {"Level_", -1}, {"Level_x", -1}}) {
        runtime.Scenes().ReplaceWithEmpty(name);
        EXPECT_EQ(Gameplay::Level::ActiveSceneNumber(), number) << name;
    }
}

}  // namespace
