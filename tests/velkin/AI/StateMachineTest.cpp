#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/velkin/Fixture.h"
#include "velkin/AI/LambdaState.h"
#include "velkin/AI/StateMachine.h"

namespace VelkinTest {
namespace {

using ::testing::ElementsAre;

// States that write their hooks into one journal; two classes, so tests can tell the
// per-class transition lists apart.
struct Journal {
    std::vector<std::string> lines;
};

class JournalState : public AIState {
public:
    JournalState(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void OnEnter() override { journal_.lines.push_back("enter " + name_); }
    void Tick() override { journal_.lines.push_back("tick " + name_); }
    void OnExit() override { journal_.lines.push_back("exit " + name_); }

private:
    Journal& journal_;
    std::string name_;
};

class OtherJournalState final : public JournalState {
public:
    using JournalState::JournalState;
};

class Machine : public Fixture {
protected:
    // Declared before the states, so it outlives them; they keep a reference to it.
    Journal journal;
    JournalState a{journal, "A"}, b{journal, "B"};
    OtherJournalState c{journal, "C"};
};

TEST_F(Machine, ChangesOnTheFirstTrueTransitionAndTheNewStateTicksAtOnce) {
    StateMachine machine;
    bool go = false;
    machine.AddTransition(a, b, [&] { return go; });
    machine.SetState(a);
    machine.Tick();
    go = true;
    machine.Tick();
    machine.SetState(b);  // the current one: nothing happens
    EXPECT_THAT(journal.lines, ElementsAre("enter A", "tick A", "exit A", "enter B", "tick B"));
    EXPECT_EQ(machine.CurrentState(), &b);
}

TEST_F(Machine, ADecisionDelayRefusesAChangeUntilItHasPassed) {
    StateMachine machine(2);
    bool go = false;
    machine.AddTransition(a, b, [&] { return go; });
    machine.SetState(a);  // at game time 0, so the next change may come at 2
    Frames(60);  // 1 s
    go = true;
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), &a) << "taken, but refused";
    EXPECT_EQ(journal.lines.back(), "tick A");
    while (runtime.GetTime().GameTime() < 2) {
        machine.Tick();
        ASSERT_EQ(machine.CurrentState(), &a) << "at " << runtime.GetTime().GameTime();
        Frames(1);
    }
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), &b);
}

TEST_F(Machine, AnAnyTransitionToTheCurrentStateShadowsItsOwnTransitions) {
    StateMachine machine;
    int ownChecks = 0;
    machine.AddAnyTransition(a, [] { return true; });
    machine.AddTransition(a, b, [&] {
        ++ownChecks;
        return true;
    });
    machine.SetState(a);
    for (int i = 0; i < 5; ++i) machine.Tick();
    EXPECT_EQ(ownChecks, 0);
    EXPECT_EQ(machine.CurrentState(), &a);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "enter A"), 1);
}

TEST_F(Machine, StatesOfOneClassShareTheirListButOnlyTheirOwnTransitionsFire) {
    StateMachine machine;
    Velkin::LambdaState first([] {}, "first"), second([] {}, "second");
    machine.AddTransition(first, a, [] { return true; });
    machine.SetState(second);
    for (int i = 0; i < 3; ++i) machine.Tick();
    EXPECT_EQ(machine.CurrentState(), &second);
    machine.SetState(first);
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), &a);
}

TEST_F(Machine, ATransitionOfANewClassIsSeenOnlyOnceThatClassIsEnteredAgain) {
    StateMachine machine;
    machine.SetState(c);
    machine.AddTransition(c, a, [] { return true; });  // the first list of C's class
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), &c);
    machine.SetState(b);
    machine.SetState(c);
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), &a);
}

TEST_F(Machine, ConditionsAreEvaluatedInOrderUntilOneHolds) {
    StateMachine machine;
    std::vector<std::string> asked;
    auto cond = [&](std::string name, bool value) {
        return [&asked, name, value] {
            asked.push_back(name);
            return value;
        };
    };
    machine.AddTransition(a, b, cond("a-b", false));
    machine.AddAnyTransition(c, cond("any-c", false));
    machine.AddTransition(a, c, cond("a-c", true));
    machine.AddTransition(a, b, cond("a-b again", true));
    machine.SetState(a);
    machine.Tick();
    EXPECT_THAT(asked, ElementsAre("any-c", "a-b", "a-c"));
    EXPECT_EQ(machine.CurrentState(), &c);
}

TEST_F(Machine, LambdaStatesRunTheActionsGivenAndSkipTheAbsentOnes) {
    std::vector<std::string> calls;
    Velkin::LambdaState full([&] { calls.push_back("enter"); }, [&] { calls.push_back("tick"); },
                             [&] { calls.push_back("exit"); }, "Full");
    Velkin::LambdaState bare(nullptr, nullptr, nullptr);
    StateMachine machine;
    machine.SetState(full);
    machine.Tick();
    machine.SetState(bare);
    machine.Tick();
    EXPECT_THAT(calls, ElementsAre("enter", "tick", "exit"));
    EXPECT_EQ(full.Commentary(), "Full");
    EXPECT_EQ(bare.Commentary(), "");
}

}  // namespace
}  // namespace VelkinTest
