#include "engine/storage/SqliteHandle.h"

#include <sqlite3.h>

namespace Engine::Sqlite {

// close_v2 rather than close: it never fails with "statements still open"; the handle
// is freed once the last statement is finalized, whatever the destruction order.
void CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

}  // namespace Engine::Sqlite
