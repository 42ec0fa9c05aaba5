#include "engine/storage/BrowserStorage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <sqlite3.h>

#include <string>

namespace Engine::BrowserStorage {
namespace {

// Local storage holds text: the database goes in as base64, 4 characters per 3 bytes,
// built in slices so that a large store does not overflow the argument list.
// 0: kept; 1: refused, the first time; 2: refused again.
EM_JS(int, KeepInPage, (const char* key, const unsigned char* data, int size), {
    var bytes = HEAPU8.subarray(data, data + size);
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    try {
        localStorage.setItem(UTF8ToString(key), btoa(text));
        return 0;
    } catch (e) {
        if (Module.storageRefused) return 2;
        Module.storageRefused = true;
        return 1;
    }
});

// Writes the kept copy back into the memory file system; 1 when there was one.
EM_JS(int, RestoreFromPage, (const char* key, const char* path), {
    var text = null;
    try {
        text = localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return 0;
    }
    if (text === null) return 0;
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    var file = UTF8ToString(path);
    FS.mkdirTree(file.substring(0, file.lastIndexOf('/')) || '/');
    FS.writeFile(file, bytes);
    return 1;
});

std::string PageKey(const std::filesystem::path& file) { return "paperroute:" + file.string(); }

}  // namespace

void Restore(const std::filesystem::path& file) {
    std::error_code error;
    // A file already there is newer than any copy: this page wrote it.
    if (std::filesystem::exists(file, error)) return;
    RestoreFromPage(PageKey(file).c_str(), file.c_str());
}

Kept Keep(const std::filesystem::path& file, sqlite3* db) {
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    if (!bytes) return Kept::Refused;
    const int result = KeepInPage(PageKey(file).c_str(), bytes, static_cast<int>(size));
    sqlite3_free(bytes);
    return result == 0 ? Kept::Yes : result == 1 ? Kept::Refused : Kept::RefusedBefore;
}

}  // namespace Engine::BrowserStorage

#endif
