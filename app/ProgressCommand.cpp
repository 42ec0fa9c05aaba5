#include "app/ProgressCommand.h"

#include "engine/core/Runtime.h"
#include "engine/core/Serialization.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/Stores.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Registration.h"

namespace PaperRoute {

int RunProgressCommand(const std::filesystem::path& dataDir, bool reset, std::string& out) {
    Engine::Runtime runtime;
    Velkin::RegisterTypes(runtime.Types());
    runtime.AddService<Engine::Stores>(Engine::ResolveDataDirectory(dataDir));
    // The record itself does the reading and the clearing, so this command and the game
    // can never disagree about keys or defaults.
    auto& db = runtime.Scenes().ReplaceWithEmpty("Progress").CreateObject("Progress").AddComponent<Velkin::Databases::GameProgressionDatabase>();
    if (reset) db.Clear();
    nlohmann::ordered_json record;
    record["PassedLevels"] = db.PassedLevels.Value();
    record["CompletedLevelsPerSession"] = db.CompletedLevelsPerSession.Value();
    record["Reloads"] = db.Reloads.Value();
    record["LastSceneNumber"] = db.LastSceneNumber.Value();
    // After a reset the stored balance is 0 while the record's in-memory value may not be:
    // report what is stored.
    record["Money"] = runtime.GetService<Engine::Stores>().Preferences().LoadInt(Velkin::Databases::GameProgressionDatabase::kMoneyKey, 0);
    out = record.dump() + "\n";
    return 0;
}

}  // namespace PaperRoute
