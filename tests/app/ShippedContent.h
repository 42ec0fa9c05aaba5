#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "app/CommandLine.h"

namespace TestSupport {

// The content folder the game ships, which the app tests play or copy.
inline const std::filesystem::path kShippedContent = PAPERROUTE_SOURCE_DIR "/content";

// A headless run of the shipped content from `scene` (empty: the boot scene) for `frames`
// frames, keeping its save in `dataDir`.
inline PaperRoute::Options ShippedHeadless(const std::filesystem::path& dataDir, std::string scene, long frames) {
    PaperRoute::Options options;
    options.headless = true;
    options.scene = std::move(scene);
    options.frames = frames;
    options.dataDir = dataDir;
    options.contentDir = kShippedContent;
    return options;
}

}  // namespace TestSupport
