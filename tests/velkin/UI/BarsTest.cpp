// Bars: fill bars, the health bar with its colour gradient, and dot views.
#include <gmock/gmock.h>

#include <vector>

#include "tests/velkin/UI/ScreensFixture.h"
#include "velkin/Gameplay/Health.h"
#include "velkin/UI/DotView.h"
#include "velkin/UI/FillBarBase.h"
#include "velkin/Gameplay/HealthBar.h"

using namespace Velkin;

namespace {

// A constant between empty and full, so that the image can only have got it from Calculate.
class Half : public UI::FillBarBase {
protected:
    float Calculate() override { return 0.5f; }
};

// Owns the value it shows, starting at 2, so a test drives the row by calling SetValue on `count`.
class Counter : public UI::DotView {
public:
    Common::TrackableValue<int> count{2};
    Common::TrackableValue<int>& Trackable() override { return count; }
};

class Bars : public ScreensTest::Fixture {};

TEST_F(Bars, AFillBarTakesItsFractionEveryFrame) {
    auto& image = Element("Bar", Canvas(), {0.5f, 0.5f}).AddComponent<Engine::CanvasImage>();
    image.SetFillMethod(Engine::FillMethod::Horizontal);
    Engine::SceneObject& object = scene->CreateObject("Progress");
    object.SetActive(false);
    object.AddComponent<Half>()._image = &image;
    object.SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
}

TEST_F(Bars, HealthBarShowsThePointsLeftTintedByTheGradient) {
    Engine::SceneObject& unit = scene->CreateObject("Unit");
    auto& health = unit.AddComponent<Gameplay::Health>();
    health.SetMaxPoints(100, true);

    Engine::SceneObject& bar = Element("HealthBar", Canvas(), {0.5f, 0.9f}, {300, 30});
    bar.SetActive(false);
    auto& slider = bar.AddComponent<Engine::Slider>();
    auto& fill = Element("Fill", bar, {0, 0.5f}).AddComponent<Engine::CanvasImage>();
    auto& healthBar = bar.AddComponent<Gameplay::HealthBar>();
    healthBar.targetHealth = &health;
    healthBar.fill = &fill;
    // Red at 0 and green at 1 make the colour at fraction f equal to (1 - f, f, 0), so 75 of 100
    // points must give a green of 0.75.
    healthBar.gradient.keys = {{0, Engine::Color(1, 0, 0)}, {1, Engine::Color(0, 1, 0)}};
    bar.SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(slider.MaxValue(), 100);
    EXPECT_FLOAT_EQ(slider.Value(), 100);
    EXPECT_EQ(fill.GetColor(), Engine::Color(0, 1, 0));

    health.ApplyDamage(nullptr, 25);
    // No frame runs between the damage and this check, so the bar has to follow the change itself
    // and not wait for an update.
    EXPECT_FLOAT_EQ(slider.Value(), 75);
    EXPECT_FLOAT_EQ(slider.MaxValue(), 100);
    EXPECT_EQ(fill.GetColor(), healthBar.gradient.Evaluate(0.75f));
    EXPECT_FLOAT_EQ(fill.GetColor().g, 0.75f);

    bar.SetActive(false);
    // Health falls to 50 here, yet the slider must stay at the last value it heard while active.
    health.ApplyDamage(nullptr, 25);
    EXPECT_FLOAT_EQ(slider.Value(), 75) << "a disabled bar stops following";
}

TEST_F(Bars, GradientBlendsBetweenKeysAndHoldsBeyondThem) {
    UI::ColorGradient gradient;
    // With no keys there is nothing to blend, and the result is white.
    EXPECT_EQ(gradient.Evaluate(0.3f), Engine::Color::White());
    gradient.keys = {{0.2f, Engine::Color(0, 0, 0)}, {0.6f, Engine::Color(1, 1, 1)}};
    EXPECT_EQ(gradient.Evaluate(0), Engine::Color(0, 0, 0));
    // 0.4 lies halfway between the keys at 0.2 and 0.6, so the blend is 0.5. The checks at 0 and 1
    // lie outside the keys and get the nearest one's colour.
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.4f).r, 0.5f);
    EXPECT_EQ(gradient.Evaluate(1), Engine::Color(1, 1, 1));
}

class Dots : public ScreensTest::Fixture {
protected:
    // A row of `n` dots, each with a filled and an empty body.
    Counter& Row(int n) {
        Engine::SceneObject& row = Element("Row", Canvas(), {0.5f, 0.5f});
        row.SetActive(false);
        for (int i = 0; i < n; ++i) {
            Engine::SceneObject& dot = Element("Dot" + std::to_string(i), row, {0.2f * float(i), 0.5f});
            Engine::SceneObject& on = Element("On", dot, {0.5f, 0.5f});
            Engine::SceneObject& off = Element("Off", dot, {0.5f, 0.5f});
            auto& d = dot.AddComponent<UI::Dot>();
            d._onBody = &on;
            d._offBody = &off;
            // Entries are appended in dot order and never cleared, so a test should build just one
            // row.
            bodies.push_back({&on, &off});
        }
        Counter& counter = row.AddComponent<Counter>();
        row.SetActive(true);
        return counter;
    }
    std::vector<bool> Filled() const {
        std::vector<bool> out;
        for (const auto& [on, off] : bodies) {
            // A dot shows exactly one of its bodies; both or neither would make the result below
            // meaningless.
            EXPECT_NE(on->ActiveSelf(), off->ActiveSelf());
            out.push_back(on->ActiveSelf());
        }
        return out;
    }
    // A punch shows as a scale other than 1 on the visible body, so this must be read while the
    // animation is still running.
    std::vector<bool> Punched() const {
        std::vector<bool> out;
        for (const auto& [on, off] : bodies) {
            const Engine::SceneObject* shown = on->ActiveSelf() ? on : off;
            out.push_back(shown->GetTransform().LocalScale() != glm::vec3(1));
        }
        return out;
    }
    std::vector<std::pair<Engine::SceneObject*, Engine::SceneObject*>> bodies;
};

TEST_F(Dots, TheFirstCountDotsAreFilledWithoutPunchesWhileTheRowStarts) {
    Row(4);
    // Few enough frames that a punch begun at the start would still be visible.
    Frames(3);
    EXPECT_EQ(Filled(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(Punched(), (std::vector<bool>(4, false)));
}

TEST_F(Dots, ARedrawWritesEveryDotAndEveryWrittenDotPunches) {
    Counter& row = Row(4);
    // Lets the starting phase, in which dots change without a punch, pass before the count
    // changes.
    Seconds(0.2f);
    row.count.SetValue(3);
    Frames(3);
    EXPECT_EQ(Filled(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(Punched(), (std::vector<bool>(4, true))) << "unchanged dots punch too";
}

TEST_F(Dots, MoreThanTheRowHoldsFillsThemAll) {
    Counter& row = Row(3);
    // A count beyond the 3 dots fills the row and goes no further. The row is read without running
    // a frame, so SetValue must redraw at once.
    row.count.SetValue(7);
    EXPECT_EQ(Filled(), (std::vector<bool>(3, true)));
    row.count.SetValue(0);
    EXPECT_EQ(Filled(), (std::vector<bool>(3, false)));
}

}  // namespace
