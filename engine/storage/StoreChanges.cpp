#include "engine/storage/StoreChanges.h"

#include <sqlite3.h>

namespace Engine {

void StoreChanges::Merge(StoreChanges&& later) {
    if (later.clearAll) {
        clearAll = true;
        entries.clear();
    }
    for (auto& [key, value] : later.entries) entries.insert_or_assign(key, std::move(value));
}

bool ApplyChanges(const StoreConnection& connection, const StoreChanges& changes, std::string& reason) {
    sqlite3* db = connection.db.get();
    auto step = [&](sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (code == SQLITE_DONE) return true;
        reason = sqlite3_errmsg(db);
        return false;
    };
    if (changes.clearAll && !step(connection.removeAll.get())) return false;
    for (const auto& [key, value] : changes.entries) {
        sqlite3_stmt* statement = value ? connection.save.get() : connection.remove.get();
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (value) {
            sqlite3_bind_int(statement, 2, static_cast<int>(value->kind));
            if (value->null)
                sqlite3_bind_null(statement, 3);
            else if (value->kind == ValueKind::Int)
                sqlite3_bind_int64(statement, 3, static_cast<sqlite3_int64>(value->number));
            else
                sqlite3_bind_double(statement, 3, value->number);
        }
        if (!step(statement)) return false;
    }
    return true;
}

}  // namespace Engine
