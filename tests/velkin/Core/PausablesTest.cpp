// Pausables: the hub and its members following the game states across scenes.
#include <gmock/gmock.h>

#include "tests/velkin/Fixture.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Core/PausablesHub.h"
#include "velkin/Databases/CommonLazyFacade.h"

using namespace Velkin::Core;

namespace {

class Pausables : public VelkinTest::Fixture {
protected:
    // The object comes back already switched off if no state has been pushed, since adding the
    // component registers it at once.
    Engine::SceneObject& Member(const std::string& name) {
        Engine::SceneObject& object = scene->CreateObject(name);
        object.AddComponent<PausablesMember>();
        return object;
    }
};

TEST_F(Pausables, FollowTheGameStates) {
    auto& machine = scene->CreateObject("Machine").AddComponent<GameStateMachine>();
    machine._startState = CommonGameState::Running;
    Engine::SceneObject& a = Member("A");
    Engine::SceneObject& b = Member("B");
    EXPECT_FALSE(a.ActiveSelf()) << "switched off at registration: nothing pushed yet";
    Frames(1);  // the machine starts and pushes RunningState
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(b.ActiveSelf());

    struct Step {
        void (*push)(GameStateMachine&);
        bool active;
    };
    // The steps run on one history, so their order must be legal: Running, Pause, Running, Win,
    // SceneLoading.
    for (const Step step : {Step{[](GameStateMachine& m) { m.Push<PauseState>(); }, false},
                            Step{[](GameStateMachine& m) { m.Push<RunningState>(); }, true},
                            Step{[](GameStateMachine& m) { m.Push<WinState>(); }, false},
                            Step{[](GameStateMachine& m) { m.Push<Velkin::Core::SceneLoading>(); }, false}}) {
        step.push(machine);
        EXPECT_EQ(a.ActiveSelf(), step.active);
        EXPECT_EQ(b.ActiveSelf(), step.active);
    }
}

TEST_F(Pausables, EntriesOfAnOldSceneArePrunedOnTheFirstPushOfTheNext) {
    Member("Old");
    Frames(1);
    scene = &runtime.Scenes().ReplaceWithEmpty("Next");
    Engine::SceneObject& fresh = Member("Fresh");
    // The test adds no machine to the new scene and takes it from the facade. The entry for "Old"
    // must not stop this push from reaching "Fresh".
    Velkin::Utilities::CommonLazyFacade::_stateMachine()->Push<RunningState>();
    EXPECT_TRUE(fresh.ActiveSelf());
}

}  // namespace
