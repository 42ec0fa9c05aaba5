// The labels: money, level, reward, multiplier, FPS, random phrase and delivery subtitle.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/velkin/UI/ScreensFixture.h"
#include "velkin/Gameplay/LevelReward.h"
#include "velkin/Gameplay/DeliverySubtitle.h"
#include "velkin/UI/FPSLabel.h"
#include "velkin/UI/LevelLabel.h"
#include "velkin/Gameplay/LevelMultiplierLabel.h"
#include "velkin/Gameplay/LevelRewardLabel.h"
#include "velkin/UI/MoneyLabel.h"
#include "velkin/UI/RandomPhraseLabel.h"

using namespace Velkin;
using Velkin::UI::MoneyLabel;

namespace {

// Counts its redraws so the schedule can be read off.
class CountingLabel : public UI::LabelBase {
public:
    // Negative redraws every frame, zero leaves it at the draw from the start, and a positive
    // value is the period in seconds.
    float rate = -1;
    float startRate = 0;
    int draws = 0;
    static void Describe(Engine::TypeBuilder& type) { LabelBase::Describe(type); }

protected:
    float UpdateRate() const override { return rate; }
    float StartRate() const override { return startRate; }
    // A redraw asks for the text once, so counting these calls counts the redraws.
    std::string GetText() override { return std::to_string(++draws); }
};

// A value label of a type that cannot be counted.
class NameLabel : public UI::TrackableValueUI<std::string> {
public:
    // The label owns the value it shows, so FindTrackable can hand out its address for as long as
    // the label lives.
    Common::TrackableValue<std::string> name{"Bob"};
    Common::TrackableValue<std::string>* FindTrackable() override { return &name; }
    static void Describe(Engine::TypeBuilder& type) { TrackableValueUI::Describe(type); }
};

class Labels : public ScreensTest::Fixture {
protected:
    Labels() { runtime.Types().Register<CountingLabel>(); }

    // A label component on an inactive object with its text; switch it on when set up.
    template <class T>
    T& Label(const std::string& name = "Label") {
        Engine::CanvasText& text = Text(name);
        text.GetSceneObject().SetActive(false);
        T& label = text.GetSceneObject().template AddComponent<T>();
        label._label = &text;
        return label;
    }
    // Relies on the label and its CanvasText sharing one object, which is how Label builds them.
    static const std::string& TextOf(const Engine::Component& label) {
        return label.GetSceneObject().GetComponent<Engine::CanvasText>()->Text();
    }
    static void On(Engine::Component& c) { c.GetSceneObject().SetActive(true); }
    static void Off(Engine::Component& c) { c.GetSceneObject().SetActive(false); }
    void SetMoney(float value) {
        Db().Money.Value();  // the first read loads the stored balance; write after it
        Db().Money.SetValue(value);
    }
};

TEST_F(Labels, MoneyLabelRoundsHalvesToEvenAndAddsTheDollarUnlessSwitchedOff) {
    struct Case {
        float value;
        bool dollar;
        const char* text;
    };
    // 2.5 and 3.5 lie halfway between whole numbers and go to the even neighbour, 2 and 4;
    // rounding halves up would show 3$ for the first.
    for (const Case c : {Case{120, true, "120$"}, Case{120, false, "120"}, Case{2.5f, true, "2$"},
                         Case{3.5f, true, "4$"}}) {
        MoneyLabel& label = Label<MoneyLabel>();
        label._useDollarPostfix = c.dollar;
        On(label);
        SetMoney(c.value);
        EXPECT_EQ(TextOf(label), c.text) << c.value;
        // Removed at once, so the label of one case does not follow the balance of the next.
        Engine::DestroyImmediate(label.GetSceneObject());
    }
}

TEST_F(Labels, MoneyLabelShowsTheBalanceAtEnablingAndFollowsItOnlyWhileEnabled) {
    SetMoney(7);
    MoneyLabel& label = Label<MoneyLabel>();
    On(label);
    EXPECT_EQ(TextOf(label), "7$");
    Off(label);
    SetMoney(9);
    EXPECT_EQ(TextOf(label), "7$") << "unbound while disabled";
    On(label);
    EXPECT_EQ(TextOf(label), "9$");
    // The label has been enabled twice. A subscription left behind by the disabling in between
    // would make this 3.
    EXPECT_EQ(Db().Money.Changed.Count(), 2u) << "one subscription per enabling: the record's own and the label's";
}

TEST_F(Labels, CountAnimationWritesRoundedNumbersWithoutThePostfixAndPunchesAtTheEnd) {
    MoneyLabel& label = Label<MoneyLabel>();
    Engine::SceneObject& icon = Element("Icon", Canvas(), {0.2f, 0.5f});
    label._icon = &icon.GetTransform();
    // A positive duration turns counting on; the -1 used further down for a plain text turns it
    // off.
    label._numericAnimationDuration = 1;
    On(label);
    Frames(1);
    EXPECT_EQ(TextOf(label), "0");

    SetMoney(120);
    Seconds(0.5f);
    const int halfway = std::stoi(TextOf(label));
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 120);
    // std::stoi stops at the first character that is no digit and would read "60$" as 60, so the
    // missing postfix needs its own check.
    EXPECT_EQ(TextOf(label).find('$'), std::string::npos);
    Seconds(0.5f);
    EXPECT_EQ(TextOf(label), "120") << "the count's last text, still without the postfix";
    // The punch starts when the count ends, so a few frames are needed before the scale has
    // visibly moved.
    Frames(3);
    EXPECT_NE(icon.GetTransform().LocalScale(), glm::vec3(1)) << "the icon punches when the count ends";
    Seconds(0.3f);
    EXPECT_EQ(icon.GetTransform().LocalScale(), glm::vec3(1));
}

