#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/velkin/Fixture.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Core/GameStateMachineUser.h"
#include "velkin/Utilities/LazySugar.h"

using namespace Velkin::Core;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace VelkinTest {
namespace {

using Journal = std::vector<std::string>;

// Writes "A.Win" and the like for each callback; `onWin` lets a test act inside one.
class RecordingUser : public GameStateMachineUser {
public:
    // The journal is kept by reference, so all users of a test append to the same list and only
    // the tag tells them apart.
    RecordingUser(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    // Empty unless a test sets it, hence the check before the call: calling an empty std::function
    // throws.
    std::function<void()> onWin;
    using GameStateMachineUser::StateMachine;

protected:
    void OnGameRun() override { Note("Run"); }
    void OnGamePause() override { Note("Pause"); }
    void OnGameWin() override {
        // Noted before the hook runs, so whatever a user added or destroyed by the hook causes is
        // recorded after this entry.
        Note("Win");
        if (onWin) onWin();
    }
    void OnGameLose() override { Note("Lose"); }
    void OnPostgame() override { Note("Postgame"); }
    void OnGameFinish() override { Note("Finish"); }

private:
    void Note(const char* what) { journal_.push_back(tag_ + "." + what); }
    Journal& journal_;
    std::string tag_;
};

class Users : public Fixture {
protected:
    Journal journal;
    RecordingUser& AddUser(const std::string& tag) {
        return scene->CreateObject(tag).AddComponent<RecordingUser>(journal, tag);
    }
    // Goes by the exact object name, so a machine that a test adds itself under another name is
    // not counted. The scene keeps ownership; the pointers last only as long as its objects.
    std::vector<Engine::SceneObject*> CreatedAtRuntime() const {
        std::vector<Engine::SceneObject*> out;
        for (const auto& object : scene->Objects())
            if (object->Name() == "GameStateMachine [created at runtime]") out.push_back(object.get());
        return out;
    }
};

TEST_F(Users, CallbacksFollowBindingOrderAndEachUsersFinishFollowsItsOutcome) {
    struct Case {
        const char* name;
        std::function<void(GameStateMachine&)> pushes;
        Journal expected;
    };
    // A win or loss reaches a user as two callbacks in a row: "A.Win", "A.Finish", and only then
    // "B.Win". SceneLoading gives Postgame without a Finish, and a refused push gives nothing.
    const std::vector<Case> cases = {
        {"pause and resume",
         [](GameStateMachine& m) {
             m.Push<RunningState>();
             m.Push<PauseState>();
             m.Push<RunningState>();
         },
         {"A.Run", "B.Run", "A.Pause", "B.Pause", "A.Run", "B.Run"}},
        {"win then loading",
         [](GameStateMachine& m) {
             m.Push<RunningState>();
             m.Push<WinState>();
             m.Push<SceneLoading>();
         },
         {"A.Run", "B.Run", "A.Win", "A.Finish", "B.Win", "B.Finish", "A.Postgame", "B.Postgame"}},
        {"lose", [](GameStateMachine& m) { m.Push<LoseState>(); }, {"A.Lose", "A.Finish", "B.Lose", "B.Finish"}},
        {"a loss after a win is refused",
         [](GameStateMachine& m) {
             m.Push<RunningState>();
             m.Push<WinState>();
             m.Push<LoseState>();
         },
         {"A.Run", "B.Run", "A.Win", "A.Finish", "B.Win", "B.Finish"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replacing the scene removes the users and the machine of the case before, so each case
        // begins with an empty history.
        scene = &runtime.Scenes().ReplaceWithEmpty(c.name);
        journal.clear();
        RecordingUser& a = AddUser("A");
        AddUser("B");
        GameStateMachine* machine = a.StateMachine();
        ASSERT_NE(machine, nullptr);
        Engine::LogCapture quiet;
        c.pushes(*machine);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(Users, TheFirstUserCreatesTheMachineAndTheOthersShareIt) {
    RecordingUser& a = AddUser("A");
    // No frame has run yet, so the machine was made while the user was being added.
    ASSERT_EQ(CreatedAtRuntime().size(), 1u);
    Engine::SceneObject& created = *CreatedAtRuntime().front();
    EXPECT_EQ(created.GetTransform().Parent(), nullptr) << "at the root of the active scene";
    GameStateMachine* machine = created.GetComponent<GameStateMachine>();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->_startState, CommonGameState::None);

    RecordingUser& b = AddUser("B");
    EXPECT_EQ(CreatedAtRuntime().size(), 1u);
    EXPECT_EQ(a.StateMachine(), machine);
    EXPECT_EQ(b.StateMachine(), machine);
    // Gives a start state the chance to be pushed; with None the history must still be empty
    // afterwards.
    Frames(2);
    EXPECT_TRUE(machine->IsEmpty()) << "a machine made at run time starts with None";
}

TEST_F(Users, AUserCreatedInsideOnGameWinHearsThatSameEmission) {
    RecordingUser& a = AddUser("A");
    AddUser("B");
    // C binds to the same machine while its WinState emission is running. Its subscription lands
    // behind B's, so C is called last, but within this push.
    a.onWin = [this] { AddUser("C"); };
    a.StateMachine()->Push<WinState>();
    EXPECT_THAT(journal, ElementsAre("A.Win", "A.Finish", "B.Win", "B.Finish", "C.Win", "C.Finish"));
}

TEST_F(Users, ALateUserHearsOnlyLaterPushesButCanReadTheHistory) {
    RecordingUser& a = AddUser("A");
    GameStateMachine& machine = *a.StateMachine();
    machine.Push<RunningState>();
    machine.Push<PauseState>();
    RecordingUser& late = AddUser("Late");
    EXPECT_TRUE(late.StateMachine()->Was<RunningState>());
    EXPECT_EQ(late.StateMachine()->Last()->ToString(), "PauseState");
    // Binding replays nothing: Late was added while PauseState was the last state and got no
    // "Late.Pause". This push is the first one it hears.
    machine.Push<RunningState>();
    EXPECT_THAT(journal, ElementsAre("A.Run", "A.Pause", "A.Run", "Late.Run"));
}

TEST_F(Users, ADestroyedUserIsNeverCalled) {
    RecordingUser& a = AddUser("A");
    RecordingUser& b = AddUser("B");
    RecordingUser& c = AddUser("C");
    GameStateMachine& machine = *a.StateMachine();
    machine.Push<RunningState>();

    // One destroyed between pushes, one from inside the emission, before its turn.
    Engine::DestroyImmediate(b.GetSceneObject());
    // A is called before C because it was bound first, so C disappears while the emission still
    // has it ahead. Its callbacks must then be skipped.
    a.onWin = [&] { Engine::DestroyImmediate(c.GetSceneObject()); };
    journal.clear();
    machine.Push<WinState>();
    EXPECT_THAT(journal, ElementsAre("A.Win", "A.Finish"));

    // A deferred destroy: still called until the end of the frame, never after.
    RecordingUser& d = AddUser("D");
    Engine::Destroy(d.GetSceneObject());
    // Destroy takes effect only when a frame ends, so without this frame D would still be alive
    // and write "D.Postgame".
    Frames(1);
    journal.clear();
    // SceneLoading is the one state allowed after the win. It also leaves A's onWin alone, whose
    // captured reference to C no longer names a live component.
    machine.Push<SceneLoading>();
    EXPECT_THAT(journal, ElementsAre("A.Postgame"));
}

TEST_F(Users, AUserRebindsWhenItsMachineIsGone) {
    RecordingUser& a = AddUser("A");
    Engine::DestroyImmediate(*CreatedAtRuntime().front());
    // The access itself notices that the bound machine is gone, creates another and subscribes A
    // to it; otherwise the win below would not reach the journal.
    GameStateMachine* second = a.StateMachine();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(CreatedAtRuntime().size(), 1u);
    second->Push<WinState>();
    EXPECT_THAT(journal, ElementsAre("A.Win", "A.Finish"));
}

TEST_F(Users, WithoutAMachineAndWithCreationOffAUserFailsInOrderAndBindsLater) {
    UseCoreSettings("\"lazyRuntimeCreationEnabled\": false");
    Engine::LogCapture log;
    RecordingUser& a = AddUser("A");
    // The error comes from adding the user, before anything has asked for the machine.
    EXPECT_THAT(log.Errors(), ElementsAre(::testing::HasSubstr("game state machine")));
    EXPECT_EQ(a.StateMachine(), nullptr);
    EXPECT_TRUE(CreatedAtRuntime().empty());
    // Only A's own object exists, so the failed binding left no half-made machine behind.
    EXPECT_EQ(ObjectCount(), 1u);

    GameStateMachine& machine = scene->CreateObject("Machine").AddComponent<GameStateMachine>();
    // No frame runs in this test, so this access is what binds A in time for the push below.
    EXPECT_EQ(a.StateMachine(), &machine) << "binds on the first access that finds one";
    machine.Push<WinState>();
    EXPECT_THAT(journal, ElementsAre("A.Win", "A.Finish"));
}

// A level scene from content: users before the machine in the file still bind at creation,
// so all of them hear the machine's first push, and the space key wins.
TEST_F(Users, ALoadedLevelRunsThenWinsOnSpace) {
    UseContent({{"scenes/Level_1.json", R"({"objects": [
                    {"name": "Logger A", "components": [{"type": "GameStateLogger"}]},
                    {"name": "Logger B", "components": [{"type": "GameStateLogger"}]},
                    {"name": "Machine", "components": [{"type": "GameStateMachine", "_startState": "Running"}]}
                ]})"}},
               {"Level_1"});
    Engine::LogCapture log;
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level_1"));
    PressSpaceOn(5);
    Frames(10);
    EXPECT_THAT(log.Errors(), IsEmpty());
    EXPECT_THAT(log.Details(), ElementsAre("GameStateLogger: OnGameRun", "GameStateLogger: OnGameRun",
                                         "GameStateLogger: OnGameWin", "GameStateLogger: OnGameFinish",
                                         "GameStateLogger: OnGameWin", "GameStateLogger: OnGameFinish"));
    const auto machines = runtime.Scenes().FindAll<GameStateMachine>();
    ASSERT_EQ(machines.size(), 1u) << "nothing created at run time";
    EXPECT_THAT(machines[0]->PushedStatesNames(), ElementsAre("RunningState", "WinState"));
}

}  // namespace
}  // namespace VelkinTest
