// One spinning box in a window: `spinning_cube [FRAMES] [--offscreen]` stops after FRAMES
// frames (else when the window closes); --offscreen draws without a window, so it runs on a
// machine without a display.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/Error.h"

#include "engine/core/Runtime.h"
#include "engine/input/SdlInput.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"

class Spinner : public Engine::Component {
protected:
    void OnUpdate() override {
        GetTransform().Rotate({0, 90 * Engine::Runtime::Current().GetTime().DeltaTime(), 0});
    }
};

int main(int argc, char** argv) {
    long frames = -1;
    bool offscreen = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--offscreen")
            offscreen = true;
        else
            frames = std::atol(argv[i]);
    }
    try {
    Engine::MaterialAsset orange;  // outlives the runtime, which owns the scene using it
    orange.kind = Engine::ShaderKind::Lit;
    orange.color = {1.0f, 0.55f, 0.2f, 1.0f};

    Engine::Runtime runtime;
    auto& render = runtime.AddService<Engine::RenderService>(
        runtime, Engine::RenderServiceOptions{.offscreen = offscreen, .title = "Spinning cube"});
    if (!offscreen)  // hears the close button
        runtime.SetInputBackend(std::make_unique<Engine::SdlInput>(render.Context().NativeWindow()));
    Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("Main");
    Engine::SceneObject& camera = scene.CreateObject("Camera");
    camera.GetTransform().SetPosition({0, 1, -4});
    camera.GetTransform().SetEulerAngles({14, 0, 0});
    camera.AddComponent<Engine::CameraComponent>();

    Engine::SceneObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({40, 30, 0});  // over the camera's shoulder
    sun.AddComponent<Engine::DirectionalLight>();

    Engine::SceneObject& box = scene.CreateObject("Box");
    box.AddComponent<Engine::MeshRenderer>().materials.emplace_back(&orange);
    box.AddComponent<Spinner>();

    for (long frame = 0; frame != frames && !runtime.QuitRequested(); ++frame) runtime.Step(1.0f / 60.0f);
    } catch (const Engine::Error& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        if (!offscreen) std::fputs("Without a display, run it as: spinning_cube 120 --offscreen\n", stderr);
        return 1;
    }
    return 0;
}
