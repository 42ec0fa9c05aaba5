#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/storage/StoreConnection.h"

namespace Engine {

// A value as the store file holds it: its type tag and the number (a saved NaN is NULL).
struct StoredValue {
    ValueKind kind = ValueKind::Int;
    double number = 0;
    bool null = false;

    bool operator==(const StoredValue&) const = default;
};

// What a store's game code changed since its changes were last handed on: a clear of every
// key first (when asked), then each key's last value, or its removal (nullopt).
struct StoreChanges {
    bool clearAll = false;
    std::map<std::string, std::optional<StoredValue>, std::less<>> entries;

    bool Empty() const { return !clearAll && entries.empty(); }
    // Folds in what came after: its clear wipes what came before, its keys replace ours.
    void Merge(StoreChanges&& later);
};

// Writes `changes` into the open transaction of `connection`; false (with SQLite's
// message in `reason`) when a statement fails.
bool ApplyChanges(const StoreConnection& connection, const StoreChanges& changes, std::string& reason);

}  // namespace Engine
