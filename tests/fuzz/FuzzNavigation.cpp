// The navigation build and crowd as content drives them: the first line is the
// NavMeshSettings asset (empty: the shipped one), the rest a scene (empty: the shipped
// Gatherers scene, whose agents walk a mesh around obstacles). Settings that load are
// played with the scene for 60 frames; nothing may crash, hang or take all memory.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "tests/fuzz/FuzzPlay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::PlayFolder play;
    static const std::string gatherers = [] {
        std::ifstream in(PAPERROUTE_SOURCE_DIR "/content/scenes/Gatherers.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    Engine::LogCapture quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view settings = input.substr(0, newline);
    const std::string_view scene = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    play.Play(scene.empty() ? std::string_view(gatherers) : scene, settings);
    return 0;
}
