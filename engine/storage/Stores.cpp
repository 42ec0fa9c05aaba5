/*
 * Places the save and preferences stores either in two files under one directory or in memory with
 * no path.
 */
#include "engine/storage/Stores.h"

namespace Engine {

Stores::Stores(const std::filesystem::path& dataDirectory)
    : save_(KeyValueStore::Open(dataDirectory / "save.db")),
      preferences_(KeyValueStore::Open(dataDirectory / "preferences.db")) {}

Stores::Stores() : save_(KeyValueStore::InMemory()), preferences_(KeyValueStore::InMemory()) {}

}  // namespace Engine
