#include "engine/storage/StoreConnection.h"

#include <sqlite3.h>

#include <cstdint>
#include <new>

namespace Engine {
namespace {

// Stamped into the file header so that a database of some other program, which may well
// have a table of the same name, is recognised and set aside instead of written into.
constexpr std::int32_t kApplicationId = 0x50525356;
constexpr int kLayoutVersion = 1;

constexpr const char* kCreateLayout =
    "CREATE TABLE IF NOT EXISTS entries("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// A value column without a declared type keeps integers and reals exactly as bound.
constexpr const char* kLoad = "SELECT kind, value FROM entries WHERE key = ?1";
// Saving the value a key already holds writes nothing: no page is dirtied, so the commit
// appends nothing to the log (games save the same values over and over).
constexpr const char* kSave =
    "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE SET "
    "kind = excluded.kind, value = excluded.value WHERE kind IS NOT excluded.kind OR value IS NOT excluded.value";
constexpr const char* kHas = "SELECT 1 FROM entries WHERE key = ?1";
constexpr const char* kRemove = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kRemoveAll = "DELETE FROM entries";

// Another game instance may hold the write lock for a moment; waiting longer than this
// on the main thread would be worse than failing the call.
constexpr int kBusyTimeoutMs = 200;

struct Status {
    int code = SQLITE_OK;
    std::string message;
    bool ok() const { return code == SQLITE_OK; }
};

Status Failed(sqlite3* db, int code) { return {code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)}; }

OpenFailure Classify(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenFailure::Unreadable
                                                                : OpenFailure::Unavailable;
}

Status Exec(sqlite3* db, const char* sql) {
    int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? Status{} : Failed(db, code);
}

// Runs a one-row query and hands back its first column as text.
Status QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Sqlite::Statement statement(raw);
    if (code != SQLITE_OK) return Failed(db, code);
    code = sqlite3_step(raw);
    if (code != SQLITE_ROW) return Failed(db, code == SQLITE_DONE ? SQLITE_ERROR : code);
    const unsigned char* text = sqlite3_column_text(raw, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    return {};
}

Status Prepare(sqlite3* db, const char* sql, Sqlite::Statement& out) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return code == SQLITE_OK ? Status{} : Failed(db, code);
}

Status PrepareAll(StoreConnection& connection) {
    sqlite3* db = connection.db.get();
    for (auto [sql, statement] : {std::pair{kLoad, &connection.load}, std::pair{kSave, &connection.save},
                                  std::pair{kHas, &connection.has}, std::pair{kRemove, &connection.remove},
                                  std::pair{kRemoveAll, &connection.removeAll}}) {
        if (Status status = Prepare(db, sql, *statement); !status.ok()) return status;
    }
    return {};
}

Status CreateLayout(sqlite3* db) {
    const std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateLayout +
                            ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                            ";PRAGMA user_version=" + std::to_string(kLayoutVersion) + ";COMMIT";
    Status status = Exec(db, sql.c_str());
    if (!status.ok() && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    return status;
}

StoreConnectionResult Fail(OpenFailure failure, std::string reason) {
    return {StoreConnection{}, failure, std::move(reason)};
}

StoreConnectionResult Fail(const Status& status) { return Fail(Classify(status.code), status.message); }

}  // namespace

