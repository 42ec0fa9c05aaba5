#include "app/ProgressCommand.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Serialization.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Stores.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/ShopRecord.h"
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

// The catalog's item ids by save bit, read straight from its file: the report must not
// depend on (or log about) the rest of the content.
std::map<int, std::string> ShopItemIds(const std::filesystem::path& content) {
    std::map<int, std::string> ids;
    if (content.empty()) return ids;
    std::ifstream in(content / "resources" / "ShopCatalog.json");
    const nlohmann::json catalog = nlohmann::json::parse(in, nullptr, false);
    if (!catalog.is_object() || !catalog.contains("items") || !catalog["items"].is_array()) return ids;
    for (const nlohmann::json& item : catalog["items"])
        if (item.is_object() && item.value("bit", -1) >= 0 && item.contains("id") && item["id"].is_string())
            ids[item["bit"].get<int>()] = item["id"].get<std::string>();
    return ids;
}

// What the shop keeps, or null when nothing was ever bought or worn.
nlohmann::ordered_json ShopReport(Engine::Stores& stores, const std::filesystem::path& content) {
    using Velkin::Gameplay::ShopCategory;
    using Velkin::Gameplay::ShopRecord;
    const ShopRecord shop(stores);
    const std::map<int, std::string> ids = ShopItemIds(content);
    const auto name = [&](int bit) {
        const auto found = ids.find(bit);
        return found != ids.end() ? found->second : "bit " + std::to_string(bit);
    };
    nlohmann::ordered_json report;
    nlohmann::ordered_json owned = nlohmann::ordered_json::array();
    for (int bit = 0; bit <= 30; ++bit)
        if (shop.OwnedBits() & (1 << bit)) owned.push_back(name(bit));
    nlohmann::ordered_json worn = nlohmann::ordered_json::object();
    for (int c = 0; c < Velkin::Gameplay::kShopCategoryCount; ++c) {
        const auto category = static_cast<ShopCategory>(c);
        if (const int bit = shop.EquippedBit(category); bit >= 0)
            worn[std::string(Engine::kEnumNames<ShopCategory>[static_cast<std::size_t>(c)])] = name(bit);
    }
    if (owned.empty() && worn.empty() && shop.Spent() == 0) return nullptr;
    report["Owned"] = owned;
    report["Spent"] = shop.Spent();
    report["Equipped"] = worn;
    return report;
}

}  // namespace

int RunProgressCommand(const std::filesystem::path& dataDir, bool reset, std::string& out,
                       const std::filesystem::path& content) {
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
        Velkin::Gameplay::ShopRecord(stores).Clear();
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
    if (nlohmann::ordered_json shop = ShopReport(runtime.GetService<Engine::Stores>(), content); !shop.is_null())
        record["Shop"] = std::move(shop);
    out = record.dump() + "\n";
    return 0;
}

}  // namespace PaperRoute