TEST_F(Labels, ASecondChangeDuringACountStartsFromTheFirstChangesEndBesideIt) {
    MoneyLabel& label = Label<MoneyLabel>();
    label._numericAnimationDuration = 1;
    On(label);
    SetMoney(100);
    Seconds(0.5f);
    // The first count, 0 to 100, is half done and keeps running; the second goes from 100 to 200
    // beside it. Starting from the shown number instead would put the text near the middle of the
    // first count, which the lower bound of 100 rules out.
    SetMoney(200);
    Frames(2);
    const int justAfter = std::stoi(TextOf(label));
    EXPECT_GE(justAfter, 100) << "the newer count writes last and starts from 100";
    EXPECT_LT(justAfter, 120);
    // A little over 1.1 s after the first change, the first count has written its final 100; the
    // text must be above that, because the second count is still running and overwrites it.
    Seconds(0.6f);
    EXPECT_GT(std::stoi(TextOf(label)), 100) << "the first count's end does not stick";
    Seconds(0.5f);
    EXPECT_EQ(TextOf(label), "200");
}

TEST_F(Labels, EnablingWithACountCountsFromTheLastEndValue) {
    SetMoney(40);
    MoneyLabel& label = Label<MoneyLabel>();
    label._numericAnimationDuration = 1;
    On(label);
    Frames(1);
    // One frame into a count of one second the text has barely left its start, so a small number
    // proves that it began at 0 and not at 40.
    EXPECT_LT(std::stoi(TextOf(label)), 5) << "the first count starts from 0";
    Seconds(1.1f);
    EXPECT_EQ(TextOf(label), "40");

    Off(label);
    SetMoney(60);
    // The end value of the previous count, 40, outlives the disabling. The new count therefore
    // runs from 40 to 60, and its first frame lies between 40 and 45 rather than near 0.
    On(label);
    Frames(1);
    const int first = std::stoi(TextOf(label));
    EXPECT_GE(first, 40);
    EXPECT_LT(first, 45);
    Seconds(1.1f);
    EXPECT_EQ(TextOf(label), "60");
}

TEST_F(Labels, DelayedCountWaitsBeforeItStarts) {
    MoneyLabel& label = Label<MoneyLabel>();
    label._numericAnimationDuration = 0.5f;
    label._numericAnimationDelay = 0.5f;
    On(label);
    Frames(1);
    SetMoney(10);
    // Still inside the delay of 0.5 s. The text may even be empty, since the count begun at
    // enabling waits just as long before it writes.
    Seconds(0.4f);
    EXPECT_THAT(TextOf(label), ::testing::AnyOf("", "0")) << "not counting yet";
    // Now 1.1 s after the change, past the delay and the duration, which add up to 1 s.
    Seconds(0.7f);
    EXPECT_EQ(TextOf(label), "10");
}

