#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/CameraComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/RectTransform.h"
#include "tests/velkin/Fixture.h"
#include "velkin/UI/KeepClearOfLabels.h"

namespace VelkinTest {
namespace {

using Velkin::UI::KeepClearOfLabels;

// Labels over the heads of characters seen by a camera 10 units back: two that bunch up
// on screen stack, the nearer keeping its place; apart again, both settle back.
class KeepClear : public Fixture {
protected:
    KeepClear() {
        Engine::SceneObject& eye = scene->CreateObject("Camera");
        eye.GetTransform().SetPosition({0, 0, -10});
        eye.AddComponent<Engine::CameraComponent>().main = true;
    }
    // A head at `at` with a world-space label 2 units above it, as the AI's labels are.
    KeepClearOfLabels& Label(const std::string& text, glm::vec3 at) {
        Engine::SceneObject& head = scene->CreateObject(text + " Head");
        head.GetTransform().SetPosition(at);
        Engine::SceneObject& canvas = scene->CreateObject(text, &head.GetTransform());
        canvas.GetTransform().SetLocalPosition({0, 2, 0});
        canvas.GetTransform().SetLocalScale(glm::vec3(0.006f));
        canvas.AddComponent<Engine::Canvas>().SetMode(Engine::CanvasMode::WorldSpace);
        canvas.AddComponent<Engine::RectTransform>().SetSizeDelta({360, 90});
        Engine::SceneObject& label = scene->CreateObject("Text", &canvas.GetTransform());
        label.AddComponent<Engine::RectTransform>();
        auto& words = label.AddComponent<Engine::CanvasText>();
        words.SetText(text);
        words.SetFontSize(64);
        return canvas.AddComponent<KeepClearOfLabels>();
    }
    glm::vec3 Screen(const KeepClearOfLabels& label) {
        return Engine::CameraComponent::Main()->WorldToScreenPoint(label.GetTransform().Position());
    }
};

TEST_F(KeepClear, BunchedLabelsStackWithTheNearerInPlaceAndSettleBackWhenApart) {
    KeepClearOfLabels& near = Label("Fleeing!", {0, 0, 0});
    KeepClearOfLabels& far = Label("Hunting!", {0.2f, 0, 1});
    Frames(60);
    EXPECT_FLOAT_EQ(near.Lift(), 0) << "the nearer one reads where it stands";
    EXPECT_GT(far.Lift(), 0);
    const glm::vec3 a = Screen(near), b = Screen(far);
    // 64-unit text at 0.006 a unit, 10 units away: about 30 pixels high on this screen.
    EXPECT_GT(b.y - a.y, 25.0f) << "the farther one stands clear above it";

    far.GetTransform().Parent()->SetPosition({4, 0, 1});
    Frames(60);
    EXPECT_NEAR(far.Lift(), 0, 0.5f) << "back in its place once nothing is in the way";
    EXPECT_NEAR(far.GetTransform().LocalPosition().y, 2, 0.01f);
}

TEST_F(KeepClear, LabelsApartOrWithoutWordsStayWhereTheyAre) {
    KeepClearOfLabels& left = Label("Chopping", {-3, 0, 0});
    KeepClearOfLabels& right = Label("Resting", {3, 0, 0});
    KeepClearOfLabels& silent = Label("", {-3, 0, 1});
    Frames(30);
    for (const KeepClearOfLabels* label : {&left, &right, &silent}) EXPECT_FLOAT_EQ(label->Lift(), 0);
}

}  // namespace
}  // namespace VelkinTest
