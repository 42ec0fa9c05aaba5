#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "tests/velkin/Fixture.h"
#include "velkin/AI/AIBase.h"
#include "velkin/AI/LambdaState.h"
#include "velkin/AI/SampleAI.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Gameplay/Unit.h"

namespace VelkinTest {
namespace {

// One state, ticks counted; the machine's state and the AI's own Tick are both seen.
class CountingAI : public Velkin::AIBase {
public:
    int machineTicks = 0;
    int ownTicks = 0;
    std::string extra;

    // Forwards to GetNearest so that tests can call it directly; without a predicate an empty
    // function is passed on.
    Engine::Transform* Nearest(const std::vector<Velkin::Unit*>& units, float d, std::function<bool(Velkin::Unit&)> p = {}) {
        return GetNearest(units, d, p);
    }

protected:
    void InitStateMachine() override {
        _fsm = std::make_unique<::StateMachine>();
        _state = std::make_unique<Velkin::LambdaState>([this] { ++machineTicks; }, "");
        _fsm->SetState(*_state);
    }
    void Tick() override { ++ownTicks; }
    std::string GetAdditionalFsmDebugInfo() override { return extra; }

private:
    std::unique_ptr<Velkin::LambdaState> _state;
};

class AIBaseTest : public Fixture {
protected:
    CountingAI& MakeAI(float tickDelay) {
        Engine::SceneObject& o = scene->CreateObject("AI");
        auto ai = std::make_unique<CountingAI>();
        // Set before the component joins its object, so its first frame already sees the delay.
        // The cast back holds because the component handed over is the CountingAI made here.
        ai->_tickDelay = tickDelay;
        return static_cast<CountingAI&>(o.AddComponent(std::move(ai)));
    }
};

TEST_F(AIBaseTest, TickDelayOfOneTicksAtTheFirstFrameAfterTimeZeroThenAboutOncePerSecond) {
    CountingAI& ai = MakeAI(1);
    Frames(1);
    EXPECT_EQ(ai.ownTicks, 1);
    // One frame is already done, so this makes 180. The first tick falls at 1/60 s and two more
    // follow about a second apart; the next is due only after 3 s. The machine has run on all 180
    // frames.
    Frames(60 * 3 - 1);  // to 3 s
    EXPECT_EQ(ai.ownTicks, 3);
    EXPECT_EQ(ai.machineTicks, 180);

    // The delay is measured in game time, so 600 frames at scale 0 bring no further tick.
    runtime.GetTime().SetTimeScale(0);
    Frames(600);
    EXPECT_EQ(ai.ownTicks, 3) << "game time stands still";
}

TEST_F(AIBaseTest, NegativeTickDelayTicksEveryFrame) {
    // With a negative delay the wait is over on each frame, so ten frames give ten ticks.
    CountingAI& ai = MakeAI(-1);
    Frames(10);
    EXPECT_EQ(ai.ownTicks, 10);
}

TEST_F(AIBaseTest, TheGameFinishingSwitchesTheAIOffForGood) {
    CountingAI& ai = MakeAI(-1);
    Frames(2);
    ai.StateMachine()->Push<Velkin::Core::RunningState>();
    // The two frames before the win account for both machine ticks; the five after it must add
    // none.
    ai.StateMachine()->Push<Velkin::Core::WinState>();
    Frames(5);
    EXPECT_FALSE(ai.Enabled());
    EXPECT_EQ(ai.machineTicks, 2);
}

TEST_F(AIBaseTest, AIsStayStillWhileSwitchedOffInTheSettings) {
    UseContent({{"resources/GeneralAISettings.json", R"({"type": "GeneralAISettings", "isAIEnabled": false})"}});
    // The delay of -1 would tick on each frame, so both zeros come from the setting and not from
    // waiting.
    CountingAI& ai = MakeAI(-1);
    Frames(5);
    EXPECT_EQ(ai.machineTicks, 0);
    EXPECT_EQ(ai.ownTicks, 0);
}

TEST_F(AIBaseTest, DebugLabelShowsTheCommentaryOrTheStateClassAndTheExtraInfo) {
    // The label template names Canvas and CanvasText, so these types are registered before the
    // content that uses them.
    Engine::RegisterUiTypes(runtime.Types());
    UseContent({{"resources/GeneralAISettings.json",
                 R"({"type": "GeneralAISettings", "fsmDebugEnabled": true, "debugCanvasPrefab": {"template": "StateLabel"}})"},
                {"templates/StateLabel.json",
                 R"({"name": "StateLabel", "components": [{"type": "Canvas", "renderMode": "WorldSpace"}],
                     "children": [{"name": "Text", "components": [{"type": "CanvasText"}]}]})"}});
    Engine::SceneObject& o = scene->CreateObject("Sample");
    o.GetTransform().SetPosition({3, 0, 0});
    auto& sample = o.AddComponent<Velkin::SampleAI>();
    (void)sample;
    CountingAI& counting = MakeAI(-1);
    counting.extra = " (7)";
    Frames(1);
    auto text = [](Engine::Component& c) {
        // A missing label comes back as readable text, so the comparison fails with a message
        // instead of following a null pointer.
        auto* label = c.GetSceneObject().GetComponentInChildren<Engine::CanvasText>();
        return label ? label->Text() : std::string("<no label>");
    };
    EXPECT_EQ(text(sample), "Idle");
    EXPECT_EQ(text(counting), "LambdaState (7)");
    ASSERT_EQ(o.GetTransform().ChildCount(), 1u);
    // The label is the AI object's only child and sits where the AI stands; the offset of 3 tells
    // this apart from a label left at the origin.
    EXPECT_EQ(o.GetTransform().Child(0).Position(), glm::vec3(3, 0, 0));
}

TEST_F(AIBaseTest, SampleStatesFollowTheirKeys) {
    auto& sample = scene->CreateObject("Sample").AddComponent<Velkin::SampleAI>();
    const std::pair<long, Engine::Key> presses[] = {
        {2, Engine::Key::Y},  // nothing from Idle
        {4, Engine::Key::O},  // Idle to Run
        {6, Engine::Key::Y},  // Run to Rush
        {8, Engine::Key::I},  // nothing from Rush
        {10, Engine::Key::Q}, // Rush to Run
        {12, Engine::Key::I}, // Run to Idle
    };
    for (const auto& [frame, key] : presses) {
        // Each key is released on the frame after its press, so no two keys are held together.
        Input().Queue(frame, {Engine::InputEvent::Type::KeyDown, key});
        Input().Queue(frame + 1, {Engine::InputEvent::Type::KeyUp, key});
    }
    std::vector<std::string> seen;
    for (int i = 0; i < 14; ++i) {
        Frames(1);
        const std::string& now = sample.Fsm()->CurrentState()->Commentary();
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Idle", "Run", "Rush", "Run", "Idle"}));
}

class NearestTest : public AIBaseTest {
protected:
    Velkin::Unit& UnitAt(const char* name, glm::vec3 at) {
        Engine::SceneObject& o = scene->CreateObject(name);
        o.GetTransform().SetPosition(at);
        return o.AddComponent<Velkin::Unit>();
    }
};

TEST_F(NearestTest, GetNearestTakesTheFirstListedInRangeNotTheClosest) {
    CountingAI& ai = MakeAI(-1);
    // The AI's own object gets a unit too, so the list can contain the AI itself at distance 0.
    Velkin::Unit& self = ai.GetSceneObject().AddComponent<Velkin::Unit>();
    Velkin::Unit& atTen = UnitAt("AtTen", {10, 0, 0});
    Velkin::Unit& nine = UnitAt("Nine", {0, 0, 9});
    Velkin::Unit& two = UnitAt("Two", {2, 0, 0});
    // Self is skipped and AtTen is not below the limit of 10, so Nine is the first to pass and
    // ends the search, though Two is closer.
    EXPECT_EQ(ai.Nearest({&self, &atTen, &nine, &two}, 10), &nine.GetTransform());
    EXPECT_EQ(ai.Nearest({&atTen}, 10), nullptr) << "exactly 10 is out of range";
    EXPECT_EQ(ai.Nearest({&self}, 10), nullptr) << "never itself";
    // Nine is in range but refused by the predicate, so the search goes on to Two.
    EXPECT_EQ(ai.Nearest({&nine, &two}, 10, [&](Velkin::Unit& u) { return &u == &two; }), &two.GetTransform());
    EXPECT_EQ(ai.Nearest({}, 10), nullptr);
}

}  // namespace
}  // namespace VelkinTest
