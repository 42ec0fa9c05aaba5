#include "velkin/Registration.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Analytics/Analytics.h"
#include "velkin/Animations/DurationData.h"
#include "velkin/Animations/JumpAnimation.h"
#include "velkin/Animations/MovementAnimation.h"
#include "velkin/Animations/PunchAnimation.h"
#include "velkin/Animations/RotateAnimation.h"
#include "velkin/Animations/ScaleAnimation.h"
#include "velkin/Animations/SceneTransitionAnimations.h"
#include "velkin/Animations/TweenSettings.h"
#include "velkin/Common/HierarchyFolder.h"
#include "velkin/Core/DestroyOnPostgame.h"
#include "velkin/Core/GameStateActivityToggler.h"
#include "velkin/Core/GameStateLogger.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Core/SwitchOff.h"
#include "velkin/Core/Window.h"
#include "velkin/Core/PausablesHub.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/LastLevelSceneLoader.h"
#include "velkin/Gameplay/Level.h"
#include "velkin/Pools/ObjectPool.h"
#include "velkin/Pools/PoolHub.h"
#include "velkin/Utilities/FPSBooster.h"
#include "velkin/Utilities/HapticSettings.h"
#include "velkin/Utilities/RoutineResolver.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin {

void RegisterTypes(Engine::TypeRegistry& types) {
    // Settings assets.
    types.Register<Utils::CoreSettings>();
    types.Register<Utilities::HapticSettings>();
    types.Register<Animations::TweenSettings>();
    types.Register<Animations::DurationData>();
    // Components.
    types.Register<Core::GameStateMachine>();
    types.Register<Core::GameStateLogger>();
    types.Register<HierarchyFolder>();
    types.Register<RoutineResolver>();
    types.Register<Utilities::FPSBooster>();
    // Game-flow reactions.
    types.Register<GameStateActivityToggler>();
    types.Register<Window>();
    types.Register<SwitchOff>();
    types.Register<DestroyOnPostgame>();
    // Tween-driven animation.
    types.Register<Animations::MovementAnimation>();
    types.Register<Animations::RotateAnimation>();
    types.Register<Animations::ScaleAnimation>();
    types.Register<JumpAnimation>();
    types.Register<PunchAnimation>();
    types.Register<SceneTransitionAnimations>();
    types.Register<Core::SceneLoader>();
    types.Register<Core::PausablesHub>();
    types.Register<Core::PausablesMember>();
    types.Register<Gameplay::Level>();
    types.Register<Gameplay::LastLevelSceneLoader>();
    types.Register<Databases::GameProgressionDatabase>();
    types.Register<Analytics>();
    types.Register<PoolType>();
    types.Register<PoolMember>();
    types.Register<Pool>();
    types.Register<PoolHub>();
    types.Register<Gameplay::ObjectPool>();
}

}  // namespace Velkin
