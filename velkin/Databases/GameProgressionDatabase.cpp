#include "velkin/Databases/GameProgressionDatabase.h"

#include "engine/core/ContentNumbers.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Stores.h"
#include "velkin/Utilities/GameHooks.h"
#include "velkin/Utilities/DMath.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin::Databases {
namespace {

Engine::KeyValueStore& Preferences() { return Engine::Runtime::Current().GetService<Engine::Stores>().Preferences(); }

}  // namespace

// The loader reads the saved integer, with 0 when the key is missing.
GameProgressionDatabase::GameProgressionDatabase()
    : Money(0.0f, [] { return static_cast<float>(Preferences().LoadInt(kMoneyKey, 0)); }) {}

// Ignores its argument and reads Money itself, so the stored number comes from the current value.
void GameProgressionDatabase::SaveMoney(float /*val*/) { Preferences().SaveInt(kMoneyKey, Utilities::DMath::Round(Money.Value())); }

void GameProgressionDatabase::Clear() {
    Reloads.SetValue(0);
    CompletedLevelsPerSession.SetValue(0);
    PassedLevels.SetValue(0);
    Preferences().SaveInt(kMoneyKey, 0);
    LastSceneNumber.SetValue(1);
}

// Static, so callers need no instance; does nothing when the lookup finds none.
void GameProgressionDatabase::ResetLevelsPerSession() {
    if (auto* db = Utilities::LazySugar::FindLazy<GameProgressionDatabase>()) db->CompletedLevelsPerSession.SetValue(0);
}

void GameProgressionDatabase::OnStart() {
    const Utilities::GameHooks* game = Utilities::GameHooks::Find();
    if (const std::optional<int> level = game ? game->LevelNumber() : std::nullopt) LastSceneNumber.SetValue(*level);
}

void GameProgressionDatabase::OnEnabled() {
    // The callback captures this, so OnDisabled must remove it using the stored id.
    moneySubscription_ = Money.Changed.Add([this](float value) { SaveMoney(value); }, this);
}

void GameProgressionDatabase::OnDisabled() {
    Money.Changed.Remove(moneySubscription_);
    moneySubscription_ = 0;
}

void GameProgressionDatabase::OnApplicationQuit() { SaveMoney(Money.Value()); }

void GameProgressionDatabase::OnGameWin() {
    CompletedLevelsPerSession.SetValue(Engine::NextCount(CompletedLevelsPerSession.Value()));
    PassedLevels.SetValue(Engine::NextCount(PassedLevels.Value()));
}

}  // namespace Velkin::Databases
