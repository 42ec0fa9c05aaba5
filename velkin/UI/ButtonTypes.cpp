#include "engine/core/TypeRegistry.h"
#include "velkin/Animations/FadeAnimation.h"
#include "velkin/Pools/CloneSpawner.h"
#include "velkin/Pools/PlayerSpawnUtilityPanel.h"
#include "velkin/Pools/PrefabPlacer.h"
#include "velkin/Pools/PrefabSpawner.h"
#include "velkin/Pools/SpawnTrigger.h"
#include "velkin/Pools/TimeSpawner.h"
#include "velkin/FrameworkTypes.h"
#include "velkin/UI/ButtonSound.h"
#include "velkin/UI/ColorUIAnim.h"
#include "velkin/UI/DButton.h"
#include "velkin/UI/GoNextLevelOnClick.h"
#include "velkin/UI/GoRecentLevelOnClick.h"
#include "velkin/UI/LoadLevelOnClick.h"
#include "velkin/UI/MoneyGainSound.h"
#include "velkin/UI/PurchaseButton.h"
#include "velkin/UI/ReloadCurrentLevelOnClick.h"
#include "velkin/UI/RoundnessUIAnim.h"
#include "velkin/UI/SizeUIAnim.h"
#include "velkin/UI/SpriteButton.h"

namespace Velkin {

void RegisterButtonTypes(Engine::TypeRegistry& types) {
    // Buttons. ButtonListener, FinishScreenSceneLoader and UIAnim are abstract and are placed
    // only through their subclasses.
    types.Register<UI::DButton>();
    types.Register<UI::SpriteButton>();
    types.Register<UI::PurchaseButton>();
    // Their sounds: a press, and the money counter's clinks.
    types.Register<UI::ButtonSound>();
    types.Register<UI::MoneyGainSound>();

    // Click loaders.
    types.Register<UI::GoNextLevelOnClick>();
    types.Register<UI::ReloadCurrentLevelOnClick>();
    types.Register<UI::GoRecentLevelOnClick>();
    types.Register<UI::LoadLevelOnClick>();

    // Press and hover feedback, and the fade animation.
    types.Register<UI::ColorUIAnim>();
    types.Register<UI::RoundnessUIAnim>();
    types.Register<UI::SizeUIAnim>();
    // Comes from the Animations namespace, yet is registered with the button feedback.
    types.Register<Animations::FadeAnimation>();

    // Spawners.
    types.Register<Gameplay::CloneSpawner>();
    // PrefabSpawner, PrefabPlacer and PlayerSpawnUtilityPanel are named straight from Velkin, so
    // they carry no Gameplay prefix, unlike the spawners around them.
    types.Register<PrefabSpawner>();
    types.Register<Gameplay::SpawnTrigger>();
    types.Register<Gameplay::TimeSpawnTrigger>();
    types.Register<Gameplay::TimeSpawner>();
    types.Register<PrefabPlacer>();
    types.Register<PlayerSpawnUtilityPanel>();
}

}  // namespace Velkin
