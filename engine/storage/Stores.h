#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Service.h"
#include "engine/storage/KeyValueStore.h"

namespace Engine {

class StoreWriter;

// The two stores of a game: the save store (progress) and the stored preferences (money,
// options), as one engine service. Files: save.db and preferences.db in the data directory.
class Stores final : public Service {
public:
    // Opens both stores in `dataDirectory` (created when missing).
    explicit Stores(const std::filesystem::path& dataDirectory);
    // Both stores in memory, for tests and for runs without a usable data directory.
    Stores();
    // Stores opened by the caller (read-only copies, say).
    Stores(std::unique_ptr<KeyValueStore> save, std::unique_ptr<KeyValueStore> preferences);
    ~Stores() override;

    KeyValueStore& Save() { return *save_; }
    KeyValueStore& Preferences() { return *preferences_; }

    // From now on both stores answer from memory and their changes are written as one
    // record by a background writer (see StoreWriter): Commit hands over what changed, so
    // the values one frame changes (a level's end: levels passed, the last scene, the
    // money) land together or not at all, and a busy or full disk never stalls a frame.
    void DeferWrites();
    // Hands what both stores changed since the last call to the writer, as one record.
    void Commit();
    // Commits, then waits until everything has landed or `timeout` passed; true when it
    // landed (always, for stores that do not defer their writes).
    bool Flush(std::chrono::milliseconds timeout);
    // True while a record handed to the writer has not landed and its last try failed:
    // the game shows that progress cannot be saved. `Problem` then says why.
    bool Unsaved() const;
    // The number of the record that what has changed so far belongs to, and how many
    // records have landed: what follows a change (an analytics line saying a level was
    // won) is written once Landed() reaches the change's Mark(), never before.
    std::uint64_t Mark() const;
    std::uint64_t Landed() const;
    std::string Problem() const;

private:
    std::unique_ptr<KeyValueStore> save_;
    std::unique_ptr<KeyValueStore> preferences_;
    std::unique_ptr<StoreWriter> writer_;
    mutable bool markTaken_ = false;  // Mark() was asked since the last Commit
};

}  // namespace Engine
