#include "velkin/Gameplay/HomeScreen.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/LaunchSettings.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Databases/CommonLazyFacade.h"

namespace Velkin::Gameplay {

namespace {

const Engine::LaunchSettings* Launch() {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    return runtime ? runtime->FindService<Engine::LaunchSettings>() : nullptr;
}

}  // namespace

bool HomeScreen::SkipsMenus() {
    const Engine::LaunchSettings* launch = Launch();
    return launch && launch->Get().skipMenus;
}

void HomeScreen::Describe(Engine::TypeBuilder& type) {
    type.Field("_menu", &HomeScreen::_menu).Field("_straightIn", &HomeScreen::_straightIn);
}

void HomeScreen::OnCreated() {
    SmartScript::OnCreated();
    const bool straight = SkipsMenus();
    for (const auto& ref : _menu)
        if (Engine::SceneObject* menu = ref.Get()) menu->SetActive(!straight);
    if (Engine::SceneObject* in = _straightIn.Get()) in->SetActive(straight);
}

void ToggleObjectsOnClick::Describe(Engine::TypeBuilder& type) {
    type.Field("_show", &ToggleObjectsOnClick::_show).Field("_hide", &ToggleObjectsOnClick::_hide);
}

void ToggleObjectsOnClick::OnClick() {
    // Hidden first: a panel that hides its own button and shows another keeps working.
    for (const auto& ref : _hide)
        if (Engine::SceneObject* object = ref.Get()) object->SetActive(false);
    for (const auto& ref : _show)
        if (Engine::SceneObject* object = ref.Get()) object->SetActive(true);
}

void LoadSceneOnClick::Describe(Engine::TypeBuilder& type) { type.Field("_sceneName", &LoadSceneOnClick::_sceneName); }

void LoadSceneOnClick::OnClick() {
    if (Core::SceneLoader* loader = Utilities::CommonLazyFacade::_sceneLoader()) loader->LoadScene(_sceneName);
}

void DebugOverlayOnly::OnCreated() {
    SmartScript::OnCreated();
    const Engine::LaunchSettings* launch = Launch();
    if (!launch || !launch->Get().debugOverlay) GetSceneObject().SetActive(false);
}

void SceneEnterFade::OnCreated() {
    SmartScript::OnCreated();
    if (Engine::Runtime::Current().Scenes().ScenesLoaded() <= 1) GetSceneObject().SetActive(false);
}

}  // namespace Velkin::Gameplay
