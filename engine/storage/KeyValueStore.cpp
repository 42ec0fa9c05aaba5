#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/BrowserStorage.h"
#include "engine/storage/OwnFile.h"
#include "engine/storage/SetAside.h"

namespace Engine {
namespace {

// Resets the statement when the call ends: no bound key outlives the string it points
// into, and no read transaction stays open, which would pin the write-ahead log and keep
// it from being checkpointed.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

// Keys are bound, never spliced into SQL; SQLITE_STATIC is safe because the statement is
// reset before the call that bound the key returns.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::tm LocalTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Appending rather than "'" + text: g++ 12 reports a false -Wrestrict for a literal
// prepended to a temporary string in optimised builds.
std::string Quoted(const std::filesystem::path& path) { return std::string("'").append(path.string()).append("'"); }

}  // namespace

KeyValueStore::KeyValueStore(Key, StoreConnection connection, std::filesystem::path file, bool persistent)
    : connection_(std::move(connection)), file_(std::move(file)), persistent_(persistent) {}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() { return InMemoryFor({}); }

std::unique_ptr<KeyValueStore> KeyValueStore::InMemoryFor(const std::filesystem::path& file) {
    return std::make_unique<KeyValueStore>(Key{}, OpenMemoryConnection(), file, false);
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
    auto fallBack = [&file](const std::string& why) {
        Log::Error("Storage: cannot use " + Quoted(file) + " (" + why + "); values are kept in memory only");
        return InMemoryFor(file);
    };

    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) return fallBack("cannot create its directory: " + error.message());

    // Only the game's own regular files: never through a planted link.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        bool usable = true;
        if (const std::string line = ClaimOwnFile(file.string() + suffix, usable); !line.empty()) Log::Error(line);
        if (!usable) return fallBack("it is not a regular file");
    }
    BrowserStorage::Restore(file);
    StoreConnectionResult result = OpenStoreConnection(file);
    if (result.failure == OpenFailure::Unreadable) {
        result.connection = {};  // the file must be closed before it moves
        std::filesystem::path aside = SetAside(file, LocalTimeNow(), error);
        if (error) {
            std::string where = aside.empty() ? "" : " (it is now " + Quoted(aside) + ")";
            return fallBack("unreadable, " + result.reason + ", and could not be moved aside" + where + ": " +
                            error.message());
        }
        Log::Error("Storage: " + Quoted(file) + " could not be read (" + result.reason + "); moved it to " +
                   Quoted(aside) + " and started a fresh store");
        result = OpenStoreConnection(file);
    }
    if (result.failure == OpenFailure::Unavailable && std::filesystem::is_regular_file(file, error)) {
        // Progress that cannot be saved can still be played with.
        std::string problem;
        if (auto copy = ReadCopy(file, problem)) {
            Log::Error("Storage: cannot write " + Quoted(file) + " (" + result.reason +
                       "); its values are read, but nothing will be saved");
            return copy;
        }
    }
    if (result.failure != OpenFailure::None) return fallBack(result.reason);
    return std::make_unique<KeyValueStore>(Key{}, std::move(result.connection), file, true);
}

std::unique_ptr<KeyValueStore> KeyValueStore::ReadCopy(const std::filesystem::path& file, std::string& problem) {
    BrowserStorage::Restore(file);
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return InMemoryFor(file);
    if (!std::filesystem::is_regular_file(status)) {
        problem = error ? error.message() : "not a file";
        return nullptr;
    }
    if (std::filesystem::file_size(file, error) == 0 && !error) return InMemoryFor(file);  // as Open takes it: fresh
    StoreConnectionResult result = OpenStoreConnectionForReading(file);
    if (result.failure != OpenFailure::None) {
        problem = result.reason;
        return nullptr;
    }
    return std::make_unique<KeyValueStore>(Key{}, CopyToMemory(result.connection), file, false);
}