namespace {

StoreConnectionResult OpenStoreFile(const std::filesystem::path& file, bool readOnly) {
    StoreConnection connection;
    sqlite3* raw = nullptr;
    // NOMUTEX: a connection is used by one thread at a time (the main thread, or the
    // background writer it was handed to), so SQLite's own locking is pure overhead.
    const int access = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // NOFOLLOW: a link put in the store's place between the check and the open is refused.
    int code = sqlite3_open_v2(file.c_str(), &raw, access | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW, nullptr);
    connection.db.reset(raw);
    if (code != SQLITE_OK) return Fail(Failed(raw, code));
    if (!readOnly && sqlite3_db_readonly(raw, "main") == 1) return Fail(OpenFailure::Unavailable, "the file is read-only");
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    // Everything up to the layout check only reads, so that a file which turns out not
    // to be ours is set aside exactly as it was found. Opening is lazy: the quick check is
    // the first read, where a file of garbage bytes shows up as "not a database". A
    // truncated or damaged file can still have a valid header; the quick check walks every
    // page, which for a store of a few hundred keys costs well under a millisecond.
    std::string check;
    if (Status status = QueryText(raw, "PRAGMA quick_check(1)", check); !status.ok()) return Fail(status);
    if (check != "ok") return Fail(OpenFailure::Unreadable, "damaged: " + check);

    std::string tables, applicationId;
    if (Status status = QueryText(raw, "SELECT count(*) FROM sqlite_schema", tables); !status.ok())
        return Fail(status);
    if (Status status = QueryText(raw, "PRAGMA application_id", applicationId); !status.ok()) return Fail(status);
    const bool fresh = tables == "0";
    if (!fresh && applicationId != std::to_string(kApplicationId))
        return Fail(OpenFailure::Unreadable, "a database of another program");
    if (!fresh) {
        // Our id, but can this code read the table? Asked before the switch to WAL below,
        // which writes the file's header: a file set aside must be the file as found.
        Sqlite::Statement probe;
        if (Status status = Prepare(raw, "SELECT key, kind, value FROM entries LIMIT 0", probe); !status.ok()) {
            if ((status.code & 0xff) == SQLITE_ERROR) return Fail(OpenFailure::Unreadable, "unknown layout: " + status.message);
            return Fail(status);
        }
    }
    if (readOnly) {
        if (fresh) return Fail(OpenFailure::Unreadable, "an empty file, not a store");
        if (Status status = PrepareAll(connection); !status.ok()) return Fail(status);
        return {std::move(connection), OpenFailure::None, {}};
    }

    // With WAL, a committed write survives a crash of the process; synchronous=NORMAL
    // leaves out the fsync per commit, so a power loss may drop the latest writes but
    // cannot damage the file.
    std::string mode;
    if (Status status = QueryText(raw, "PRAGMA journal_mode=WAL", mode); !status.ok()) return Fail(status);
    if (mode != "wal") return Fail(OpenFailure::Unavailable, "cannot use a write-ahead log (journal mode " + mode + ")");
    if (Status status = Exec(raw, "PRAGMA synchronous=NORMAL"); !status.ok()) return Fail(status);
    if (fresh) {
        if (Status status = CreateLayout(raw); !status.ok()) return Fail(status);
    }

    if (Status status = PrepareAll(connection); !status.ok()) {
        // Our id but no usable table or columns: a layout this code cannot read.
        if ((status.code & 0xff) == SQLITE_ERROR) return Fail(OpenFailure::Unreadable, "unknown layout: " + status.message);
        return Fail(status);
    }
    return {std::move(connection), OpenFailure::None, {}};
}

}  // namespace

StoreConnectionResult OpenStoreConnection(const std::filesystem::path& file) { return OpenStoreFile(file, false); }

StoreConnectionResult OpenStoreConnectionForReading(const std::filesystem::path& file) { return OpenStoreFile(file, true); }

StoreConnection CopyToMemory(const StoreConnection& from) {
    StoreConnection connection;
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    connection.db.reset(raw);
    if (code != SQLITE_OK) throw std::bad_alloc();
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", from.db.get(), "main");
    if (!backup) throw std::bad_alloc();
    code = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE || !PrepareAll(connection).ok()) throw std::bad_alloc();
    return connection;
}

StoreConnection OpenMemoryConnection() {
    StoreConnection connection;
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(":memory:", &raw,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    connection.db.reset(raw);
    if (code != SQLITE_OK || !Exec(raw, kCreateLayout).ok() || !PrepareAll(connection).ok()) throw std::bad_alloc();
    return connection;
}

}  // namespace Engine
