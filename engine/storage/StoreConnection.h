#pragma once

#include <filesystem>
#include <string>

#include "engine/storage/SqliteHandle.h"

namespace Engine {

// The SQLite side of a key-value store: one connection and the statements every call
// uses, prepared once so that a load or save only binds and steps. Members are
// destroyed in reverse order, so the statements are finalized before the database closes.
struct StoreConnection {
    Sqlite::Database db;
    Sqlite::Statement load;       // ?1 key -> kind, value
    Sqlite::Statement save;       // ?1 key, ?2 kind, ?3 value
    Sqlite::Statement has;        // ?1 key
    Sqlite::Statement remove;     // ?1 key
    Sqlite::Statement removeAll;
};

// The type tag stored next to each value; the numbers are part of the file format.
enum class ValueKind : int { Int = 0, Float = 1 };

enum class OpenFailure {
    None,
    Unreadable,   // not a database, damaged, or a database of some other layout
    Unavailable,  // cannot be created, opened for writing or locked: the file itself may be fine
};

struct StoreConnectionResult {
    StoreConnection connection;
    OpenFailure failure = OpenFailure::None;
    std::string reason;  // for the log line when failure is not None
};

// Opens or creates the store file in WAL mode and checks it is readable and ours.
// The directory must exist.
StoreConnectionResult OpenStoreConnection(const std::filesystem::path& file);

// Opens an existing store file for reading only: nothing is created, converted or written.
// A file with no store in it (empty) is Unreadable here.
StoreConnectionResult OpenStoreConnectionForReading(const std::filesystem::path& file);

// A copy in memory of the store behind `from`, which may then be closed. Only fails when
// memory is exhausted, which it reports as std::bad_alloc.
StoreConnection CopyToMemory(const StoreConnection& from);

// A store that lives and dies with the connection. Only fails when memory is exhausted,
// which it reports as std::bad_alloc.
StoreConnection OpenMemoryConnection();

}  // namespace Engine
