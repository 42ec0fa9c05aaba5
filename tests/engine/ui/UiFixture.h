/*
 * Gives the UI tests a small running engine with a canvas service, an empty scene and a pointer
 * they control. The helpers build objects into the fixture's scene, and the pointer helpers queue
 * an event for the next frame and then step the runtime, so its effects can be checked as soon as
 * they return. Recorder turns pointer callbacks into strings, so a test can compare a whole event
 * sequence at once. The runtime owns the service and scene that the fixture refers to, so it has
 * to be built first.
 */
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Engine {
// Readable rectangles in failure messages.
inline void PrintTo(const ScreenRect& r, std::ostream* os) {
    *os << "min (" << r.min.x << ", " << r.min.y << ") size (" << r.size.x << ", " << r.size.y << ")";
}
}  // namespace Engine

namespace UiTest {


// Writes down the pointer events it hears as "Object:event".
class Recorder : public Engine::Component,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerClickHandler,
                 public Engine::IPointerEnterHandler,
                 public Engine::IPointerExitHandler,
                 public Engine::IDragBeginHandler,
                 public Engine::IDragHandler,
                 public Engine::IDragEndHandler {
public:
    // With no log the component still implements every handler but records nothing.
    explicit Recorder(std::vector<std::string>* log = nullptr) : log_(log) {}

    void OnPointerDown(const Engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(const Engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(const Engine::PointerEventData&) override { Note("click"); }
    void OnPointerEnter(const Engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(const Engine::PointerEventData&) override { Note("exit"); }
    void OnDragBegin(const Engine::PointerEventData&) override { Note("drag-begin"); }
    // Only the horizontal delta is noted, and the cast drops the fraction towards zero: 3.9 is
    // written as "drag 3".
    void OnDrag(const Engine::PointerEventData& e) override { Note("drag " + std::to_string(int(e.delta.x))); }
    void OnDragEnd(const Engine::PointerEventData&) override { Note("drag-end"); }

private:
    // The object's name comes first, so recorders on several objects can share one list and keep
    // the overall order, as in "Panel:down".
    void Note(const std::string& what) {
        if (log_) log_->push_back(Name() + ":" + what);
    }
    // Not owned; the vector has to outlive any event this component may still receive.
    std::vector<std::string>* log_;
};

// A 540 x 960 screen (half the reference resolution: one canvas unit is half a pixel),
// the canvas service and a scripted pointer.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        auto input = std::make_unique<Engine::ScriptedInput>();
        // Taken before the move, which leaves input empty. The pointer stays usable for as long as
        // the runtime keeps this backend.
        script = input.get();
        runtime.SetInputBackend(std::move(input));
    }

    // The mode is left at its default, which the layout tests rely on to get a canvas that fills
    // the screen.
    Engine::SceneObject& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        Engine::SceneObject& object = scene.CreateObject(name);
        object.AddComponent<Engine::Canvas>().SetSortOrder(sortOrder);
        return object;
    }

    // A rectangle in canvas units pinned by its bottom-left corner to the parent's
    // bottom-left corner.
    Engine::SceneObject& MakeElement(const std::string& name, Engine::SceneObject& parent, glm::vec2 position,
                                     glm::vec2 size) {
        Engine::SceneObject& object = scene.CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<Engine::RectTransform>();
        // With anchors and pivot all at zero, position and size scale directly: {100, 100} and
        // {400, 400} on a screen canvas come out as (50, 50) and 200 x 200 px.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return object;
    }

    // Returns the image and not its object; callers that need to add children or components go
    // through GetSceneObject().
    Engine::CanvasImage& MakeImage(const std::string& name, Engine::SceneObject& parent, glm::vec2 position,
                                   glm::vec2 size, Engine::Color color = Engine::Color::White()) {
        auto& image = MakeElement(name, parent, position, size).AddComponent<Engine::CanvasImage>();
        image.SetColor(color);
        return image;
    }

    // One frame of 1/60 s; frames count from 1 as the script does.
    void Frame() { runtime.Step(1.0f / 60.0f); }
    // The frame the next Step will run. Before any step this is 1, so an event queued for it is
    // handled by the Frame() call that follows.
    long NextFrame() { return runtime.GetTime().FrameCount() + 1; }

    void Press(glm::vec2 at) { script->Queue(NextFrame(), {Engine::InputEvent::Type::PointerDown, {}, at, 0}); Frame(); }
    void Move(glm::vec2 to) { script->Queue(NextFrame(), {Engine::InputEvent::Type::PointerMove, {}, to, 0}); Frame(); }
    void Release(glm::vec2 at) { script->Queue(NextFrame(), {Engine::InputEvent::Type::PointerUp, {}, at, 0}); Frame(); }
    // A tap is a press and a release, so two frames are stepped where the single events take one.
    void Tap(glm::vec2 at) {
        script->QueueTap(NextFrame(), at);
        Frame();
        Frame();
    }

    // Declared first because the two references below are initialised from it, and members
    // initialise in declaration order.
    Engine::Runtime runtime{Engine::RuntimeSettings{.seed = 1, .screenSize = {540, 960}}};
    Engine::CanvasService& ui = runtime.AddService<Engine::CanvasService>();
    // A test that replaces the active scene has to use the reference it gets back and not this
    // one.
    Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("UiTest");
    Engine::ScriptedInput* script = nullptr;
};

}  // namespace UiTest
