#pragma once

#include <filesystem>

struct sqlite3;

namespace Engine::BrowserStorage {

// A page keeps no files across a reload: in the browser a store's file lives in the
// compiler's memory file system, and after every write that changed it a copy of the whole
// database goes to the page's local storage, which the browser writes through at once (a
// reload or a closed tab keeps it). On the desktop these do nothing.

// What keeping a copy came to.
enum class Kept { Yes, Refused, RefusedBefore };

#ifdef __EMSCRIPTEN__
// Puts the kept copy of `file`, if any, where the store is about to open it.
void Restore(const std::filesystem::path& file);
// Keeps the database's current content under `file`'s name. A full or refused storage
// says Refused the first time in the page and RefusedBefore after that.
Kept Keep(const std::filesystem::path& file, sqlite3* db);
#else
inline void Restore(const std::filesystem::path&) {}
inline Kept Keep(const std::filesystem::path&, sqlite3*) { return Kept::Yes; }
#endif

}  // namespace Engine::BrowserStorage
