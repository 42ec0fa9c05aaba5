#include <gmock/gmock.h>

#include <fstream>

#include "engine/services/LocalAnalytics.h"
#include "engine/services/SocialService.h"
#include "tests/velkin/Fixture.h"
#include "tests/velkin/LevelContent.h"
#include "velkin/Analytics/Analytics.h"
#include "velkin/Databases/CommonLazyFacade.h"

using ::testing::ElementsAre;

namespace {

// Records what the game reports, in order.
class RecordingAnalytics final : public Engine::AnalyticsService {
public:
    struct Event {
        std::string name;
        Engine::AnalyticsParameters parameters;
    };
    // Filled by Send only, so an event that was reported but never sent does not show up in the
    // tests.
    std::vector<Event> sent;
    void ReportEvent(std::string_view name, const Engine::AnalyticsParameters& parameters) override {
        pending_.push_back({std::string(name), parameters});
    }
    void Send() override {
        sent.insert(sent.end(), pending_.begin(), pending_.end());
        // Emptied so that a second Send does not deliver the same events again.
        pending_.clear();
    }

private:
    std::vector<Event> pending_;
};

std::string Param(const RecordingAnalytics::Event& event, const std::string& key) {
    for (const auto& [k, v] : event.parameters)
        if (k == key) return v;
    // A visible marker, so a missing key cannot be mistaken for an empty value.
    return "<missing>";
}

class LevelAnalytics : public VelkinTest::Fixture {
protected:
    LevelAnalytics() {
        UseContent(VelkinTest::LevelScenes(2, R"(, {"type": "GameStateMachine", "_startState": "Running"},
                                                 {"type": "GameProgressionDatabase"}, {"type": "Analytics"})"),
                   VelkinTest::LevelNames(2));
    }
    // Member initialisers run before the constructor's body, so the service is in place before the
    // content is set up and any level is loaded.
    RecordingAnalytics& analytics = runtime.AddService<RecordingAnalytics>();
};

TEST_F(LevelAnalytics, LevelStartOfAFreshInstall) {
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level_1"));
    // The level's components start in this frame, and the start event is sent with it.
    Frames(1);
    ASSERT_EQ(analytics.sent.size(), 1u);
    const auto& start = analytics.sent[0];
    EXPECT_EQ(start.name, "level_start");
    const Engine::AnalyticsParameters expected = {
        {"level_number", "1"}, {"level_name", "1"},   {"level_count", "0"},  {"level_diff", "normal"},
        {"level_loop", "1"},   {"level_random", "1"}, {"level_type", "normal"}, {"game_mode", "classic"}};
    EXPECT_EQ(start.parameters, expected);
}

TEST_F(LevelAnalytics, LevelFinishCarriesResultTimeAndProgress) {
    struct Case {
        float seconds;
        const char* time;
    };
    // Halves round to the even number: 12.5 gives 12 while 13.5 gives 14, which rounding halves up
    // would not do.
    for (const Case c : {Case{12.4f, "12"}, Case{12.5f, "12"}, Case{13.5f, "14"}}) {
        // Each case loads the level anew, so after clearing, index 0 is its start event and index
        // 1 its finish.
        analytics.sent.clear();
        ASSERT_TRUE(runtime.Scenes().LoadNow("Level_1"));
        runtime.Step(0.25f);  // starts; quarter seconds keep the clock exact for the halves below
        // For 12.4 s the loop takes 49 steps of 0.25 s and one of 0.15 s; the small margin keeps
        // rounding from adding a tiny extra step.
        const float start = runtime.GetTime().GameTime();
        // Step to the wanted moment (frames of at most 0.25 s, as long frames are capped), then lose.
        while (runtime.GetTime().GameTime() < start + c.seconds - 1e-4f)
            runtime.Step(std::min(0.25f, start + c.seconds - runtime.GetTime().GameTime()));
        Velkin::Utilities::CommonLazyFacade::_stateMachine()->Push<Velkin::Core::LoseState>();
        // Entering the lose state sends the finish at once, with no further frame.
        ASSERT_EQ(analytics.sent.size(), 2u);
        const auto& finish = analytics.sent[1];
        EXPECT_EQ(finish.name, "level_finish");
        EXPECT_EQ(Param(finish, "result"), "lose");
        EXPECT_EQ(Param(finish, "time"), c.time) << c.seconds;
        EXPECT_EQ(Param(finish, "progress"), "0");
    }
}

TEST_F(LevelAnalytics, WinThenQuitReportsTheWinAndThenALeave) {
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level_1"));
    PressSpaceOn(2);
    Frames(3);
    runtime.Quit();
    ASSERT_EQ(analytics.sent.size(), 3u);
    EXPECT_EQ(Param(analytics.sent[1], "result"), "win");
    EXPECT_EQ(Param(analytics.sent[1], "progress"), "100");
    // Quitting after the win sends a second finish that keeps the result but has "leave" in place
    // of the percentage.
    EXPECT_EQ(Param(analytics.sent[2], "result"), "win");
    EXPECT_EQ(Param(analytics.sent[2], "progress"), "leave");
}

TEST_F(LevelAnalytics, QuittingMidLevelIsALeavingLoss) {
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level_1"));
    Frames(5);
    runtime.Quit();
    ASSERT_EQ(analytics.sent.size(), 2u);
    EXPECT_EQ(Param(analytics.sent[1], "result"), "lose");
    EXPECT_EQ(Param(analytics.sent[1], "progress"), "leave");
}

TEST_F(LevelAnalytics, BootSceneActivatesTheSocialServiceAndFollowsVisibility) {
    auto& social = runtime.AddService<Engine::LocalSocial>();
    scene->CreateObject("Analytics").AddComponent<Velkin::Analytics>();
    EXPECT_EQ(social.Activations(), 1);
    social.ReportVisibility(false);
    EXPECT_EQ(runtime.GetTime().TimeScale(), 0);
    social.ReportVisibility(true);
    EXPECT_EQ(runtime.GetTime().TimeScale(), 1);
    Frames(1);
    EXPECT_TRUE(analytics.sent.empty()) << "no events from the boot scene";
}

// The social service is initialised in the boot scene and outlives it.
TEST_F(LevelAnalytics, VisibilityStillPausesTheGameOnceTheBootSceneIsGone) {
    auto& social = runtime.AddService<Engine::LocalSocial>();
    ASSERT_TRUE(runtime.Scenes().LoadNow("Boot"));
    // Loading replaced the active scene, so the fixture's pointer must follow before objects are
    // created through it.
    scene = &runtime.Scenes().Active();
    scene->CreateObject("Analytics").AddComponent<Velkin::Analytics>();
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level_1"));
    Frames(1);
    social.ReportVisibility(false);
    EXPECT_EQ(runtime.GetTime().TimeScale(), 0);
    social.ReportVisibility(true);
    EXPECT_EQ(runtime.GetTime().TimeScale(), 1);
    // The level brings an Analytics component of its own, so only an empty scene shows that the
    // pause does not depend on one.
    runtime.Scenes().ReplaceWithEmpty("Nothing");
    social.ReportVisibility(false);
    EXPECT_EQ(runtime.GetTime().TimeScale(), 0) << "with no Analytics in the scene";
}

TEST_F(LevelAnalytics, QuittingBeforeTheLevelStartedSendsNoFinish) {
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level_1"));
    Frames(1);
    ASSERT_TRUE(runtime.Scenes().Load("Level_2"));
    Frames(1);  // the scene changes at the end of this frame; its components start at the next
    runtime.Quit();
    // The single event is the start of Level_1: neither leaving it by a load nor quitting before
    // Level_2 starts adds a finish.
    ASSERT_EQ(analytics.sent.size(), 1u);
    EXPECT_EQ(analytics.sent[0].name, "level_start");
}

TEST_F(LevelAnalytics, FailedSocialInitialisationOnlyLogs) {
    runtime.AddService<Engine::LocalSocial>(/*failInitialization=*/true);
    // Opened before the component is added, because the failure is logged during that call.
    Engine::LogCapture log;
    scene->CreateObject("Analytics").AddComponent<Velkin::Analytics>();
    EXPECT_THAT(log.Infos(), ElementsAre("Failed to initialize the social network service"));
}

}  // namespace
