// Content files: a scene, a template, a settings asset of any registered kind or a build
// list. The first line says which ("scene", "template", "build" or "asset <Class>"), the
// rest is the file. Anything is either loaded or refused with one ContentError line; the
// shipped templates and assets are there to be referred to. Every type the game registers
// is known (navigation too), and a scene that loads is then played for 60 frames as the
// game plays it, with physics and navigation.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "app/Game.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsService.h"
#include "tests/fuzz/FuzzPlay.h"

namespace {

// A build list is read from a folder: this one, removed at exit.
struct Scratch {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("paperroute-fuzz-" + std::to_string(::getpid()));
    Scratch() {
        std::filesystem::create_directories(path / "scenes");
        for (const char* name : {"Boot", "Level_1", "Level_2", "Level_3", "Level_4", "Level_5"})
            std::ofstream(path / "scenes" / (std::string(name) + ".json")) << R"({"objects": []})";
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

struct World {
    Engine::Runtime runtime;
    World() {
        PaperRoute::RegisterGameTypes(runtime.Types());
        runtime.AddService<Engine::PhysicsService>();  // the named layers settings refer to
        runtime.SetContent(std::make_unique<Engine::ContentLibrary>(PAPERROUTE_SOURCE_DIR "/content", runtime.Types()));
    }
    Engine::ContentLibrary& Library() { return static_cast<Engine::ContentLibrary&>(*runtime.Content()); }
};

void CheckOneLine(const std::exception& error) {
    if (std::string_view(error.what()).find('\n') != std::string_view::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    // Kept for the life of the process: the engine's registry of live objects is a static
    // made during the first load, so it would be gone before a static World was destroyed.
    static World& world = *std::make_unique<World>().release();
    static FuzzSupport::PlayFolder play;
    Engine::LogCapture quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    const std::string_view kind = input.substr(0, newline);
    const std::string_view text = input.substr(newline + 1);
    const Engine::TypeRegistry& types = world.runtime.Types();
    try {
        if (kind == "build") {
            std::ofstream(scratch.path / "build.json", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
            Engine::ContentLibrary library(scratch.path, types);
            return 0;
        }
        const std::string file = "fuzz.json";
        const Engine::Json json = Engine::ParseContentJson(text, file);
        Engine::ContentLibrary& library = world.Library();
        if (kind == "scene") {
            {
                Engine::Scene scene("Fuzz");
                library.ReadScene(json, file, scene);
            }
            play.Play(text);
        } else if (kind == "template") {
            Engine::Scene store("Templates");
            (void)library.ReadTemplate(json, file, store);
        } else if (kind.starts_with("asset ")) {
            const Engine::TypeInfo* type = types.Find(kind.substr(6));
            if (!type || type->kind != Engine::TypeInfo::Kind::Asset) return 0;
            (void)library.ReadAsset(json, file, *type);
        }
    } catch (const Engine::ContentError& error) {
        CheckOneLine(error);
    }
    return 0;
}
