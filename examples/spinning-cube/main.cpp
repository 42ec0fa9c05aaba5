// One spinning box in a window: `spinning_cube [FRAMES]` stops after FRAMES frames (else
// when the window closes). SDL_VIDEODRIVER=offscreen runs it without a display.
#include <cstdlib>
#include <memory>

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
    const long frames = argc > 1 ? std::atol(argv[1]) : -1;
    Engine::MaterialAsset orange;  // outlives the runtime, which owns the scene using it
    orange.kind = Engine::ShaderKind::Lit;
    orange.color = {1.0f, 0.55f, 0.2f, 1.0f};

    Engine::Runtime runtime;
    auto& render = runtime.AddService<Engine::RenderService>(runtime, Engine::RenderServiceOptions{.title = "Spinning cube"});
    runtime.SetInputBackend(std::make_unique<Engine::SdlInput>(render.Context().NativeWindow()));  // hears the close button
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
    return 0;
}
