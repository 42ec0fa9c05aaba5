// The one-line loads of the click loaders; each goes through the scene's SceneLoader,
// which performs only the first load it is asked for.
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/UI/GoNextLevelOnClick.h"
#include "velkin/UI/GoRecentLevelOnClick.h"
#include "velkin/UI/LoadLevelOnClick.h"
#include "velkin/UI/ReloadCurrentLevelOnClick.h"
#include "velkin/Databases/CommonLazyFacade.h"
#include "velkin/Utilities/GameHooks.h"

namespace Velkin::UI {

using Utilities::CommonLazyFacade;

void GoNextLevelOnClick::LoadScene() {
    const Utilities::GameHooks* game = Utilities::GameHooks::Find();
    const std::optional<int> next = game ? game->NextLevelNumber() : std::nullopt;
    Core::SceneLoader* loader = CommonLazyFacade::_sceneLoader();
    if (!next) {
        Engine::Log::Error("'" + GetSceneObject().Name() + "' can't go to the next level: the scene has no Level");
        return;
    }
    if (loader) loader->LoadLevel(*next);
}

// Goes by scene name and not by level number, so unlike the next-level button it needs no Level in
// the scene.
void ReloadCurrentLevelOnClick::LoadScene() {
    if (Core::SceneLoader* loader = CommonLazyFacade::_sceneLoader()) loader->LoadScene(Core::SceneLoader::CurrentSceneName());
}

// LastSceneNumber is read at the click, so the button follows the record as it stands then. If the
// record or the loader is missing, the click does nothing.
void GoRecentLevelOnClick::OnClick() {
    Databases::GameProgressionDatabase* db = CommonLazyFacade::_db();
    Core::SceneLoader* loader = CommonLazyFacade::_sceneLoader();
    if (db && loader) loader->LoadLevel(db->LastSceneNumber.Value());
}

void LoadLevelOnClick::OnClick() {
    // The number goes to the loader just as it was set on the component, 0 if nobody set it.
    if (Core::SceneLoader* loader = CommonLazyFacade::_sceneLoader()) loader->LoadLevel(levelNumber);
}

void LoadLevelOnClick::Describe(Engine::TypeBuilder& type) {
    type.Field("levelNumber", &LoadLevelOnClick::levelNumber);
}

}  // namespace Velkin::UI