TEST_F(Labels, InstantRedrawsPunchTheChosenElementButNeverAtEnabling) {
    struct Case {
        PunchMode mode;
        bool iconPunched, labelPunched;
    };
    for (const Case c : {Case{PunchMode::Icon, true, false}, Case{PunchMode::Label, false, true},
                         Case{PunchMode::Both, false, true}, Case{PunchMode::None, false, false}}) {
        MoneyLabel& label = Label<MoneyLabel>();
        Engine::SceneObject& icon = Element("Icon", Canvas(), {0.2f, 0.5f});
        label._icon = &icon.GetTransform();
        label._punchMode = c.mode;
        Engine::Transform& text = label._label->GetTransform();
        On(label);
        Frames(3);
        EXPECT_EQ(icon.GetTransform().LocalScale(), glm::vec3(1)) << "no punch for the first redraw";
        EXPECT_EQ(text.LocalScale(), glm::vec3(1));

        Seconds(0.2f);
        // Added to the current balance because the balance carries over from case to case; a fixed
        // number would be no change from the second case on.
        SetMoney(Db().Money.Value() + 1);
        // Three frames later the punch is under way but not finished, so a scale other than 1
        // reveals it.
        Frames(3);
        EXPECT_EQ(icon.GetTransform().LocalScale() != glm::vec3(1), c.iconPunched) << int(c.mode);
        EXPECT_EQ(text.LocalScale() != glm::vec3(1), c.labelPunched) << int(c.mode);
        Seconds(0.5f);
        Engine::DestroyImmediate(label.GetSceneObject());
        Engine::DestroyImmediate(icon);
    }
}

TEST_F(Labels, ARunningPunchRestartsFromTheOriginalScale) {
    MoneyLabel& label = Label<MoneyLabel>();
    Engine::SceneObject& icon = Element("Icon", Canvas(), {0.2f, 0.5f});
    // A scale other than 1 tells a return to the original apart from a reset to 1.
    icon.GetTransform().SetLocalScale(glm::vec3(2));
    label._icon = &icon.GetTransform();
    On(label);
    Seconds(0.2f);
    // The changes come two frames apart, while the punch before is still running. If a punch took
    // the scale it finds as its base, the error would grow with every change and the icon would
    // not settle at 2.
    for (int i = 1; i <= 5; ++i) {
        SetMoney(float(i));
        Frames(2);
    }
    Seconds(0.5f);
    EXPECT_EQ(icon.GetTransform().LocalScale(), glm::vec3(2)) << "punches never pile up on each other";
}

TEST_F(Labels, MultiplierShowsAnXOnlyOutsideACount) {
    // The reward has to exist before the label is switched on, because the label looks for its
    // value then and logs an error when there is none.
    auto& reward = scene->CreateObject("Reward").AddComponent<Gameplay::LevelReward>();
    LevelMultiplierLabel& instant = Label<LevelMultiplierLabel>("Instant");
    On(instant);
    EXPECT_EQ(TextOf(instant), "x1");
    reward.multiplier.SetValue(1.5f);
    EXPECT_EQ(TextOf(instant), "x1.5");

    LevelMultiplierLabel& counting = Label<LevelMultiplierLabel>("Counting");
    counting._numericAnimationDuration = 0.5f;
    On(counting);
    reward.multiplier.SetValue(2);
    Seconds(0.7f);
    EXPECT_EQ(TextOf(counting), "2");
}

TEST_F(Labels, RewardLabelTakesASnapshotAtEachEnabling) {
    auto& reward = scene->CreateObject("Reward").AddComponent<Gameplay::LevelReward>();
    reward._reward = 50;
    Db().PassedLevels.SetValue(1);
    UI::LevelRewardLabel& label = Label<UI::LevelRewardLabel>();
    label._preText = "+";
    On(label);
    // With a base of 50, one passed level gives 55 and two give 60, so both texts fit 5 more per
    // passed level.
    EXPECT_EQ(TextOf(label), "+55");
    Db().PassedLevels.SetValue(2);
    EXPECT_EQ(TextOf(label), "+55") << "nothing tells the label";
    Off(label);
    On(label);
    EXPECT_EQ(TextOf(label), "+60");
}

TEST_F(Labels, AValueLabelWithoutItsSourceSaysSoAndShowsNothing) {
    Engine::LogCapture log;
    LevelMultiplierLabel& label = Label<LevelMultiplierLabel>();
    On(label);
    EXPECT_EQ(TextOf(label), "");
    EXPECT_THAT(log.Errors(), ::testing::ElementsAre("Label: the label found no value to show."));
    // Nothing was bound at enabling, so switching off has to cope with a missing value.
    Off(label);
}

TEST_F(Labels, CountingAValueThatIsNoNumberIsRefused) {
    Engine::CanvasText& text = Text("Name");
    text.GetSceneObject().SetActive(false);
    NameLabel& label = text.GetSceneObject().AddComponent<NameLabel>();
    label._label = &text;
    label._numericAnimationDuration = 1;
    // Starts capturing before the object is activated, since the refusal is logged while the label
    // is being enabled.
    Engine::LogCapture log;
    text.GetSceneObject().SetActive(true);
    EXPECT_TRUE(log.Contains("If you want numeric animation, label also should be float or int!"));

    // The duration takes effect at the next enabling, hence the switch off and on before the text
    // is compared.
    label._numericAnimationDuration = -1;
    text.GetSceneObject().SetActive(false);
    text.GetSceneObject().SetActive(true);
    EXPECT_EQ(text.Text(), "Bob") << "without a count the value's own text is shown";
}

