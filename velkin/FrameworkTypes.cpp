#include "velkin/FrameworkTypes.h"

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
#include "velkin/Common/DoActionOnKeyDown.h"
#include "velkin/Common/DoActionOnStart.h"
#include "velkin/Common/DoActionOnTap.h"
#include "velkin/Common/FaceToCamera.h"
#include "velkin/Common/FactorGameObjectSwitcher.h"
#include "velkin/Common/FadeoutLifetimer.h"
#include "velkin/Common/HierarchyFolder.h"
#include "velkin/Common/Lifetimer.h"
#include "velkin/Common/ParentDeattacher.h"
#include "velkin/Common/RandomAppliers.h"
#include "velkin/Common/RandomChildrenSwitcher.h"
#include "velkin/Common/RandomMaterialApplier.h"
#include "velkin/Common/Randomizer.h"
#include "velkin/Common/RotationIgnorer.h"
#include "velkin/Common/Rotator.h"
#include "velkin/Common/TransformFreezer.h"
#include "velkin/Common/TransformHook.h"
#include "velkin/Core/DestroyOnPostgame.h"
#include "velkin/Core/GameStateActivityToggler.h"
#include "velkin/Core/GameStateLogger.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Core/SwitchOff.h"
#include "velkin/Core/Window.h"
#include "velkin/Core/PausablesHub.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Pools/ObjectPool.h"
#include "velkin/Pools/PoolHub.h"
#include "velkin/Utilities/DRaySensor.h"
#include "velkin/Utilities/FPSBooster.h"
#include "velkin/Utilities/HapticSettings.h"
#include "velkin/Utilities/AssetsPalette.h"
#include "velkin/Utilities/RoutineResolver.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin {

void RegisterFrameworkTypes(Engine::TypeRegistry& types) {
    // Settings assets.
    types.Register<Utils::CoreSettings>();
    types.Register<Utilities::HapticSettings>();
    types.Register<Animations::TweenSettings>();
    types.Register<Animations::DurationData>();
    types.Register<Tools::AssetsPalette>();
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
    types.Register<Databases::GameProgressionDatabase>();
    types.Register<Analytics>();
    // Ray sensor and scene behaviours.
    types.Register<DRay>();
    types.Register<Common::DoActionOnKeyDown>();
    types.Register<Common::DoActionOnStart>();
    types.Register<Common::DoActionOnTap>();
    types.Register<Common::Rotator>();
    types.Register<Common::TransformFreezer>();
    types.Register<Common::TransformHook>();
    types.Register<RotationIgnorer>();
    types.Register<FaceToCamera>();
    types.Register<ParentDeattacher>();
    types.Register<Randomizer>();
    types.Register<Gameplay::RandomForcesApplier>();
    types.Register<Gameplay::RandomRotationApplier>();
    types.Register<Gameplay::RandomScaleApplier>();
    types.Register<Gameplay::RandomSwiftApplier>();
    types.Register<RandomChildrenSwitcher>();
    types.Register<FactorGameObjectSwitcher>();
    types.Register<RandomMaterialApplier>();
    types.Register<Common::Lifetimer>();
    types.Register<Common::FadeoutLifetimer>();
    types.Register<PoolType>();
    types.Register<PoolMember>();
    types.Register<Pool>();
    types.Register<PoolHub>();
    types.Register<Gameplay::ObjectPool>();

    RegisterInputTypes(types);
    RegisterCameraTypes(types);
    RegisterAudioTypes(types);
    RegisterButtonTypes(types);
    RegisterScreenTypes(types);
    RegisterAITypes(types);
}

}  // namespace Velkin
