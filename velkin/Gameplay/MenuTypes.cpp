// The game around the levels: home screen, level select, pause, settings and shop.
#include "engine/core/TypeRegistry.h"
#include "velkin/Gameplay/CosmeticPaint.h"
#include "velkin/Gameplay/GameOptions.h"
#include "velkin/Gameplay/HomeScreen.h"
#include "velkin/Gameplay/LevelSelect.h"
#include "velkin/Gameplay/PauseController.h"
#include "velkin/Gameplay/ShopCatalog.h"
#include "velkin/Gameplay/ShopRecord.h"
#include "velkin/Gameplay/ShopScreen.h"
#include "velkin/Registration.h"

namespace Velkin {

void RegisterMenuTypes(Engine::TypeRegistry& types) {
    types.Register<Gameplay::HomeScreen>();
    types.Register<Gameplay::ToggleObjectsOnClick>();
    types.Register<Gameplay::LoadSceneOnClick>();
    types.Register<Gameplay::DebugOverlayOnly>();
    types.Register<Gameplay::SceneEnterFade>();
    types.Register<Gameplay::ApplyGameOptions>();
    types.Register<Gameplay::GameOptionToggle>();
    types.Register<Gameplay::PassedLevelsDotView>();
    types.Register<Gameplay::LevelCardLock>();
    types.Register<Gameplay::PauseController>();
    types.Register<Gameplay::PauseOnClick>();
    types.Register<Gameplay::ResumeOnClick>();
    types.Register<Gameplay::LeavePausedLevelOnClick>();
    types.Register<Gameplay::ShopCatalog>();
    types.Register<Gameplay::SettleShopPurchases>();
    types.Register<Gameplay::CosmeticPaint>();
    types.Register<Gameplay::ShopScreen>();
    types.Register<Gameplay::ShopTabOnClick>();
    types.Register<Gameplay::ShopStepOnClick>();
    types.Register<Gameplay::ShopBuyOnClick>();
    types.Register<Gameplay::ShopWearOnClick>();
}

}  // namespace Velkin