TEST_F(Labels, LevelLabelShowsTheLevelBeingPlayedAndRedrawsOnceShortlyAfterStart) {
    UI::LevelLabel& label = Label<UI::LevelLabel>();
    label._preText = "LEVEL ";
    On(label);
    Frames(1);
    EXPECT_EQ(TextOf(label), "LEVEL 1") << "no level passed yet";
    // The shown number is the passed levels plus one: 3 passed gives LEVEL 4. The redraw shortly
    // after the start picks this up, while the later change to 4 passed is not shown even after
    // ten seconds.
    Db().PassedLevels.SetValue(3);
    Seconds(0.1f);
    EXPECT_EQ(TextOf(label), "LEVEL 4");
    Db().PassedLevels.SetValue(4);
    Seconds(10);
    EXPECT_EQ(TextOf(label), "LEVEL 4") << "the next redraw is 999 s away";
}

TEST_F(Labels, FrameRateLabelShowsSixtyAtSixtiethsOfASecond) {
    UI::FPSLabel& label = Label<UI::FPSLabel>();
    On(label);
    // Time here advances in simulated steps of a sixtieth of a second, so the result does not
    // depend on how fast the machine runs the test.
    Seconds(0.3f);
    EXPECT_EQ(TextOf(label), "60");
}

TEST_F(Labels, RedrawScheduleFollowsTheRates) {
    struct Case {
        float rate, startRate;
        int drawsAfterOneSecond;
    };
    // Start counts as a draw; a negative rate adds one per frame, a positive one one per
    // period from the start rate on.
    for (const Case c : {Case{-1, 0, 61}, Case{0, 0, 1}, Case{0.5f, 0.2f, 3}}) {
        CountingLabel& label = Label<CountingLabel>();
        label.rate = c.rate;
        label.startRate = c.startRate;
        On(label);
        Frames(60);
        EXPECT_EQ(label.draws, c.drawsAfterOneSecond) << c.rate;
        Engine::DestroyImmediate(label.GetSceneObject());
    }
}

TEST_F(Labels, RandomPhraseNeedsALabelAndShowsOneOfItsPhrases) {
    Engine::SceneObject& bare = scene->CreateObject("Bare");
    bare.SetActive(false);
    // This object has no CanvasText, so the label has nowhere to write and must report that
    // instead of failing.
    bare.AddComponent<UI::RandomPhraseLabel>()._phrases = {"Wow"};
    Engine::LogCapture log;
    bare.SetActive(true);
    Frames(1);
    EXPECT_TRUE(log.Contains("text wanted to have default font"));

    Engine::CanvasText& text = Text("Phrase");
    text.GetSceneObject().SetActive(false);
    text.GetSceneObject().AddComponent<UI::RandomPhraseLabel>()._phrases = {"Nice!", "Great!", "Wow!"};
    text.GetSceneObject().SetActive(true);
    Frames(1);
    // The phrase is picked at random, so the test accepts whichever of the three appears.
    EXPECT_THAT(text.Text(), ::testing::AnyOf("Nice!", "Great!", "Wow!"));
}

}  // namespace

namespace {

TEST(DeliverySubtitleText, SaysWhatTheRunDelivered) {
    struct Case {
        int hit, existing;
        const char* text;
    } const cases[] = {
        {5, 5, "Every paper delivered!"},
        {0, 5, "No paper delivered this time"},
        {3, 7, "3 of 7 papers delivered"},
        {0, 0, "The street is done!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Velkin::Gameplay::DeliverySubtitle::Text(c.hit, c.existing), c.text) << c.hit << " of " << c.existing;
}

// Empty, but needed as a suite of its own: GoogleTest does not let TEST and TEST_F share a suite
// name, and the wording test above runs without a fixture.
class DeliverySubtitleTest : public ScreensTest::Fixture {};

TEST_F(DeliverySubtitleTest, TheLineIsWrittenWhenTheWindowOpens) {
    Engine::CanvasText& text = Text("Subtitle");
    text.SetText("Every paper delivered!");
    Engine::SceneObject& window = text.GetSceneObject();
    window.SetActive(false);
    window.AddComponent<Velkin::Gameplay::DeliverySubtitle>()._label = Engine::Ref<Engine::CanvasText>(&text);
    Frames(1);
    EXPECT_EQ(text.Text(), "Every paper delivered!") << "a closed window is left alone";
    window.SetActive(true);
    Frames(1);
    EXPECT_EQ(text.Text(), "The street is done!") << "a street without targets";
}

}  // namespace
