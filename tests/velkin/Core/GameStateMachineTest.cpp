/*
 * Drives a game state machine through its public calls and checks which pushes it accepts, what
 * history it keeps, and whom it notifies in which order. The enum S stands for the state classes
 * in tables and loops: Make turns a value into a fresh state object, NameOf into the text expected
 * from ToString and in error lines. The Machine fixture holds one machine and a journal that
 * subscribers append to. Most tests push directly and look at the result at once; the last ones
 * run frames, so that the start state and the space key take effect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/velkin/Fixture.h"
#include "velkin/Core/GameState.h"
#include "velkin/Core/GameStateMachine.h"

using namespace Velkin::Core;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace VelkinTest {

// A family of states that exists only here, to check that every comparison is by exact
// class and never by "is-a".
class ProbeState : public GameState {
public:
    // DerivedProbeState inherits this list unchanged, so neither class names the derived one as a
    // possible successor. The objects in the list serve only as samples whose class is compared.
    std::vector<std::unique_ptr<GameState>> PossibleNextStates() const override {
        std::vector<std::unique_ptr<GameState>> next;
        next.push_back(std::make_unique<ProbeState>());
        return next;
    }
    bool IsGameActiveDuringState() const override { return true; }
    // Needed by the exact-class test, whose first push onto an empty machine is a
    // DerivedProbeState; a state that can't be first raises an error there.
    bool CanBeFirstState() const override { return true; }
};
// Overrides nothing, so the "DerivedProbeState" expected from ToString has to come from the
// object's actual class.
class DerivedProbeState final : public ProbeState {};

namespace {

// Plain values can be copied into tables and initializer lists, which the move-only pointers from
// Make can't. A new enumerator needs a case in Make, in NameOf and in the transition table's
// `allowed`.
enum class S { Running, Pause, Win, Lose, Loading };

// Each call builds a new object and hands its ownership to the caller, so one S value can be
// pushed any number of times.
std::unique_ptr<GameState> Make(S s) {
    switch (s) {
        case S::Running: return std::make_unique<RunningState>();
        case S::Pause: return std::make_unique<PauseState>();
        case S::Win: return std::make_unique<WinState>();
        case S::Lose: return std::make_unique<LoseState>();
        case S::Loading: return std::make_unique<SceneLoading>();
    }
    // Reached only by a value outside the enumerators. Callers dereference or push the result
    // without a null check, so each enumerator must return above.
    return nullptr;
}

// These strings must match ToString letter for letter: tests compare them with PushedStatesNames
// and build lines such as "WinState can't go after PauseState" from them.
const char* NameOf(S s) {
    switch (s) {
        case S::Running: return "RunningState";
        case S::Pause: return "PauseState";
        case S::Win: return "WinState";
        case S::Lose: return "LoseState";
        case S::Loading: return "SceneLoading";
    }
    return "";
}

class Machine : public Fixture {
protected:
    // Initialized after the Fixture base is constructed, so `scene` must be set by then. The
    // scene's object owns the machine, and the reference is dead once a test destroys that object
    // or replaces the scene.
    GameStateMachine& machine = scene->CreateObject("Machine").AddComponent<GameStateMachine>();

    // Pushes in the given order without reporting a refusal, so a caller has to pass a legal
    // sequence or check the history afterwards.
    void PushAll(std::initializer_list<S> states) {
        for (S s : states) machine.Push(Make(s));
    }
    // Records every push per class: "Win" for WinState subscribers, "Any:WinState" for the
    // subscribers of every push.
    std::vector<std::string> heard;
    void RecordEveryClass() {
        machine.On<RunningState>([this] { heard.push_back("Running"); });
        machine.On<PauseState>([this] { heard.push_back("Pause"); });
        machine.On<WinState>([this] { heard.push_back("Win"); });
        machine.On<LoseState>([this] { heard.push_back("Lose"); });
        machine.On<SceneLoading>([this] { heard.push_back("Loading"); });
        // Last() is read when the subscriber runs, not when its push began. After a nested win,
        // the outer RunningState emission therefore records "Any:WinState" as well.
        machine.On<GameState>([this] { heard.push_back("Any:" + machine.Last()->ToString()); });
    }
};

TEST_F(Machine, OnlyPauseCannotBeTheFirstState) {
    RecordEveryClass();
    // An illegal first state raises an error from both forms; PushSafely does not soften this case
    // as it does a refused transition.
    for (bool safely : {false, true}) {
        SCOPED_TRACE(safely ? "PushSafely" : "Push");
        try {
            safely ? machine.PushSafely<PauseState>() : machine.Push<PauseState>();
            ADD_FAILURE() << "no error raised";
        } catch (const Engine::Error& error) {
            EXPECT_STREQ(error.what(), "PauseState can't be the first!");
        }
        // The failed push must leave no trace in the history or the journal. The second pass
        // depends on that too, since it needs the machine to be empty still.
        EXPECT_TRUE(machine.IsEmpty());
        EXPECT_THAT(heard, IsEmpty());
    }

    for (S first : {S::Running, S::Win, S::Lose, S::Loading}) {
        SCOPED_TRACE(NameOf(first));
        // A state can be first only once in a history, so each of the four gets a machine of its
        // own.
        GameStateMachine& fresh = scene->CreateObject("Fresh").AddComponent<GameStateMachine>();
        Engine::LogCapture log;
        fresh.Push(Make(first));
        EXPECT_THAT(fresh.PushedStatesNames(), ElementsAre(NameOf(first)));
        EXPECT_THAT(log.Errors(), IsEmpty());
    }
}

// Every state after every state: the history that leads to `from`, then `next`.
TEST_F(Machine, TransitionTableIsExactAndRefusalsChangeNothing) {
    // Each history must itself be a legal path ending in `from`. SceneLoading can't follow
    // RunningState directly, so its path goes through WinState.
    const std::vector<std::pair<S, std::vector<S>>> histories = {
        {S::Running, {S::Running}},
        {S::Pause, {S::Running, S::Pause}},
        {S::Win, {S::Running, S::Win}},
        {S::Lose, {S::Running, S::Lose}},
        {S::Loading, {S::Running, S::Win, S::Loading}},
    };
    // The expected rules are written out here instead of being asked of the states, so a wrong
    // list in a state class shows up. Of the 25 pairs, six are allowed: three after Running and
    // one each after Pause, Win and Lose. Nothing may follow SceneLoading.
    const auto allowed = [](S from, S next) {
        switch (from) {
            case S::Running: return next == S::Pause || next == S::Win || next == S::Lose;
            case S::Pause: return next == S::Running;
            case S::Win:
            case S::Lose: return next == S::Loading;
            case S::Loading: return false;
        }
        return false;
    };
    for (const auto& [from, history] : histories)
        for (S next : {S::Running, S::Pause, S::Win, S::Lose, S::Loading})
            for (bool safely : {false, true}) {
                SCOPED_TRACE(std::string(NameOf(next)) + " after " + NameOf(from) + (safely ? " (safely)" : ""));
                GameStateMachine& m = scene->CreateObject("M").AddComponent<GameStateMachine>();
                // The history is pushed before the subscription and the log capture below, so the
                // counter and the log see only the one push under test.
                for (S s : history) m.Push(Make(s));
                int heardCount = 0;
                m.On<GameState>([&] { ++heardCount; });
                // Asking must not change the machine: the size checks below allow for one new
                // entry at most, and none after a refusal.
                EXPECT_EQ(m.IsStatePossible(*Make(next)), allowed(from, next));

                Engine::LogCapture log;
                safely ? m.PushSafely(Make(next)) : m.Push(Make(next));
                if (allowed(from, next)) {
                    EXPECT_EQ(m.PushedStatesNames().size(), history.size() + 1);
                    EXPECT_EQ(m.Last()->ToString(), NameOf(next));
                    EXPECT_EQ(heardCount, 1);
                    EXPECT_THAT(log.Errors(), IsEmpty());
                } else {
                    EXPECT_EQ(m.PushedStatesNames().size(), history.size());
                    EXPECT_EQ(m.Last()->ToString(), NameOf(from));
                    EXPECT_EQ(heardCount, 0);
                    // Here the two forms part: PushSafely refuses without a single log line, while
                    // Push logs one error naming the refused state and the one it would have
                    // followed.
                    if (safely)
                        EXPECT_THAT(log.Lines(), IsEmpty());
                    else
                        EXPECT_THAT(log.Errors(), ElementsAre(std::string(NameOf(next)) + " can't go after " + NameOf(from)));
                }
            }
}

TEST_F(Machine, StatesDescribeThemselves) {
    struct Row {
        S state;
        bool active;
        std::vector<std::string> next;
    };
    const std::vector<Row> rows = {
        {S::Running, true, {"PauseState", "WinState", "LoseState"}},
        {S::Pause, false, {"RunningState"}},
        {S::Win, false, {"SceneLoading"}},
        {S::Lose, false, {"SceneLoading"}},
        {S::Loading, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(NameOf(row.state));
        const auto state = Make(row.state);
        EXPECT_EQ(state->ToString(), NameOf(row.state));
        EXPECT_EQ(state->IsGameActiveDuringState(), row.active);
        std::vector<std::string> next;
        for (const auto& candidate : state->PossibleNextStates()) next.push_back(candidate->ToString());
        // Whole vectors are compared, so the order of the successors counts as well: RunningState
        // must give Pause, Win, Lose in exactly that sequence.
        EXPECT_EQ(next, row.next);
    }
}

TEST_F(Machine, ClassesAreComparedExactlyNeverByIsA) {
    const ProbeState probe;
    const DerivedProbeState derived;
    EXPECT_TRUE(probe.IsNextStatePossible(ProbeState{}));
    // ProbeState lists itself, and the derived object is a ProbeState by inheritance; a
    // dynamic_cast in the comparison would wrongly accept it.
    EXPECT_FALSE(probe.IsNextStatePossible(derived)) << "a subclass of a listed state is not listed";
    EXPECT_EQ(derived.ToString(), "DerivedProbeState");

    int probeHeard = 0, derivedHeard = 0;
    machine.On<ProbeState>([&] { ++probeHeard; });
    machine.On<DerivedProbeState>([&] { ++derivedHeard; });
    // One push tests both directions: subscribers of the base class stay silent, and the queries
    // for the base class find nothing, although the pushed object derives from it.
    machine.Push<DerivedProbeState>();
    EXPECT_EQ(probeHeard, 0);
    EXPECT_EQ(derivedHeard, 1);
    EXPECT_FALSE(machine.Was<ProbeState>());
    EXPECT_TRUE(machine.Was<DerivedProbeState>());
    EXPECT_EQ(machine.Count<ProbeState>(), 0);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_FALSE((machine.WasAny<ProbeState, RunningState>()));
    EXPECT_TRUE((machine.WasAny<ProbeState, DerivedProbeState>()));
}

TEST_F(Machine, HistoryQueries) {
    EXPECT_TRUE(machine.IsEmpty());
    // Last() gives null while nothing has been pushed, so code that may run before the first push
    // has to check it.
    EXPECT_EQ(machine.Last(), nullptr);
    EXPECT_THAT(machine.PushedStatesNames(), IsEmpty());
    EXPECT_FALSE(machine.Was<RunningState>());

    PushAll({S::Running, S::Pause, S::Running});
    EXPECT_FALSE(machine.IsEmpty());
    EXPECT_EQ(machine.Count<RunningState>(), 2);
    EXPECT_EQ(machine.Count<PauseState>(), 1);
    EXPECT_EQ(machine.Count<WinState>(), 0);
    EXPECT_TRUE((machine.WasAny<WinState, PauseState>()));
    EXPECT_FALSE((machine.WasAny<WinState, LoseState>()));
    EXPECT_EQ(machine.Last()->ToString(), "RunningState");

    // History belongs to the single machine. Were it shared, this RunningState would follow the
    // RunningState pushed above and be refused.
    GameStateMachine& other = scene->CreateObject("Other").AddComponent<GameStateMachine>();
    other.Push<RunningState>();
    other.Push<WinState>();
    EXPECT_THAT(other.PushedStatesNames(), ElementsAre("RunningState", "WinState"));
}

TEST_F(Machine, AfterAWinALossIsRefusedAndNobodyHearsIt) {
    RecordEveryClass();
    PushAll({S::Running, S::Win});
    // Drops what the two accepted pushes recorded, so that the final check covers only the refused
    // ones.
    heard.clear();
    Engine::LogCapture log;
    machine.Push<LoseState>();
    machine.Push<WinState>();
    // The second line still names WinState as the predecessor: the refused LoseState never became
    // the last state.
    EXPECT_THAT(log.Errors(), ElementsAre("LoseState can't go after WinState", "WinState can't go after WinState"));
    EXPECT_FALSE(machine.Was<LoseState>());
    EXPECT_EQ(machine.Count<WinState>(), 1);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(Machine, TypeSpecificSubscribersRunBeforeThoseOfEveryPush) {
    // Subscribed to every push first, yet heard last.
    machine.On<GameState>([this] { heard.push_back("any"); });
    machine.On<WinState>([this] { heard.push_back("win"); });
    machine.Push<WinState>();
    EXPECT_THAT(heard, ElementsAre("win", "any"));
}

TEST_F(Machine, GroupedSubscriptionsAndRepeatsAreSeparateSubscriptions) {
    // One callable is registered under three calls, and it is not recognised as a duplicate.
    // RunningState is covered once, PauseState twice and WinState three times, so the four pushes
    // give 1 + 2 + 1 + 3 = 7 entries.
    const std::function<void()> note = [this] { heard.push_back(machine.Last()->ToString()); };
    machine.On<RunningState, PauseState, WinState>(note);
    machine.On<PauseState, WinState>(note);
    machine.On<WinState>(note);
    PushAll({S::Running, S::Pause, S::Running, S::Win});
    EXPECT_THAT(heard, ElementsAre("RunningState", "PauseState", "PauseState", "RunningState", "WinState", "WinState",
                                   "WinState"));
}

TEST_F(Machine, AThrowingSubscriberIsSilencedAndTheOthersStillHear) {
    machine.On<WinState>([this] { heard.push_back("first"); });
    machine.On<WinState>([] { throw Engine::Error("boom"); });
    machine.On<WinState>([] { throw 42; });  // not even an exception class
    machine.On<WinState>([this] { heard.push_back("last"); });
    machine.On<GameState>([this] { heard.push_back("any"); });
    Engine::LogCapture log;
    // Both exceptions must be caught around the single subscriber; one handler around the whole
    // loop would lose "last" and "any". Nothing is logged either, so a subscriber that fails
    // leaves no sign in the log.
    EXPECT_NO_THROW(machine.Push<WinState>());
    EXPECT_THAT(heard, ElementsAre("first", "last", "any"));
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_TRUE(machine.Was<WinState>());
}

TEST_F(Machine, AnEmptyActionIsDroppedAndItsNeighboursHearEveryPushOnce) {
    machine.On<RunningState>([this] { heard.push_back("before"); });
    machine.On<RunningState>(nullptr);
    machine.On<RunningState>(std::function<void()>{});
    machine.On<RunningState>([this] { heard.push_back("after"); });
    // RunningState can't follow itself, hence the pause between. Two emissions show that the
    // neighbours are neither skipped nor doubled, the first time or later.
    PushAll({S::Running, S::Pause, S::Running});
    EXPECT_THAT(heard, ElementsAre("before", "after", "before", "after"));
}

TEST_F(Machine, ASubscriptionMadeDuringAnEmissionIsCalledInIt) {
    machine.On<WinState>([this] {
        heard.push_back("outer");
        // The new subscription joins the end of the WinState list while that list is being walked,
        // so it runs after "second". The walk must therefore survive growth of the list and notice
        // its new length.
        machine.On<WinState>([this] { heard.push_back("added"); });
    });
    machine.On<WinState>([this] { heard.push_back("second"); });
    machine.Push<WinState>();
    EXPECT_THAT(heard, ElementsAre("outer", "second", "added"));
}

TEST_F(Machine, APushFromACallbackCompletesBeforeTheOuterSubscribersContinue) {
    RecordEveryClass();  // Running, ..., Any
    // A second Running subscriber, after the recorder's: it wins from inside the emission.
    machine.On<RunningState>([this] {
        heard.push_back("pushing win");
        machine.Push<WinState>();
    });
    // Called for RunningState although the last state is already the win: inside a callback,
    // Last() need not be the state the callback was subscribed to.
    machine.On<RunningState>([this] { heard.push_back("outer sees " + machine.Last()->ToString()); });
    machine.Push<RunningState>();
    // The nested push runs its whole emission, "Win" and "Any:WinState", before the outer one goes
    // on with its remaining subscriber and its own "Any" call.
    EXPECT_THAT(heard, ElementsAre("Running", "pushing win", "Win", "Any:WinState", "outer sees WinState",
                                   "Any:WinState"));
    // RunningState comes first, so a state enters the history before its subscribers are called;
    // that is also why the nested win is judged as following it.
    EXPECT_THAT(machine.PushedStatesNames(), ElementsAre("RunningState", "WinState"));
}

// A subscriber that ends the scene from inside a callback (a loader reacting to the win at
// once, say) takes the machine with it: the emission must stop without touching it again.
TEST_F(Machine, ASubscriberThatDestroysTheMachineEndsTheEmissionSafely) {
    // Both actions read the fixture when they are called, not here. The first destroys the front
    // object of the current `scene`, which is the machine's object because the loop puts it first
    // into an empty scene.
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"destroyed now", [this] { Engine::DestroyImmediate(*scene->Objects().front()); }},
        {"scene replaced", [this] { runtime.Scenes().ReplaceWithEmpty("Next"); }},
    };
    for (const auto& [name, end] : endings)
        for (bool nested : {false, true}) {
            SCOPED_TRACE(std::string(name) + (nested ? ", inside a nested push" : ""));
            scene = &runtime.Scenes().ReplaceWithEmpty("Level");
            GameStateMachine& m = scene->CreateObject("Machine").AddComponent<GameStateMachine>();
            // After the push `m` may refer to a destroyed component, so the test asks this Ref,
            // which turns empty when its target is gone.
            const Engine::Ref<GameStateMachine> alive(m);
            int later = 0;
            // In the nested case two emissions are under way when the machine vanishes,
            // RunningState's and WinState's, and both have to stop.
            m.On<RunningState>([&] {
                if (nested) m.Push<WinState>();
            });
            m.On<RunningState>([&] { ++later; });
            // Before C++20 a lambda can't capture a structured binding directly; the init-capture
            // gives it a new reference name.
            m.On<WinState>([&end = end] { end(); });
            m.On<WinState>([&] { ++later; });
            m.On<GameState>([&] { ++later; });
            nested ? m.Push<RunningState>() : m.Push<WinState>();
            EXPECT_TRUE(alive.IsEmpty());
            // `later` is raised by the second Running subscriber, the second Win subscriber and
            // the one for every push, so zero means that neither emission went on.
            EXPECT_EQ(later, 0);
        }
}

// ------------------------------------------------------------ in a running scene

TEST_F(Machine, StartStateRunningPushesAtStartAndNoneStaysEmpty) {
    GameStateMachine& running = scene->CreateObject("Running").AddComponent<GameStateMachine>();
    // Set after the component was added but before the first frame, which is early enough because
    // the start state is pushed only once frames run.
    running._startState = CommonGameState::Running;
    int heardRun = 0;
    running.On<RunningState>([&] { ++heardRun; });
    EXPECT_TRUE(running.IsEmpty()) << "nothing before the first frame";
    // Three frames, not one, so that a push repeated on later frames would show.
    Frames(3);
    EXPECT_THAT(running.PushedStatesNames(), ElementsAre("RunningState"));
    EXPECT_EQ(heardRun, 1);
    EXPECT_TRUE(machine.IsEmpty()) << "the default start state is None";
}

TEST_F(Machine, TheSpaceKeyPushesAWin) {
    machine._startState = CommonGameState::Running;
    PressSpaceOn(3);
    PressSpaceOn(6);
    Engine::LogCapture log;
    // Four frames take in the key press on frame 3 but not the one on frame 6, which falls into
    // the next four.
    Frames(4);
    EXPECT_THAT(machine.PushedStatesNames(), ElementsAre("RunningState", "WinState"));
    EXPECT_THAT(log.Errors(), IsEmpty());
    Frames(4);
    EXPECT_THAT(machine.PushedStatesNames(), ElementsAre("RunningState", "WinState"));
    // The refused second win leaves an error line, so the key uses the logging form of push.
    EXPECT_THAT(log.Errors(), ElementsAre("WinState can't go after WinState"));
}

TEST_F(Machine, TheSpaceKeyOnAnEmptyMachinePushesTheWinFirst) {
    // The start state stays None here, so nothing precedes the key's push, and WinState is
    // accepted as a first state.
    PressSpaceOn(2);
    Frames(3);
    EXPECT_THAT(machine.PushedStatesNames(), ElementsAre("WinState"));
}

}  // namespace
}  // namespace VelkinTest
