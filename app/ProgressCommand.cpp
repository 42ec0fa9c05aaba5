#include "app/ProgressCommand.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Serialization.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Stores.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Registration.h"

namespace PaperRoute {
namespace {

// How long a reset waits for a store that another program holds for a moment.
constexpr std::chrono::milliseconds kResetWait{2000};

// A store file as it is, copied into memory: the command reports what is there and never
// creates, converts or moves anything. Null (with the error line) when the file cannot be
// read, since zeros would be made-up progress.
std::unique_ptr<Engine::KeyValueStore> ReadStore(const std::filesystem::path& file) {
    std::string problem;
    auto store = Engine::KeyValueStore::ReadCopy(file, problem);
    if (!store) Engine::Log::Error("Cannot read the progress in '" + file.string() + "': " + problem);
    return store;
}

}  // namespace

int RunProgressCommand(const std::filesystem::path& dataDir, bool reset, std::string& out) {
    out.clear();
    const std::filesystem::path dir = Engine::ResolveDataDirectory(dataDir);
    Engine::Runtime runtime;
    Velkin::RegisterTypes(runtime.Types());
    auto save = ReadStore(dir / "save.db");
    if (!save) return 1;
    auto preferences = ReadStore(dir / "preferences.db");
    if (!preferences) return 1;
    std::error_code error;
    const bool anyFile = std::filesystem::exists(dir / "save.db", error) || std::filesystem::exists(dir / "preferences.db", error);
    // A reset is one writer like a game: never beside a game that would write its own
    // record back over the cleared one.
    std::unique_ptr<Engine::DataFolderLock> lock;
    if (reset && anyFile) {
        lock = std::make_unique<Engine::DataFolderLock>(dir);
        if (lock->InUse()) {
            std::fprintf(stderr, "error: cannot reset the progress: %s\n", lock->Problem().c_str());
            return 2;
        }
        // Both files read, so opening them for writing moves nothing aside.
        auto& stores = runtime.AddService<Engine::Stores>(dir);
        if (!stores.Save().IsPersistent() || !stores.Preferences().IsPersistent()) {
            Engine::Log::Error("Cannot reset the progress in '" + dir.string() + "': the stores cannot be written");
            return 1;
        }
        // Both files change as one record: all of the reset lands, or none of it.
        stores.DeferWrites();
    } else {
        // Nothing on disk to clear (or only reading): the copies answer.
        runtime.AddService<Engine::Stores>(std::move(save), std::move(preferences));
    }
    // The record itself does the reading and the clearing, so this command and the game
    // can never disagree about keys or defaults.
    auto& db = runtime.Scenes().ReplaceWithEmpty("Progress").CreateObject("Progress").AddComponent<Velkin::Databases::GameProgressionDatabase>();
    if (reset) {
        db.Clear();
        auto& stores = runtime.GetService<Engine::Stores>();
        if (!stores.Flush(kResetWait)) {
            std::fprintf(stderr, "error: cannot reset the progress in '%s': %s; nothing was changed\n", dir.string().c_str(),
                         stores.Problem().c_str());
            return 1;
        }
    }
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
