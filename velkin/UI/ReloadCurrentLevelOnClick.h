#pragma once

#include "velkin/UI/FinishScreenSceneLoader.h"

namespace Velkin::UI {

// Plays the current scene again.
class ReloadCurrentLevelOnClick : public FinishScreenSceneLoader {
public:
    static void Describe(Engine::TypeBuilder& type) { FinishScreenSceneLoader::Describe(type); }

protected:
    void LoadScene() override;
};

}  // namespace Velkin::UI
