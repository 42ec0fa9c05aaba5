#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tween/TweenService.h"
#include "engine/ui/Ui.h"
#include "tests/velkin/Fixture.h"
#include "velkin/UI/DButton.h"

namespace VelkinTest {

// The framework fixture with a canvas and the tween service. On the default 540 x 960
// screen one canvas unit is half a pixel; elements are pinned by their bottom-left corner.
class ButtonFixture : public Fixture {
protected:
    Engine::CanvasService& ui = runtime.AddService<Engine::CanvasService>();
    Engine::TweenService& tweens = runtime.AddService<Engine::TweenService>();
    Engine::SceneObject& canvas = MakeCanvas();

    Engine::SceneObject& MakeCanvas() {
        Engine::SceneObject& object = scene->CreateObject("Canvas");
        object.AddComponent<Engine::Canvas>();
        return object;
    }

    // An element covering pixels [x, x + w) x [y, y + h) of the screen.
    Engine::SceneObject& Element(const std::string& name, Engine::SceneObject& parent, glm::vec2 pixels,
                                 glm::vec2 sizePixels = {100, 100}) {
        Engine::SceneObject& object = scene->CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(pixels * 2.0f);
        rect.SetSizeDelta(sizePixels * 2.0f);
        return object;
    }
    Engine::CanvasImage& Image(const std::string& name, Engine::SceneObject& parent, glm::vec2 pixels,
                               Engine::Color color = Engine::Color::White()) {
        auto& image = Element(name, parent, pixels).AddComponent<Engine::CanvasImage>();
        image.SetColor(color);
        return image;
    }

    // Adds a component with its fields set before its creation hook runs, as loading does.
    template <class T, class... Args>
    T& Add(Engine::SceneObject& object, const std::function<void(T&)>& configure = {}, Args&&... args) {
        const bool active = object.ActiveSelf();
        object.SetActive(false);
        T& component = object.AddComponent<T>(std::forward<Args>(args)...);
        if (configure) configure(component);
        object.SetActive(active);
        return component;
    }

    // A 100 x 100 pixel image at (100, 100) with a button of type T on it.
    template <class T = Velkin::UI::DButton>
    T& Button(const std::type_identity_t<std::function<void(T&)>>& configure = {}) {
        Engine::SceneObject& object = Image("Button", canvas, {100, 100}).GetSceneObject();
        return Add<T>(object, configure);
    }
    static constexpr glm::vec2 kOnButton{150, 150};
    static constexpr glm::vec2 kOffButton{400, 600};

    long NextFrame() { return runtime.GetTime().FrameCount() + 1; }
    void Press(glm::vec2 at = kOnButton) {
        Input().Queue(NextFrame(), {Engine::InputEvent::Type::PointerDown, {}, at, 0});
        Frames(1);
    }
    void Release(glm::vec2 at = kOnButton) {
        Input().Queue(NextFrame(), {Engine::InputEvent::Type::PointerUp, {}, at, 0});
        Frames(1);
    }
    void MoveTo(glm::vec2 at) {
        Input().Queue(NextFrame(), {Engine::InputEvent::Type::PointerMove, {}, at, 0});
        Frames(1);
    }
    void Tap(glm::vec2 at = kOnButton) {
        Press(at);
        Release(at);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
};

// Writes the five events of a button into a journal, in the order they are raised.
inline std::vector<std::string>& Journal(Velkin::UI::DButton& button, std::vector<std::string>& journal) {
    button.Clicked.handlers.Add([&journal] { journal.push_back("Clicked"); });
    button.PointerDown.handlers.Add([&journal] { journal.push_back("PointerDown"); });
    button.PointerUp.handlers.Add([&journal] { journal.push_back("PointerUp"); });
    button.MouseEnter.handlers.Add([&journal] { journal.push_back("MouseEnter"); });
    button.MouseExit.handlers.Add([&journal] { journal.push_back("MouseExit"); });
    return journal;
}

}  // namespace VelkinTest
