#include "velkin/Core/SceneLoader.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenService.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Utilities/GameHooks.h"
#include "velkin/Utilities/LazySugar.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin::Core {

std::string SceneLoader::CurrentSceneName() { return Engine::Runtime::Current().Scenes().Active().Name(); }

int SceneLoader::CountOfLevelsInGame() {
    // The build list also holds the boot scene and showcase scenes (the AI samples) that
    // are opened by name; only the prefixed, numbered scenes are levels.
    const std::string& prefix = Utils::CoreSettings::InstanceOrDefaults().levelScenePrefix;
    int count = 0;
    for (const std::string& name : Engine::Runtime::Current().Scenes().BuildList()) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string_view number = std::string_view(name).substr(prefix.size());
        if (std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) ++count;
    }
    return count;
}

void SceneLoader::LoadLevel(int levelNumber) {
    if (levelNumber <= 0) {
        Engine::Log::Error("You tried to load level with number less than 1! I wll load level 1");
        levelNumber = 1;
    }
    if (levelNumber > CountOfLevelsInGame()) {
        Engine::Log::Error("You tried to load level more than count of levels in game! I will load 1 level");
        levelNumber = 1;
    }
    LoadScene(Utils::CoreSettings::InstanceOrDefaults().levelScenePrefix + std::to_string(levelNumber));
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    if (_isSceneLoading) return;
    _isSceneLoading = true;
    StartRoutine(StartSceneLoading(sceneName));
}

Engine::Routine SceneLoader::StartSceneLoading(std::string loadingSceneName) {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    const Utilities::GameHooks* game = Utilities::GameHooks::Find();
    if (!game || !game->LevelNumber()) {
        if (runtime.Scenes().Load(loadingSceneName)) co_await Engine::NextFrame{};
        // Still here: the load was refused (the line is out), and this loader may try again.
        _isSceneLoading = false;
        co_return;
    }
    if (GameStateMachine* machine = Utilities::LazySugar::FindLazy<GameStateMachine>()) machine->Push<SceneLoading>();
    const Utils::CoreSettings& settings = Utils::CoreSettings::InstanceOrDefaults();
    if (settings.veryFirstNextLevelLoadDelay > 0) co_await Engine::WaitSeconds{settings.veryFirstNextLevelLoadDelay};
    if (settings.levelTransitionDuration > 0) co_await Engine::WaitSeconds{settings.levelTransitionDuration};
    if (settings.clearTweensOnSceneExit)
        if (Engine::TweenService* tweens = Engine::TweenService::Current()) tweens->Clear();
    if (runtime.Scenes().Load(loadingSceneName)) co_await Engine::NextFrame{};
    // A successful load ends this routine with its scene; a refused one leaves the loader
    // usable (the reload key, a finish-screen tap), with the refusal's line written.
    _isSceneLoading = false;
}

void SceneLoader::OnUpdate() {
    if (Engine::Runtime::Current().GetInput().GetKeyDown(Engine::Key::R)) ReloadCurrentScene();
}

}  // namespace Velkin::Core
