#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/storage/StoreChanges.h"
#include "engine/storage/StoreConnection.h"

namespace Engine {

// A typed (int or float) key-value store in one SQLite file; the save store and the
// stored preferences are one each.
//
// Every value remembers the type it was saved with. Loading a key as the other type gives
// the default, exactly as a missing key does; saving replaces both the value and its type.
//
// Durability: each save or delete is its own transaction, committed before the call
// returns, so it survives the game crashing or being killed right after. A power loss may
// lose the latest writes but never damages the file. A store that defers its writes (the
// game's, see Stores::DeferWrites) hands them on instead, and they land with the record
// of their frame.
//
// The store never throws at the game and never stops it: a failed read gives the default,
// a failed write is an error log line. Main thread only.
class KeyValueStore {
    struct Key {
        explicit Key() = default;
    };

public:
    // Opens the store at `file`, creating its directories and the file as needed.
    // - A file that is not a readable store (garbage, truncated, another layout) is moved
    //   aside to "<file>.unreadable-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... if taken),
    //   never overwritten or deleted, with an error log line naming both paths; a fresh
    //   store then starts at `file`.
    // - If the directory or file cannot be created or written, or is locked, one error log
    //   line is written and the store runs in memory: IsPersistent() is false and File()
    //   still names the requested file.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    //   When the file exists but cannot be written (a read-only file or file system), its
    //   values are read into memory instead, with one error line saying nothing will be saved.
    //
    // Reads the store at `file` into memory without changing anything on disk: no
    // directory or file is created, nothing is moved or converted. A missing file reads as
    // an empty store. A file that cannot be read gives null and says why in `problem`.
    static std::unique_ptr<KeyValueStore> ReadCopy(const std::filesystem::path& file, std::string& problem);
    // A store that is never written to disk; File() is empty.
    static std::unique_ptr<KeyValueStore> InMemory();

    KeyValueStore(Key, StoreConnection connection, std::filesystem::path file, bool persistent);
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int LoadInt(std::string_view key, int defaultValue) const;
    float LoadFloat(std::string_view key, float defaultValue) const;
    void SaveInt(std::string_view key, int value);
    // NaN round-trips as NaN; infinities as themselves.
    void SaveFloat(std::string_view key, float value);
    // Saves every pair in one transaction: after a crash either all of them are there or
    // none is. Returns whether they were written (a failure is also an error log line).
    bool SaveIntsTogether(std::span<const std::pair<std::string_view, int>> values);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Write-behind: from now on the store answers from memory (every value is read in
    // here) and collects its changes, which TakeChanges hands to whoever writes them (the
    // Stores' background writer). Gives that writer the file's connection; nothing when
    // the store is not persistent, which then just goes on in memory.
    std::optional<StoreConnection> DeferWrites();
    StoreChanges TakeChanges();
    bool IsDeferred() const { return deferred_ != nullptr; }

    bool IsPersistent() const { return persistent_; }
    const std::filesystem::path& File() const { return file_; }

private:
    static std::unique_ptr<KeyValueStore> InMemoryFor(const std::filesystem::path& file);
    // Steps the load statement for `key`; true when it holds a value of `kind`, whose
    // value column the caller then reads before the statement is reset.
    bool Find(sqlite3_stmt* load, std::string_view key, ValueKind kind) const;
    // Steps a write; a failure becomes one error log line naming what was tried.
    void Run(sqlite3_stmt* statement, std::string_view verb, std::optional<std::string_view> key);
    bool FileHasMoved() const;
    // In the browser, a copy of the changed store for the page's storage (BrowserStorage.h).
    void KeepInBrowser();
    std::string Describe() const;

    struct Deferred {
        std::map<std::string, StoredValue, std::less<>> values;
        StoreChanges changes;
    };
    void Put(std::string_view key, std::optional<StoredValue> value);

    StoreConnection connection_;
    std::filesystem::path file_;
    bool persistent_;
    std::unique_ptr<Deferred> deferred_;
};

}  // namespace Engine
