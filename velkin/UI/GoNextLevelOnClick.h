#pragma once

#include "velkin/UI/FinishScreenSceneLoader.h"

namespace Velkin::UI {

// Continues with the level that follows the scene's Level.
class GoNextLevelOnClick : public FinishScreenSceneLoader {
public:
    static void Describe(Engine::TypeBuilder& type) { FinishScreenSceneLoader::Describe(type); }

protected:
    void LoadScene() override;
};

}  // namespace Velkin::UI
