#include <gmock/gmock.h>

#include <vector>

#include "engine/render/CameraComponent.h"
#include "tests/velkin/UI/ScreensFixture.h"
#include "engine/services/Haptics.h"
#include "velkin/Gameplay/Distructible.h"
#include "velkin/Gameplay/Lamp.h"
#include "velkin/Gameplay/Reward.h"
#include "velkin/Pools/Pool.h"
#include "velkin/Pools/PoolMember.h"
#include "velkin/Pools/PoolType.h"
#include "velkin/UI/FlyingUIMarks.h"
#include "velkin/UI/FlyingUISpawner.h"
#include "velkin/UI/UiScreenPoint.h"

using namespace Velkin;
using ::testing::ElementsAre;

namespace {

// A camera ten units behind the origin looking at it, so the origin is the screen's
// centre; a HUD money icon in the top right; a pool of icons on the canvas.
class FlyingIcons : public ScreensTest::Fixture {
protected:
    FlyingIcons() {
        Engine::SceneObject& camera = scene->CreateObject("Camera");
        camera.GetTransform().SetPosition({0, 0, -10});
        camera.AddComponent<Engine::CameraComponent>();
        target = &Element("MoneyIcon", Canvas(), {0.9f, 0.95f}, {80, 80});
        target->AddComponent<UI::FlyingUITarget>();

        Engine::SceneObject& icon = templates.CreateObject("Icon");
        icon.AddComponent<PoolMember>();
        icon.AddComponent<Engine::RectTransform>().SetSizeDelta({50, 50});
        icon.AddComponent<Engine::CanvasImage>();
        kind.poolName = "Icons";
        kind.prefab = Engine::Ref<PoolMember>(icon.GetComponent<PoolMember>());
        kind.lifetime = 5;

        pool = &Element("Icons", Canvas(), {0, 0});
        pool->GetComponent<Engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        pool->GetComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
        pool->AddComponent<Pool>()._poolType = &kind;

        spawner = &scene->CreateObject("Spawner").AddComponent<FlyingUISpawner>();
        spawner->_pool = pool->GetComponent<Pool>();
        spawner->_startScale = 1;
        spawner->_endScale = 1.2f;
        spawner->_ease = Engine::Ease::Linear;
        Frames(1);
        Db().Money.Value();
        Db().Money.Changed.Add([this](float v) { balances.push_back(v); });
    }

    std::vector<Engine::SceneObject*> ActiveIcons() const {
        std::vector<Engine::SceneObject*> out;
        for (Engine::Transform* child : pool->GetTransform().Children())
            if (child->GetSceneObject().ActiveSelf()) out.push_back(&child->GetSceneObject());
        return out;
    }
    static glm::vec2 OnScreen(const Engine::SceneObject& o) { return UI::UiScreenPoint::Of(o.GetTransform()).value(); }

