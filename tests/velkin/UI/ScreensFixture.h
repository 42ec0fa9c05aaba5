/*
 * Extends the framework fixture for screen tests with tweening, the canvas service and a screen of
 * 1080 by 1920, and offers short ways to build elements, reach the database and stores, and step
 * time in seconds. The constructor prepares types and services before a test creates objects; the
 * canvas itself is built on first use.
 */
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Ui.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Utilities/LazySugar.h"

namespace ScreensTest {

// The framework fixture with tweening and the UI canvas (headless: no render service),
// and a screen-space canvas whose units are the screen's pixels.
class Fixture : public VelkinTest::Fixture {
protected:
    Fixture() {
        Engine::RegisterUiTypes(runtime.Types());
        Engine::RegisterRenderTypes(runtime.Types());
        runtime.AddService<Engine::TweenService>();
        ui = &runtime.AddService<Engine::CanvasService>();
        runtime.SetScreenSize({1080, 1920});
    }

    Engine::SceneObject& Canvas() {
        // Built at the first call and then reused, so a test that never calls this has no canvas
        // in its scene.
        if (!canvas) {
            canvas = &scene->CreateObject("Canvas");
            canvas->AddComponent<Engine::Canvas>();
            canvas->AddComponent<Engine::RectTransform>();
        }
        return *canvas;
    }
    // An element of `size` canvas units, its pivot at `anchor` (a fraction of the parent).
    Engine::SceneObject& Element(const std::string& name, Engine::SceneObject& parent, glm::vec2 anchor,
                                 glm::vec2 size = {100, 100}) {
        Engine::SceneObject& o = scene->CreateObject(name, &parent.GetTransform());
        auto& rect = o.AddComponent<Engine::RectTransform>();
        // Equal minimum and maximum anchors keep the element from stretching with its parent, so
        // the size delta is its actual size.
        rect.SetAnchors(anchor, anchor);
        rect.SetSizeDelta(size);
        return o;
    }
    Engine::CanvasText& Text(const std::string& name) {
        return Element(name, Canvas(), {0.5f, 0.5f}).AddComponent<Engine::CanvasText>();
    }

    Velkin::Databases::GameProgressionDatabase& Db() {
        return *Velkin::Utilities::LazySugar::FindLazy<Velkin::Databases::GameProgressionDatabase>();
    }
    Engine::KeyValueStore& Preferences() { return runtime.GetService<Engine::Stores>().Preferences(); }
    Engine::KeyValueStore& Save() { return runtime.GetService<Engine::Stores>().Save(); }

    // Rounds to the nearest whole frame: 0.95 s at 60 frames a second gives 57 even if the
    // division lands slightly below it, where plain truncation would give 56.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / VelkinTest::kFrame + 0.5f)); }
    float GameTime() { return runtime.GetTime().GameTime(); }

    Engine::CanvasService* ui = nullptr;
    // Null until Canvas() is called; the scene owns the object.
    Engine::SceneObject* canvas = nullptr;
};

}  // namespace ScreensTest