std::optional<StoreConnection> KeyValueStore::DeferWrites() {
    if (deferred_) return std::nullopt;
    auto deferred = std::make_unique<Deferred>();
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(connection_.db.get(), "SELECT key, kind, value FROM entries", -1, &raw, nullptr);
    Sqlite::Statement all(raw);
    while (raw && sqlite3_step(raw) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        if (!key) continue;
        StoredValue value;
        value.kind = sqlite3_column_int(raw, 1) == static_cast<int>(ValueKind::Float) ? ValueKind::Float : ValueKind::Int;
        value.null = sqlite3_column_type(raw, 2) == SQLITE_NULL;
        value.number = value.kind == ValueKind::Int ? static_cast<double>(sqlite3_column_int(raw, 2)) : sqlite3_column_double(raw, 2);
        deferred->values.emplace(key, value);
    }
    all.reset();
    deferred_ = std::move(deferred);
    if (!persistent_) return std::nullopt;
    return std::move(connection_);
}

StoreChanges KeyValueStore::TakeChanges() {
    if (!deferred_) return {};
    return std::exchange(deferred_->changes, {});
}

void KeyValueStore::Put(std::string_view key, std::optional<StoredValue> value) {
    auto found = deferred_->values.find(key);
    if (value && found != deferred_->values.end() && found->second == *value) return;  // as the file: no write
    if (!value && found == deferred_->values.end()) return;
    if (value)
        deferred_->values.insert_or_assign(std::string(key), *value);
    else
        deferred_->values.erase(found);
    if (persistent_) deferred_->changes.entries.insert_or_assign(std::string(key), value);
}

int KeyValueStore::LoadInt(std::string_view key, int defaultValue) const {
    if (deferred_) {
        const auto found = deferred_->values.find(key);
        return found != deferred_->values.end() && found->second.kind == ValueKind::Int ? static_cast<int>(found->second.number)
                                                                                        : defaultValue;
    }
    StatementUse use(connection_.load.get());
    if (!Find(use.get(), key, ValueKind::Int)) return defaultValue;
    return sqlite3_column_int(use.get(), 1);
}

