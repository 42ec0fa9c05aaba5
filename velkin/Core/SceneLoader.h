#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/ILazy.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Core {

// Loads levels by number and scenes by name through the scene-exit transition: push
// SceneLoading, wait the configured delays, clear the tweens, replace the scene. A loader
// performs one load; the next scene brings a fresh loader. A load the scene manager
// refuses (an unknown name, a bad file) leaves the loader ready for another.
class SceneLoader : public Utilities::SmartScript, public Utilities::ILazy {
public:
    static std::string CurrentSceneName();
    // Scenes in the build list minus the boot scene.
    static int CountOfLevelsInGame();

    void LoadLevel(int levelNumber);
    void LoadScene(const std::string& sceneName);
    void ReloadCurrentScene() { LoadScene(CurrentSceneName()); }

    bool IsSceneLoading() const { return _isSceneLoading; }

    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnUpdate() override;

private:
    Engine::Routine StartSceneLoading(std::string loadingSceneName);

    bool _isSceneLoading = false;
};

}  // namespace Velkin::Core
