#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Service.h"
#include "engine/storage/KeyValueStore.h"

namespace Engine {

// The two stores of a game: the save store (progress) and the stored preferences (money,
// options), as one engine service. Files: save.db and preferences.db in the data directory.
class Stores final : public Service {
public:
    // Opens both stores in `dataDirectory` (created when missing).
    explicit Stores(const std::filesystem::path& dataDirectory);
    // Both stores in memory, for tests and for runs without a usable data directory.
    Stores();
    // Stores opened by the caller (read-only copies, say).
    Stores(std::unique_ptr<KeyValueStore> save, std::unique_ptr<KeyValueStore> preferences)
        : save_(std::move(save)), preferences_(std::move(preferences)) {}

    KeyValueStore& Save() { return *save_; }
    KeyValueStore& Preferences() { return *preferences_; }

private:
    std::unique_ptr<KeyValueStore> save_;
    std::unique_ptr<KeyValueStore> preferences_;
};

}  // namespace Engine
