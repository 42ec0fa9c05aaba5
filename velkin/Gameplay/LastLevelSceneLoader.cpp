#include "velkin/Gameplay/LastLevelSceneLoader.h"

#include "velkin/Core/SceneLoader.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Databases/CommonLazyFacade.h"

namespace Velkin::Gameplay {

void LastLevelSceneLoader::OnStart() {
    Databases::GameProgressionDatabase* db = Utilities::CommonLazyFacade::_db();
    Core::SceneLoader* loader = Utilities::CommonLazyFacade::_sceneLoader();
    if (db && loader) loader->LoadLevel(db->LastSceneNumber.Value());
}

}  // namespace Velkin::Gameplay