float KeyValueStore::LoadFloat(std::string_view key, float defaultValue) const {
    if (deferred_) {
        const auto found = deferred_->values.find(key);
        if (found == deferred_->values.end() || found->second.kind != ValueKind::Float) return defaultValue;
        return found->second.null ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(found->second.number);
    }
    StatementUse use(connection_.load.get());
    if (!Find(use.get(), key, ValueKind::Float)) return defaultValue;
    // SQLite turns a bound NaN into NULL; NULL is what a saved NaN reads back as.
    if (sqlite3_column_type(use.get(), 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(use.get(), 1));
}

void KeyValueStore::SaveInt(std::string_view key, int value) {
    if (deferred_) return Put(key, StoredValue{ValueKind::Int, static_cast<double>(value), false});
    StatementUse use(connection_.save.get());
    BindKey(use.get(), key);
    sqlite3_bind_int(use.get(), 2, static_cast<int>(ValueKind::Int));
    sqlite3_bind_int(use.get(), 3, value);
    Run(use.get(), "save", key);
}

void KeyValueStore::SaveFloat(std::string_view key, float value) {
    if (deferred_)
        return Put(key, std::isnan(value) ? StoredValue{ValueKind::Float, 0, true} : StoredValue{ValueKind::Float, value, false});
    StatementUse use(connection_.save.get());
    BindKey(use.get(), key);
    sqlite3_bind_int(use.get(), 2, static_cast<int>(ValueKind::Float));
    if (std::isnan(value))
        sqlite3_bind_null(use.get(), 3);
    else
        sqlite3_bind_double(use.get(), 3, value);
    Run(use.get(), "save", key);
}

bool KeyValueStore::SaveIntsTogether(std::span<const std::pair<std::string_view, int>> values) {
    // A deferred store writes a frame's values as one record, so they land together anyway.
    if (deferred_) {
        for (const auto& [key, value] : values) Put(key, StoredValue{ValueKind::Int, static_cast<double>(value), false});
        return true;
    }
    sqlite3* db = connection_.db.get();
    const auto fail = [&](std::string_view step) {
        Log::Error("Storage: could not " + std::string(step) + " " + std::to_string(values.size()) + " values together in " +
                   Describe() + ": " + sqlite3_errmsg(db));
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin saving");
    for (const auto& [key, value] : values) {
        StatementUse use(connection_.save.get());
        BindKey(use.get(), key);
        sqlite3_bind_int(use.get(), 2, static_cast<int>(ValueKind::Int));
        sqlite3_bind_int(use.get(), 3, value);
        if (sqlite3_step(use.get()) != SQLITE_DONE) return fail("save");
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    if (persistent_ && FileHasMoved()) {
        Log::Error("Storage: could not save " + std::to_string(values.size()) + " values together in " + Describe() +
                   ": the file was removed or replaced while in use, so this lasts for this session only");
        return false;
    }
    return true;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    if (deferred_) return deferred_->values.contains(key);
    StatementUse use(connection_.has.get());
    BindKey(use.get(), key);
    int code = sqlite3_step(use.get());
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE)
        Log::Error("Storage: could not look up '" + std::string(key) + "' in " + Describe() + ": " +
                   sqlite3_errmsg(connection_.db.get()));
    return false;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (deferred_) return Put(key, std::nullopt);
    StatementUse use(connection_.remove.get());
    BindKey(use.get(), key);
    Run(use.get(), "delete", key);
}

void KeyValueStore::DeleteAll() {
    if (deferred_) {
        deferred_->values.clear();
        if (persistent_) deferred_->changes = StoreChanges{true, {}};
        return;
    }
    StatementUse use(connection_.removeAll.get());
    Run(use.get(), "delete all keys", std::nullopt);
}

bool KeyValueStore::Find(sqlite3_stmt* load, std::string_view key, ValueKind kind) const {
    BindKey(load, key);
    int code = sqlite3_step(load);
    if (code == SQLITE_ROW) return sqlite3_column_int(load, 0) == static_cast<int>(kind);
    if (code != SQLITE_DONE)
        Log::Error("Storage: could not load '" + std::string(key) + "' from " + Describe() + ": " +
                   sqlite3_errmsg(connection_.db.get()));
    return false;
}

void KeyValueStore::Run(sqlite3_stmt* statement, std::string_view verb, std::optional<std::string_view> key) {
    int code = sqlite3_step(statement);
    std::string reason;
    if (code != SQLITE_DONE)
        reason = sqlite3_errmsg(connection_.db.get());
    else if (persistent_ && sqlite3_changes(connection_.db.get()) > 0 && FileHasMoved())
        reason = "the file was removed or replaced while in use, so this lasts for this session only";
    else if (persistent_ && sqlite3_changes(connection_.db.get()) > 0)
        return KeepInBrowser();
    else
        return;
    std::string what(verb);
    if (key) what += " '" + std::string(*key) + "'";
    Log::Error("Storage: could not " + what + " in " + Describe() + ": " + reason);
}

// Writes to a file deleted or replaced behind the game's back still succeed, into an
// inode nobody will ever read again; SQLite can tell, but only when asked (a stat of the
// file, so it is asked only when a call changed something: nothing else can be lost).
bool KeyValueStore::FileHasMoved() const {
    int moved = 0;
    return sqlite3_file_control(connection_.db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

// One line for the page: the game goes on, its progress lasting until the page closes.
void KeyValueStore::KeepInBrowser() {
    if (BrowserStorage::Keep(file_, connection_.db.get()) == BrowserStorage::Kept::Refused)
        Log::Error("Storage: the browser's storage is full or refused; progress is kept until the page closes");
}

std::string KeyValueStore::Describe() const { return file_.empty() ? "the in-memory store" : Quoted(file_); }

}  // namespace Engine
