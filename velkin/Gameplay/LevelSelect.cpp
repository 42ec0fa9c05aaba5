#include "velkin/Gameplay/LevelSelect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/UI/DButton.h"
#include "velkin/UI/LoadLevelOnClick.h"
#include "velkin/Databases/CommonLazyFacade.h"

namespace Velkin::Gameplay {

Common::TrackableValue<int>& PassedLevelsDotView::Trackable() {
    if (Databases::GameProgressionDatabase* db = Utilities::CommonLazyFacade::_db()) return db->PassedLevels;
    return _none;
}

void LevelCardLock::OnEnabled() {
    SmartScript::OnEnabled();
    Engine::SceneObject& card = GetSceneObject();
    const auto* load = card.GetComponent<UI::LoadLevelOnClick>();
    auto* button = card.GetComponent<UI::DButton>();
    Databases::GameProgressionDatabase* db = Utilities::CommonLazyFacade::_db();
    if (!load || !button || !db) return;
    button->SetIsInteractive(IsUnlocked(load->levelNumber, db->PassedLevels.Value()));
}

}  // namespace Velkin::Gameplay
