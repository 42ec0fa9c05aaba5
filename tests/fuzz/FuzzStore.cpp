// Values read back from the save store and the stored preferences: whatever a damaged or
// edited store holds under the game's keys, the game's readers of them must cope. The
// input is a list of entries: one byte picks the key, one the type, four the value.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Stores.h"
#include "velkin/Analytics/Analytics.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Registration.h"

namespace {

constexpr const char* kSaveKeys[] = {"ReloadsCount", "CompletedLevelsPerSession", "PassedLevels", "LastSceneNumber",
                                     "CompletedLevelsCount"};

struct World {
    Engine::Runtime runtime;
    Engine::Stores& stores = runtime.AddService<Engine::Stores>();
    World() { Velkin::RegisterTypes(runtime.Types()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One runtime for the whole run (made once, never destroyed: the engine's registry of
    // live objects is a static made after it); each input starts from empty stores.
    static World& world = *std::make_unique<World>().release();
    Engine::LogCapture quiet;
    Engine::Runtime& runtime = world.runtime;
    Engine::Stores& stores = world.stores;
    stores.Save().DeleteAll();
    stores.Preferences().DeleteAll();
    for (std::size_t i = 0; i + 6 <= size; i += 6) {
        const std::uint8_t key = data[i] % 6, kind = data[i + 1] % 2;
        std::uint32_t bits;
        std::memcpy(&bits, data + i + 2, sizeof bits);
        Engine::KeyValueStore& store = key == 5 ? stores.Preferences() : stores.Save();
        const char* name = key == 5 ? Velkin::Databases::GameProgressionDatabase::kMoneyKey : kSaveKeys[key];
        if (kind == 0) {
            store.SaveInt(name, static_cast<std::int32_t>(bits));
        } else {
            float value;
            std::memcpy(&value, &bits, sizeof value);
            store.SaveFloat(name, value);
        }
    }
    Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("Fuzz");
    auto& machine = scene.CreateObject("Flow").AddComponent<Velkin::Core::GameStateMachine>();
    auto& db = scene.CreateObject("Progress").AddComponent<Velkin::Databases::GameProgressionDatabase>();
    auto& analytics = scene.CreateObject("Analytics").AddComponent<Velkin::Analytics>();
    runtime.Step(1.0f / 60);
    // The readers of the record: the analytics parameters, money arithmetic, a win.
    (void)analytics.DefaultData();
    db.Money.SetValue(db.Money.Value() + 1);
    (void)Velkin::Gameplay::LevelGeneratorSettings{}.GetRandomParts(0);
    Velkin::Gameplay::LevelGeneratorSettings generator;
    generator._minMaxPartCount = {3, 8};
    generator._maxLengthLevelNumber = 20;
    (void)generator.GetPartsCountByLevel(db.PassedLevels.Value());
    machine.Push<Velkin::Core::RunningState>();
    machine.Push<Velkin::Core::WinState>();  // the record counts the win
    runtime.Scenes().ReplaceWithEmpty("Idle");
    return 0;
}
