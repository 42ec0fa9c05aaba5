/*
 * Declares the analytics component: the shared event data, the sending methods and the lifecycle
 * hooks that decide when they run. _levelStarted and _timeSinceStart are set by OnStart and tie a
 * finish event to its start.
 */
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/services/AnalyticsService.h"
#include "velkin/Core/GameStateMachineUser.h"
#include "velkin/Databases/DataContainer.h"

namespace Velkin::Core {
// Named only: the Refs below need no definition here, and the source file includes it.
class SceneLoader;
}
namespace Velkin::Databases {
class GameProgressionDatabase;
}

namespace Velkin {

// Reports level starts and finishes; in the boot scene it initialises the social service
// and reports an app activation.
class Analytics : public Core::GameStateMachineUser {
public:
    // Sent as level_count; set back to 0 when a scene without a Level starts.
    Databases::DataContainer<int> CompletedLevelsCount{"CompletedLevelsCount", 0};

    int SceneNumber() const;
    int LevelNumber();
    bool IsLevelScene() const;
    bool IsBootScene() const { return !IsLevelScene(); }
    Engine::AnalyticsParameters DefaultData();

    void SendDataToAnalytics(const Engine::AnalyticsParameters& data, const std::string& eventName);
    void SendLevelFinishDataToAnalytics(bool isLeave);
    void InitCallback();
    void OnHideGame(bool isGameShown);
    void OnAppOpen();

    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnStart() override;
    void OnApplicationQuit() override;
    void OnGameFinish() override;

private:
    // Game time at which the level started, not a length of time.
    float _timeSinceStart = 0;
    bool _levelStarted = false;  // "level_start" was sent
    Engine::Ref<Core::SceneLoader> _sceneLoader;
    Engine::Ref<Databases::GameProgressionDatabase> _db;
};

}  // namespace Velkin
