#pragma once

#include <filesystem>

namespace TestSupport {

// The content folder the game ships, which the app tests play or copy.
inline const std::filesystem::path kShippedContent = PAPERROUTE_SOURCE_DIR "/content";

}  // namespace TestSupport
