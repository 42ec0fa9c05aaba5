#include <gmock/gmock.h>

#include "tests/velkin/Fixture.h"
#include "tests/velkin/LevelContent.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Databases/CommonLazyFacade.h"

using namespace Velkin;
using Databases::GameProgressionDatabase;

namespace {

class Progression : public VelkinTest::Fixture {
protected:
    Engine::KeyValueStore& Save() { return runtime.GetService<Engine::Stores>().Save(); }
    Engine::KeyValueStore& Preferences() { return runtime.GetService<Engine::Stores>().Preferences(); }
    GameProgressionDatabase& Db() { return *Utilities::CommonLazyFacade::_db(); }
};

TEST_F(Progression, FirstRunReadsTheDefaults) {
    EXPECT_EQ(Db().PassedLevels.Value(), 0);
    EXPECT_EQ(Db().LastSceneNumber.Value(), 1);
    EXPECT_EQ(Db().Money.Value(), 0);
    EXPECT_EQ(Db().CompletedLevelsPerSession.Value(), 0);
}

TEST_F(Progression, WinningLevelThreeCountsTheWinAndRemembersTheScene) {
    UseContent(VelkinTest::LevelScenes(3, R"(, {"type": "GameStateMachine", "_startState": "Running"},
                                             {"type": "GameProgressionDatabase"})"),
               VelkinTest::LevelNames(3));
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level_3"));
    Frames(1);
    EXPECT_EQ(Save().LoadInt("LastSceneNumber", -1), 3) << "set at the scene's start";
    EXPECT_EQ(Save().LoadInt("PassedLevels", -1), -1) << "not won yet";
    PressSpaceOn(3);
    Frames(3);
    EXPECT_EQ(Save().LoadInt("PassedLevels", -1), 1);
    EXPECT_EQ(Save().LoadInt("CompletedLevelsPerSession", -1), 1);
}

// The balance is read before it is changed, as every writer in the game does: the first
// read loads the stored balance and would replace an earlier write.
TEST_F(Progression, MoneyIsStoredRoundedHalvesToEven) {
    GameProgressionDatabase& db = Db();
    db.Money.Value();
    for (const auto& [balance, stored] : std::vector<std::pair<float, int>>{{12.5f, 12}, {13.5f, 14}, {2.4f, 2}, {0.6f, 1}}) {
        db.Money.SetValue(balance);
        EXPECT_EQ(Preferences().LoadInt("Money", -1), stored) << balance;
    }
}

TEST_F(Progression, MoneyIsReadFromThePreferencesOnFirstRead) {
    Preferences().SaveInt("Money", 40);
    EXPECT_EQ(Db().Money.Value(), 40);
}

TEST_F(Progression, ADisabledRecordWritesTheBalanceOnlyLaterOrAtQuit) {
    GameProgressionDatabase& db = Db();
    db.Money.Value();
    db.SetEnabled(false);
    db.Money.SetValue(5);
    EXPECT_EQ(Preferences().LoadInt("Money", -1), -1);
    db.SetEnabled(true);
    db.Money.SetValue(6);
    EXPECT_EQ(Preferences().LoadInt("Money", -1), 6);
    db.SetEnabled(false);
    db.Money.SetValue(7);
    runtime.Quit();
    EXPECT_EQ(Preferences().LoadInt("Money", -1), 7);
}

TEST_F(Progression, ClearResetsEveryKey) {
    GameProgressionDatabase& db = Db();
    db.PassedLevels.SetValue(4);
    db.LastSceneNumber.SetValue(3);
    db.Money.SetValue(9);
    db.Clear();
    EXPECT_EQ(Save().LoadInt("PassedLevels", -1), 0);
    EXPECT_EQ(Save().LoadInt("ReloadsCount", -1), 0);
    EXPECT_EQ(Save().LoadInt("LastSceneNumber", -1), 1);
    EXPECT_EQ(Preferences().LoadInt("Money", -1), 0);
}

}  // namespace
