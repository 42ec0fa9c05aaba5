#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Writes `bytes` as the whole of `file`: into a temporary file beside it, flushed to the
// disk and checked, then renamed over the target, so a reader sees the old file or the new
// one and never a part. A link is written through to the file it names. Throws
// Engine::Error "Cannot write 'FILE': REASON" when anything fails (a full disk, a missing
// folder, a target that is a folder or a device such as /dev/full); the temporary file is
// then removed and the target left as it was.
void WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

// Appends `bytes` to `file` (created when missing) and flushes them to the disk; throws
// Engine::Error as WriteWholeFile does. For logs that grow by one line at a time.
void AppendToFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace Engine
