#include "velkin/Analytics/Analytics.h"

#include "engine/core/ContentNumbers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/SocialService.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Utilities/DMath.h"
#include "velkin/Utilities/DTime.h"
#include "velkin/Utilities/GameHooks.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin {

int Analytics::SceneNumber() const {
    const Utilities::GameHooks* game = Utilities::GameHooks::Find();
    return game ? game->LevelNumber().value_or(-1) : -1;
}

int Analytics::LevelNumber() {
    // Looked up here too, so the number can be asked for before OnStart has filled _db.
    if (_db.IsEmpty()) _db = Engine::Ref<Databases::GameProgressionDatabase>(Utilities::LazySugar::FindLazy<Databases::GameProgressionDatabase>());
    // Without a database the number falls back to 1.
    return _db ? Engine::NextCount(_db->PassedLevels.Value()) : 1;
}

bool Analytics::IsLevelScene() const {
    const Utilities::GameHooks* game = Utilities::GameHooks::Find();
    return game && game->LevelNumber().has_value();
}

Engine::AnalyticsParameters Analytics::DefaultData() {
    const std::string level = std::to_string(LevelNumber());
    // The number, name and loop entries all carry the level number; the count comes from
    // CompletedLevelsCount and the rest is fixed.
    return {{"level_number", level},
            {"level_name", std::to_string(LevelNumber())},
            {"level_count", std::to_string(CompletedLevelsCount.Value())},
            {"level_diff", "normal"},
            {"level_loop", std::to_string(LevelNumber())},
            {"level_random", "1"},
            {"level_type", "normal"},
            {"game_mode", "classic"}};
}

void Analytics::SendDataToAnalytics(const Engine::AnalyticsParameters& data, const std::string& eventName) {
    auto* service = Engine::Runtime::Current().FindService<Engine::AnalyticsService>();
    // Callers get no word of a dropped event beyond this log line.
    if (!service) {
        Engine::Log::Error("No analytics service is installed: the event " + eventName + " is dropped.");
        return;
    }
    service->ReportEvent(eventName, data);
    service->Send();
}

void Analytics::SendLevelFinishDataToAnalytics(bool isLeave) {
    Core::GameStateMachine* machine = StateMachine();
    // Having no state machine counts as not won.
    const bool won = machine && machine->Was<Core::WinState>();
    Engine::AnalyticsParameters data = DefaultData();
    data.emplace_back("result", won ? "win" : "lose");
    // A level started at 30 and ended at 95 gives 65, rounded below.
    const float elapsed = Engine::Runtime::Current().GetTime().GameTime() - _timeSinceStart;
    data.emplace_back("time", std::to_string(Utilities::DMath::Round(elapsed)));
    // Leaving outranks the result: a quit without a win reports "lose" with progress "leave",
    // while a finish reports 100 or 0.
    data.emplace_back("progress", isLeave ? "leave" : won ? "100" : "0");
    SendDataToAnalytics(data, "level_finish");
}

void Analytics::InitCallback() {
    auto* social = Engine::Runtime::Current().FindService<Engine::SocialService>();
    // The initialise callback carries no result, so success is checked here.
    if (social && social->IsInitialized())
        social->ActivateApp();
    else
        Engine::Log::Info("Failed to initialize the social network service");
}

// Showing the game sets the scale to 1, whatever it was before hiding.
void Analytics::OnHideGame(bool isGameShown) { Utilities::DTime::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void Analytics::OnAppOpen() { CompletedLevelsCount.SetValue(0); }

void Analytics::OnCreated() {
    GameStateMachineUser::OnCreated();
    if (IsLevelScene()) return;
    auto* social = Engine::Runtime::Current().FindService<Engine::SocialService>();
    if (!social) return;
    // A service that is already initialised only needs the activation, not a second Initialize.
    if (social->IsInitialized()) {
        social->ActivateApp();
        return;
    }
    // The service outlives the boot scene and calls back whenever the game is hidden or
    // shown: the callbacks go to the Analytics of whichever scene is live then (the boot
    // scene's is long gone by the first level).
    social->Initialize(
        [] {
            if (Analytics* a = Engine::Runtime::Current().Scenes().FindFirst<Analytics>()) a->InitCallback();
        },
        [](bool shown) {
            // With no Analytics in the live scene the time scale is still set, so a hidden game
            // stops all the same.
            if (Analytics* a = Engine::Runtime::Current().Scenes().FindFirst<Analytics>())
                a->OnHideGame(shown);
            else
                Utilities::DTime::SetTimeScale(shown ? 1.0f : 0.0f);
        });
}

void Analytics::OnEnabled() {
    _sceneLoader = Engine::Ref<Core::SceneLoader>(Utilities::LazySugar::FindLazy<Core::SceneLoader>());
}

void Analytics::OnStart() {
    if (!IsLevelScene()) {
        CompletedLevelsCount.SetValue(0);
        return;
    }
    _timeSinceStart = Engine::Runtime::Current().GetTime().GameTime();
    _db = Engine::Ref<Databases::GameProgressionDatabase>(Utilities::LazySugar::FindLazy<Databases::GameProgressionDatabase>());
    SendDataToAnalytics(DefaultData(), "level_start");
    // Set only after the start event was handed over; both finish paths check it.
    _levelStarted = true;
}

// A level quit (or finished) before this component started sent no "level_start"; its
// "level_finish" would stand alone, with a time counted from the start of the game.
void Analytics::OnApplicationQuit() {
    if (IsLevelScene() && _levelStarted) SendLevelFinishDataToAnalytics(true);
}

void Analytics::OnGameFinish() {
    if (_levelStarted) SendLevelFinishDataToAnalytics(false);
}

}  // namespace Velkin
