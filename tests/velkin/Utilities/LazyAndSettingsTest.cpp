// Lazy lookups of scene services and facades, and settings assets loaded by class name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/velkin/Fixture.h"
#include "velkin/Common/HierarchyFolder.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Databases/CommonLazyFacade.h"
#include "velkin/Utilities/HapticSettings.h"
#include "velkin/Utilities/LazySugar.h"
#include "velkin/Utilities/RoutineResolver.h"
#include "velkin/Gameplay/SettingsFacade.h"
#include "velkin/Utilities/TransformFolders.h"
#include "velkin/Utils/CoreSettings.h"

using namespace Velkin::Utilities;
using Velkin::Core::CommonGameState;
using Velkin::Core::GameStateMachine;
using Velkin::RoutineResolver;
using Velkin::Utils::CoreSettings;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace VelkinTest {
namespace {

// The matcher compares whole lines, so this text must equal the logged message to the letter.
constexpr const char* kDuplicates = "There are more than 1 LazyCreating objects! Please, find the duplicates and remove them.";

class Lazy : public Fixture {};

TEST_F(Lazy, AMissingServiceIsCreatedOnceAtTheRootOfTheActiveScene) {
    Engine::SceneObject& parent = scene->CreateObject("Parent");
    Engine::SceneObject& child = scene->CreateObject("Child", &parent.GetTransform());
    // This component only serves as a target to pass to FindLazy. It sits on a child object so
    // that the hierarchy is not empty when the service is created at the root.
    Engine::Component& target = child.AddComponent<Velkin::HierarchyFolder>();

    GameStateMachine* machine = LazySugar::FindLazy<GameStateMachine>();
    ASSERT_NE(machine, nullptr);
    Engine::SceneObject& created = machine->GetSceneObject();
    EXPECT_EQ(created.Name(), "GameStateMachine [created at runtime]");
    EXPECT_EQ(created.GetTransform().Parent(), nullptr);
    EXPECT_EQ(&created.GetScene(), scene);
    EXPECT_EQ(machine->_startState, CommonGameState::None);

    // Counted after the creation, so that the two searches below are shown to add nothing, with or
    // without a target.
    const std::size_t objects = ObjectCount();
    EXPECT_EQ(LazySugar::FindLazy<GameStateMachine>(), machine);
    EXPECT_EQ(LazySugar::FindLazy<GameStateMachine>(target), machine) << "the target is not consulted";
    EXPECT_EQ(ObjectCount(), objects);

    // The created component has run its creation hook before FindLazy returned: a routine
    // resolver is usable at once.
    RoutineResolver* resolver = LazySugar::FindLazy<RoutineResolver>(target);
    ASSERT_NE(resolver, nullptr);
    EXPECT_EQ(resolver->GetSceneObject().Name(), "RoutineResolver [created at runtime]");
}

// Two calls give two error lines, because FindLazy searches afresh each time and keeps neither its
// result nor the fact that it has complained. The lookup still succeeds, with the object created
// first.
TEST_F(Lazy, DuplicatesAreReportedOnEveryCallAndTheFirstIsUsed) {
    GameStateMachine& first = scene->CreateObject("First").AddComponent<GameStateMachine>();
    scene->CreateObject("Second").AddComponent<GameStateMachine>();
    Engine::LogCapture log;
    EXPECT_EQ(LazySugar::FindLazy<GameStateMachine>(), &first);
    EXPECT_EQ(LazySugar::FindLazy<GameStateMachine>(), &first);
    EXPECT_THAT(log.Errors(), ElementsAre(kDuplicates, kDuplicates));
}

TEST_F(Lazy, AServiceOnAnInactiveObjectDoesNotCount) {
    Engine::SceneObject& off = scene->CreateObject("Off");
    off.AddComponent<GameStateMachine>();
    off.SetActive(false);
    GameStateMachine* machine = LazySugar::FindLazy<GameStateMachine>();
    ASSERT_NE(machine, nullptr);
    // The inactive object keeps its component, but the search passes over it and a new object is
    // made, so the scene then holds two machines.
    EXPECT_NE(&machine->GetSceneObject(), &off);
}

TEST_F(Lazy, WithCreationOffAMissingServiceIsEmptyAndNothingIsCreated) {
    UseCoreSettings("\"lazyRuntimeCreationEnabled\": false");
    Engine::LogCapture log;
    // With the flag off, callers have to be ready for a null result; it comes without an error
    // line.
    EXPECT_EQ(LazySugar::FindLazy<GameStateMachine>(), nullptr);
    EXPECT_EQ(CommonLazyFacade::_stateMachine(), nullptr);
    EXPECT_EQ(ObjectCount(), 0u);
    EXPECT_THAT(log.Errors(), IsEmpty());

    // The facade tries again on its next access.
    GameStateMachine& machine = scene->CreateObject("Machine").AddComponent<GameStateMachine>();
    // A null result is not cached, so a service added later in the same scene is found.
    EXPECT_EQ(CommonLazyFacade::_stateMachine(), &machine);
}

TEST_F(Lazy, FacadeCachesFollowTheSceneThatIsLoaded) {
    GameStateMachine& first = scene->CreateObject("Machine").AddComponent<GameStateMachine>();
    EXPECT_EQ(CommonLazyFacade::_stateMachine(), &first);
    // No resolver was placed in the scene, so this access creates one. It belongs to the first
    // scene and must not be handed out after the scene is replaced.
    RoutineResolver* firstResolver = CommonLazyFacade::_routineResolver();
    ASSERT_NE(firstResolver, nullptr);

    // The cache answers without searching: a second machine does not change it.
    scene->CreateObject("Another").AddComponent<GameStateMachine>();
    Engine::LogCapture log;
    EXPECT_EQ(CommonLazyFacade::_stateMachine(), &first);
    // A search would have met both machines and logged the duplicate error, so the empty log shows
    // that the cache answered.
    EXPECT_THAT(log.Errors(), IsEmpty());

    scene = &runtime.Scenes().ReplaceWithEmpty("Next");
    GameStateMachine& next = scene->CreateObject("Machine").AddComponent<GameStateMachine>();
    EXPECT_EQ(CommonLazyFacade::_stateMachine(), &next);
    RoutineResolver* nextResolver = CommonLazyFacade::_routineResolver();
    ASSERT_NE(nextResolver, nullptr);
    // A new object may land at the address of the old one, so its scene is compared and not its
    // pointer.
    EXPECT_EQ(&nextResolver->GetSceneObject().GetScene(), scene);
}

// ------------------------------------------------------------ settings assets

class Settings : public Fixture {};

TEST_F(Settings, AFreshCoreSettingsAssetCarriesTheDefaults) {
    UseCoreSettings("");
    const CoreSettings* core = CoreSettings::Instance();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->Name(), "CoreSettings");
    EXPECT_EQ(core->levelScenePrefix, "Level_");
    EXPECT_FLOAT_EQ(core->veryFirstNextLevelLoadDelay, 0);
    EXPECT_FLOAT_EQ(core->loadNextSceneDelayForClaimButton, 0.5f);
    EXPECT_FLOAT_EQ(core->levelTransitionDuration, 0);
    EXPECT_TRUE(core->clearTweensOnSceneExit);
    EXPECT_TRUE(core->scenesLooped);
    EXPECT_EQ(core->loopRangeLevel, glm::vec2(1, 3));
    EXPECT_TRUE(core->lazyRuntimeCreationEnabled);
    EXPECT_FALSE(core->raycastDebugPauseEnabled);
    EXPECT_TRUE(core->allocationEnabled);
    EXPECT_EQ(core->tweenInfoLevel, 0);
    EXPECT_EQ(core->safeZoneOffset, 80);
    // The facade hands out the same instance and not a copy, so a change made through one is seen
    // through the other.
    EXPECT_EQ(SettingsFacade::_coreData(), core);
}

TEST_F(Settings, AnAssetIsLoadedByItsClassNameOnceAndKept) {
    UseContent({{"resources/CoreSettings.json",
                 R"({"type": "CoreSettings", "levelScenePrefix": "Street_", "loopRangeLevel": [2, 5], "safeZoneOffset": 40})"},
                {"resources/HapticSettings.json",
                 R"({"type": "HapticSettings", "lightAmplitude": 1, "lightDuration": 2, "mediumAmplitude": 3,
                     "mediumDuration": 4, "heavyAmplitude": 5, "heavyDuration": 6})"}});
    CoreSettings* core = CoreSettings::Instance();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->levelScenePrefix, "Street_");
    EXPECT_EQ(core->loopRangeLevel, glm::vec2(2, 5));
    EXPECT_EQ(core->safeZoneOffset, 40);
    // The same pointer comes back, so the asset is loaded once and callers share one object.
    EXPECT_EQ(CoreSettings::Instance(), core);
    EXPECT_EQ(SettingsFacade::_coreData(), core);

    const HapticSettings* haptic = HapticSettings::Instance();
    ASSERT_NE(haptic, nullptr);
    // Six different values are used so that two fields read from each other's key would show up.
    EXPECT_EQ((std::vector<int>{haptic->lightAmplitude, haptic->lightDuration, haptic->mediumAmplitude,
                                haptic->mediumDuration, haptic->heavyAmplitude, haptic->heavyDuration}),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Settings, AMissingAssetIsEmptyOnEveryAccessAndLookedForAgain) {
    UseCoreSettings("");
    Engine::LogCapture log;
    EXPECT_EQ(HapticSettings::Instance(), nullptr);
    EXPECT_EQ(HapticSettings::Instance(), nullptr);
    // Both accesses return null, but only the first one logs. The report is limited to one per
    // class; the search itself is not.
    ASSERT_EQ(log.Errors().size(), 1u) << "one line per class";
    EXPECT_THAT(log.Errors()[0], HasSubstr("resources/HapticSettings.json"));

    // The file is added to the content directory already in use, without installing the content
    // again, so the next access must look at the disk once more.
    dir.Write("resources/HapticSettings.json", R"({"type": "HapticSettings", "heavyDuration": 9})");
    const HapticSettings* haptic = HapticSettings::Instance();
    ASSERT_NE(haptic, nullptr) << "the next access finds the asset once it exists";
    EXPECT_EQ(haptic->heavyDuration, 9);
}

// Instance must not keep a pointer past the content that owns the asset: it gives null once the
// content is removed, then the new value 2 and not the old 1 after other content is installed.
// Code that stores the pointer itself has no such protection.
TEST_F(Settings, AnAssetDiesWithTheContentThatOwnsIt) {
    UseCoreSettings("\"safeZoneOffset\": 1");
    ASSERT_NE(CoreSettings::Instance(), nullptr);
    EXPECT_EQ(CoreSettings::Instance()->safeZoneOffset, 1);
    runtime.SetContent(nullptr);
    EXPECT_EQ(CoreSettings::Instance(), nullptr);
    UseCoreSettings("\"safeZoneOffset\": 2");
    ASSERT_NE(CoreSettings::Instance(), nullptr);
    EXPECT_EQ(CoreSettings::Instance()->safeZoneOffset, 2);
}

// ------------------------------------------------------------ hierarchy folders

class Folders : public Fixture {};

TEST_F(Folders, AnExistingActiveContainerIsUsed) {
    Engine::SceneObject& projectiles = scene->CreateObject("Projectiles");
    const std::size_t objects = ObjectCount();
    EXPECT_EQ(&TransformFolders::Projectiles(), &projectiles.GetTransform());
    // An unchanged count shows that the container was found by its name and that no second one was
    // made beside it.
    EXPECT_EQ(ObjectCount(), objects);
}

TEST_F(Folders, WithoutOneEachCallCreatesAContainerAtTheRoot) {
    scene->CreateObject("Projectiles").SetActive(false);  // inactive objects are not found
    Engine::Transform& first = TransformFolders::Projectiles();
    EXPECT_EQ(first.GetSceneObject().Name(), "Projectiles [created at runtime]");
    EXPECT_EQ(first.Parent(), nullptr);
    // The created name carries the suffix, so the exact-name search does not find it.
    Engine::Transform& second = TransformFolders::Projectiles();
    EXPECT_NE(&second, &first);
    // The three objects are the inactive original and one container from each call. Nothing is
    // cached, so a caller that wants a single folder has to keep the first result or place an
    // active one in the scene.
    EXPECT_EQ(ObjectCount(), 3u);
}

}  // namespace
}  // namespace VelkinTest
