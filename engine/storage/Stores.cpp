#include "engine/storage/Stores.h"

#include "engine/storage/StoreWriter.h"

namespace Engine {

Stores::Stores(const std::filesystem::path& dataDirectory)
    : save_(KeyValueStore::Open(dataDirectory / "save.db")),
      preferences_(KeyValueStore::Open(dataDirectory / "preferences.db")) {}

Stores::Stores() : save_(KeyValueStore::InMemory()), preferences_(KeyValueStore::InMemory()) {}

Stores::Stores(std::unique_ptr<KeyValueStore> save, std::unique_ptr<KeyValueStore> preferences)
    : save_(std::move(save)), preferences_(std::move(preferences)) {}

Stores::~Stores() = default;

void Stores::DeferWrites() {
    if (writer_ || save_->IsDeferred()) return;
    std::vector<StoreWriter::Target> targets;
    for (KeyValueStore* store : {save_.get(), preferences_.get()}) {
        // A store in memory defers too (so both answer alike) but has nothing to write:
        // its slot in the record stays empty.
        std::optional<StoreConnection> connection = store->DeferWrites();
        targets.push_back({connection ? std::move(*connection) : StoreConnection{}, store->File()});
    }
    writer_ = std::make_unique<StoreWriter>(std::move(targets));
}

void Stores::Commit() {
    if (!writer_) return;
    StoreChanges save = save_->TakeChanges();
    StoreChanges preferences = preferences_->TakeChanges();
    // An empty record still goes when something waits for it: it lands at once. Most
    // frames change nothing and build no record.
    if (save.Empty() && preferences.Empty() && !markTaken_) return;
    markTaken_ = false;
    std::vector<StoreChanges> record;
    record.reserve(2);
    record.push_back(std::move(save));
    record.push_back(std::move(preferences));
    writer_->Submit(std::move(record));
}

bool Stores::Flush(std::chrono::milliseconds timeout) {
    if (!writer_) return true;
    Commit();
    return writer_->Flush(timeout);
}

std::uint64_t Stores::Mark() const {
    if (!writer_) return 0;
    // The record this frame commits, whether or not it has changed anything yet: what is
    // sent before the frame's changes (a win reported before the levels count goes up)
    // still waits for them.
    markTaken_ = true;
    return writer_->Submitted() + 1;
}

std::uint64_t Stores::Landed() const { return writer_ ? writer_->Landed() : 0; }

bool Stores::Unsaved() const { return writer_ && writer_->Status().unsaved; }

std::string Stores::Problem() const { return writer_ ? writer_->Status().problem : std::string(); }

}  // namespace Engine
