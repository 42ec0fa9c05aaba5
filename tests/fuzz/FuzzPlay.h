// Plays a scene from fuzzed content as the game would: the whole game's set-up (every
// component type, physics, navigation, the canvases), headless, 60 frames, nothing saved.
// The scene and the navigation settings are written into a scratch content folder whose
// templates and other settings assets are the shipped ones.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/Game.h"

namespace FuzzSupport {

class PlayFolder {
public:
    PlayFolder() {
        const std::filesystem::path shipped = PAPERROUTE_SOURCE_DIR "/content";
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "resources");
        std::filesystem::create_directory_symlink(shipped / "templates", root_ / "templates");
        for (const auto& entry : std::filesystem::directory_iterator(shipped / "resources"))
            if (entry.path().filename() != "NavMeshSettings.json")
                std::filesystem::create_symlink(entry.path(), root_ / "resources" / entry.path().filename());
        std::ofstream(root_ / "build.json") << R"({"scenes": ["Fuzz"]})";
        shippedNav_ = shipped / "resources/NavMeshSettings.json";
    }
    ~PlayFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;

    // `navigation` empty: the shipped settings.
    void Play(std::string_view scene, std::string_view navigation = {}) {
        Write(root_ / "scenes/Fuzz.json", scene);
        std::error_code ignored;
        std::filesystem::remove(root_ / "resources/NavMeshSettings.json", ignored);
        if (navigation.empty())
            std::filesystem::create_symlink(shippedNav_, root_ / "resources/NavMeshSettings.json", ignored);
        else
            Write(root_ / "resources/NavMeshSettings.json", navigation);
        PaperRoute::Options options;
        options.headless = true;
        options.noSave = true;
        options.contentDir = root_;
        options.dataDir = root_ / "data";
        options.scene = "Fuzz";
        options.frames = 60;
        options.seed = 1;
        PaperRoute::GameSession session(options);
        if (session.Status() == 0) (void)session.Play();
    }

private:
    static void Write(const std::filesystem::path& file, std::string_view text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    std::filesystem::path root_ = std::filesystem::temp_directory_path() / ("paperroute-fuzz-play-" + std::to_string(::getpid()));
    std::filesystem::path shippedNav_;
};

}  // namespace FuzzSupport