    Engine::Scene templates{"Templates"};
    PoolType kind;
    Engine::SceneObject* target = nullptr;
    Engine::SceneObject* pool = nullptr;
    FlyingUISpawner* spawner = nullptr;
    std::vector<float> balances;
};

TEST_F(FlyingIcons, FiveIconsLeaveTheWorldPointsScreenPointAndPayOneEachOnArrival) {
    spawner->Spawn({0, 0, 0}, 5);
    const auto icons = ActiveIcons();
    ASSERT_EQ(icons.size(), 5u);
    for (const auto* icon : icons) {
        const glm::vec2 start = OnScreen(*icon);
        EXPECT_NEAR(start.x, 540, 0.5f);
        EXPECT_NEAR(start.y, 960, 0.5f);
    }
    Seconds(0.6f);
    EXPECT_TRUE(balances.empty()) << "nothing is paid before the icons land";
    Seconds(0.15f);
    EXPECT_THAT(balances, ElementsAre(1, 2, 3, 4, 5)) << "one change per icon";
    const glm::vec2 counter = OnScreen(*target);
    for (const auto* icon : icons) {
        EXPECT_NEAR(OnScreen(*icon).x, counter.x, 0.5f);
        EXPECT_NEAR(OnScreen(*icon).y, counter.y, 0.5f);
        EXPECT_NEAR(icon->GetTransform().LocalScale().x, 1.2f, 1e-4f);
    }
}

TEST_F(FlyingIcons, TheCallersCountWinsFromOneOnElseTheRangeTakenUpwards) {
    struct Case {
        int customCount;
        glm::vec2 range;
        std::size_t icons;
    };
    for (const Case c : {Case{5, {0, 0}, 5}, Case{1, {4, 4}, 1}, Case{0, {2.3f, 2.3f}, 3}, Case{-1, {0, 0}, 0},
                         Case{0, {-2, -2}, 0}}) {
        spawner->_count = c.range;
        const std::size_t before = ActiveIcons().size();
        spawner->Spawn({0, 0, 0}, c.customCount);
        EXPECT_EQ(ActiveIcons().size() - before, c.icons) << c.customCount << " " << c.range.x;
    }
}

TEST_F(FlyingIcons, ARangeOfTwoToFourMakesTwoToFourIcons) {
    spawner->_count = {2, 4};
    for (int i = 0; i < 20; ++i) {
        const std::size_t before = ActiveIcons().size();
        spawner->Spawn({0, 0, 0});
        const std::size_t made = ActiveIcons().size() - before;
        EXPECT_GE(made, 2u);
        EXPECT_LE(made, 4u);
    }
}

TEST_F(FlyingIcons, ArrivalsRestartTheCountersPunchFromTheEndScale) {
    spawner->Spawn({0, 0, 0}, 3);
    Seconds(0.5f);
    spawner->Spawn({1, 1, 0}, 3);
    Seconds(0.3f);
    EXPECT_EQ(Engine::TweenService::Require().ActiveCount(), 7) << "the second flight's six tweens and one punch";
    Seconds(0.7f);
    EXPECT_EQ(Engine::TweenService::Require().ActiveCount(), 0);
    EXPECT_EQ(target->GetTransform().LocalScale(), glm::vec3(1.2f)) << "punches end where they started";
    EXPECT_EQ(balances.size(), 6u);
}

TEST_F(FlyingIcons, WithoutMoneyChangeTheIconsOnlyFly) {
    spawner->needMoneyChange = false;
    spawner->Spawn({0, 0, 0}, 4);
    Seconds(1);
    EXPECT_TRUE(balances.empty());
    EXPECT_EQ(Db().Money.Value(), 0);
}

TEST_F(FlyingIcons, IconsScatterInsideTheBoxAroundTheShiftedPoint) {
    spawner->_swift = {2, 0, 0};
    spawner->_amplitude = 0.5f;
    Engine::CameraComponent& camera = *scene->FindObject("Camera")->GetComponent<Engine::CameraComponent>();
    const glm::vec2 low(camera.WorldToScreenPoint({1.5f, -0.5f, 0.5f}));
    const glm::vec2 high(camera.WorldToScreenPoint({2.5f, 0.5f, -0.5f}));
    spawner->Spawn({0, 0, 0}, 10);
    for (const auto* icon : ActiveIcons()) {
        const glm::vec2 p = OnScreen(*icon);
        EXPECT_GT(p.x, 540) << "shifted right of the centre";
        EXPECT_GE(p.x, std::min(low.x, high.x) - 1);
        EXPECT_LE(p.x, std::max(low.x, high.x) + 1);
    }
}

TEST_F(FlyingIcons, ARewardMarkerShowsItsAmountAndItsHitSendsThatManyIcons) {
    auto& haptics = runtime.AddService<Engine::LocalHaptics>(runtime.GetTime());
    Engine::SceneObject& crate = scene->CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 0, 0});
    Engine::SceneObject& marker = scene->CreateObject("Reward", &crate.GetTransform());
    marker.SetActive(false);
    Engine::SceneObject& effect = scene->CreateObject("Hit", &marker.GetTransform());
    effect.GetTransform().SetLocalPosition({0, 1, 0});
    effect.SetActive(false);
    Engine::SceneObject& worldCanvas = scene->CreateObject("Canvas", &marker.GetTransform());
    auto& c = worldCanvas.AddComponent<Engine::Canvas>();
    c.SetMode(Engine::CanvasMode::WorldSpace);
    auto& text = scene->CreateObject("Amount", &worldCanvas.GetTransform()).AddComponent<Engine::CanvasText>();
    auto& reward = marker.AddComponent<Reward>();
    reward._hitEffect = &effect;
    reward._label = &text;
    reward.canvas = &c;
    marker.SetActive(true);

    reward.Init(false, 3);
    EXPECT_EQ(text.Text(), "+3");
    EXPECT_FALSE(worldCanvas.ActiveSelf()) << "the label is hidden";

    const Engine::Ref<Engine::SceneObject> ref(marker);
    reward.Hit();
    EXPECT_EQ(effect.GetTransform().Parent(), nullptr) << "the effect stays behind, where it was";
    EXPECT_TRUE(effect.ActiveSelf());
    EXPECT_FLOAT_EQ(effect.GetTransform().Position().y, 1);
    ASSERT_EQ(haptics.Pulses().size(), 1u);
    EXPECT_EQ(haptics.Pulses()[0].preset, Engine::HapticPreset::Light);
    EXPECT_EQ(ActiveIcons().size(), 3u);
    Frames(1);
    EXPECT_TRUE(ref.IsEmpty()) << "gone at the end of the frame";
    Seconds(0.75f);
    EXPECT_THAT(balances, ElementsAre(1, 2, 3));
}

TEST_F(FlyingIcons, CollectingTheMarkerOfALampBreaksTheLamp) {
    Engine::SceneObject& lamp = scene->CreateObject("Lamp");
    lamp.AddComponent<Lamp>();
    auto& distructible = lamp.AddComponent<Gameplay::Distructible>();
    Engine::SceneObject& head = scene->CreateObject("Head", &lamp.GetTransform());
    auto& reward = scene->CreateObject("Reward", &head.GetTransform()).AddComponent<Reward>();
    reward.Init(true, 1);
    reward.Hit();
    EXPECT_TRUE(distructible.IsTouched());

    Engine::SceneObject& bench = scene->CreateObject("Bench");
    auto& unlit = bench.AddComponent<Gameplay::Distructible>();
    scene->CreateObject("Reward", &bench.GetTransform()).AddComponent<Reward>().Hit();
    EXPECT_FALSE(unlit.IsTouched()) << "only lamps are broken by their marker";
}

}  // namespace
