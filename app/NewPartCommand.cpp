#include "app/NewPartCommand.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"

namespace PaperRoute {
namespace {

std::string PartText(const std::string& name) {
    return "{\n"
           "  \"name\": \"" + name + "\",\n"
           "  \"base\": \"" + std::string(kStreetPartBase) + "\",\n"
           "  \"children\": [\n"
           "    {\"template\": \"CoinRow\", \"name\": \"Coins\", \"position\": [0, 0, 6]},\n"
           "    {\"template\": \"Target\", \"name\": \"Target\", \"position\": [-6, 0, 20]}\n"
           "  ]\n"
           "}\n";
}

}  // namespace

std::filesystem::path WriteNewStreetPart(const std::filesystem::path& contentDir, const std::string& name) {
    if (!Engine::ContentLibrary::IsContentName(name) || name.find('"') != std::string::npos || name.find('\\') != std::string::npos)
        throw Engine::Error("'" + name + "' cannot name a street part: it takes " + Engine::ContentLibrary::kContentNameRule +
                            " without quotes");
    const std::filesystem::path folder = contentDir / "templates";
    const std::filesystem::path file = folder / (name + ".json");
    std::error_code error;
    if (std::filesystem::exists(file, error))
        throw Engine::Error(file.string() + " exists already: choose another name, or edit that part");
    if (!std::filesystem::is_regular_file(folder / (std::string(kStreetPartBase) + ".json"), error))
        throw Engine::Error("there is no " + (folder / (std::string(kStreetPartBase) + ".json")).string() +
                            " to start the part from: is " + contentDir.string() + " a content folder?");
    {
        std::ofstream out(file, std::ios::binary);
        out << PartText(name);
        out.close();
        if (!out) {
            std::filesystem::remove(file, error);
            throw Engine::Error("cannot write " + file.string());
        }
    }
    try {
        Engine::Runtime runtime;
        RegisterGameTypes(runtime.Types());
        Engine::ContentLibrary library(contentDir, runtime.Types());
        (void)library.LoadTemplate(name);
    } catch (const std::exception& problem) {
        std::filesystem::remove(file, error);
        throw Engine::Error(std::string("the new part would not load, so it was not kept: ") + problem.what());
    }
    return file;
}

int RunNewPartCommand(const Options& options) {
    try {
        const std::filesystem::path file = WriteNewStreetPart(ContentDirectory(options), options.newPart);
        std::printf("wrote %s, a street part on %s\n"
                    "  see it alone:      paperroute --scene-part %s\n"
                    "  put it in streets: add {\"template\": \"%s\"} to levelGenerator._parts in resources/GameplaySettings.json\n",
                    file.string().c_str(), kStreetPartBase, options.newPart.c_str(), options.newPart.c_str());
        return 0;
    } catch (const Engine::Error& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
}

}  // namespace PaperRoute
