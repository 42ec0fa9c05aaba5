#pragma once

#include <memory>

// Declared here rather than included so that users of the store never see sqlite3.h;
// the library links SQLite privately.
struct sqlite3;
struct sqlite3_stmt;

namespace Engine::Sqlite {

struct CloseDatabase {
    void operator()(sqlite3* db) const;
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
};

using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

}  // namespace Engine::Sqlite
