#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Common/TrackableValue.h"
#include "velkin/Core/GameStateMachineUser.h"
#include "velkin/Databases/DataContainer.h"
#include "velkin/Utilities/ILazy.h"

namespace Velkin::Databases {

// The player's progress: levels won, the money balance and the last level started. All
// of it lives in the stores; each scene's record reads and writes the same keys.
class GameProgressionDatabase : public Core::GameStateMachineUser, public Utilities::ILazy {
public:
    GameProgressionDatabase();

    DataContainer<int> Reloads{"ReloadsCount", 0};
    DataContainer<int> CompletedLevelsPerSession{"CompletedLevelsPerSession", 0};
    DataContainer<int> PassedLevels{"PassedLevels", 0};
    // Loaded from the stored preference "Money" (an integer) on first read.
    Common::TrackableValue<float> Money;
    DataContainer<int> LastSceneNumber{"LastSceneNumber", 1};

    // Writes the rounded balance under "Money"; the argument is not used.
    void SaveMoney(float val);
    void Clear();
    static void ResetLevelsPerSession();

    static constexpr const char* kMoneyKey = "Money";

    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnApplicationQuit() override;
    void OnGameWin() override;

private:
    Common::Event<float>::Handle moneySubscription_ = 0;
};

}  // namespace Velkin::Databases
