#include "app/CheckCommand.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <set>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/InstallLayout.h"
#include "engine/core/FieldCodec.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsService.h"
#include "engine/storage/Stores.h"

namespace PaperRoute {
namespace {

// The names of the JSON files directly in `folder`, sorted, without ".json".
std::vector<std::string> JsonNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Problems {
public:
    // Runs one check: whatever it logs as an error or throws is a problem; a line that
    // does not name its file is put under `file`.
    template <class F>
    void Check(const std::string& file, F check) {
        Engine::LogCapture capture;
        try {
            check();
        } catch (const std::exception& error) {
            Add(file, error.what());
        }
        for (const std::string& line : capture.Errors()) Add(file, line);
    }
    // Paths starting with `from` are shown starting with `to`.
    void ShowAs(std::string from, std::string to) {
        from_ = std::move(from);
        to_ = std::move(to);
    }
    void Add(const std::string& file, const std::string& line) {
        std::string text = line.find(": $") == std::string::npos ? file + ": $: " + line : line;
        if (!from_.empty())
            for (auto at = text.find(from_); at != std::string::npos; at = text.find(from_, at + to_.size()))
                text.replace(at, from_.size(), to_);
        if (seen_.insert(text).second) lines_.push_back(std::move(text));
    }
    std::vector<std::string> Take() { return std::move(lines_); }

private:
    std::vector<std::string> lines_;
    std::set<std::string> seen_;
    std::string from_, to_;
};

// A temporary content folder whose build list names one scene file of the real folder and
// whose scenes, templates and resources are the real folder's, through links.
class StandIn {
public:
    explicit StandIn(const std::filesystem::path& contentDir) {
        const std::vector<std::string> scenes = JsonNames(contentDir / "scenes");
        if (scenes.empty()) return;
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() / ("paperroute-check-" + std::to_string(seed()));
        std::error_code error;
        std::filesystem::create_directories(root_, error);
        for (const char* folder : {"scenes", "templates", "resources"})
            if (std::filesystem::is_directory(contentDir / folder))
                std::filesystem::create_directory_symlink(std::filesystem::absolute(contentDir / folder), root_ / folder, error);
        std::ofstream(root_ / "build.json") << nlohmann::json{{"scenes", {scenes.front()}}}.dump();
        ready_ = !error;
    }
    ~StandIn() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    bool Ready() const { return ready_; }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
    bool ready_ = false;
};

}  // namespace

std::vector<std::string> CheckContent(const std::filesystem::path& contentDir) {
    Problems problems;
    const auto display = [&](const std::filesystem::path& file) { return file.lexically_normal().string(); };
    Engine::Runtime runtime;
    RegisterGameTypes(runtime.Types());
    runtime.AddService<Engine::Stores>();
    // Layer names in settings and scenes are read through the physics service, from the
    // content the runtime plays, as in the game.
    runtime.AddService<Engine::PhysicsService>();
    // A library of its own per file, so a broken template is reported from every scene it
    // breaks (and listed once) instead of only from the first.
    std::filesystem::path root = contentDir;
    const auto fresh = [&]() -> Engine::ContentLibrary& {
        auto library = std::make_unique<Engine::ContentLibrary>(root, runtime.Types());
        // Every problem of the file, not only its first: one pass lists them all.
        library->SetCollecting(true);
        runtime.SetContent(std::move(library));
        return static_cast<Engine::ContentLibrary&>(*runtime.Content());
    };

    Engine::ContentLibrary* library = nullptr;
    problems.Check(display(contentDir / "build.json"), [&] { library = &fresh(); });
    std::vector<std::string> scenes;
    std::optional<StandIn> standIn;
    if (library) {
        scenes = library->SceneNames();
    } else {
        // Without a readable build list the other files are still worth checking: against
        // a stand-in list, with the stand-in's paths shown as the folder's own.
        standIn.emplace(contentDir);
        if (!standIn->Ready()) return problems.Take();
        root = standIn->Root();
        problems.ShowAs(display(root), display(contentDir));
    }
    // Scenes of the build list first, then any scene file the list leaves out (a level
    // that was forgotten there is a problem of its own, found by loading it too).
    for (const std::string& name : JsonNames(contentDir / "scenes"))
        if (std::find(scenes.begin(), scenes.end(), name) == scenes.end()) scenes.push_back(name);
    for (const std::string& name : scenes)
        problems.Check(display(contentDir / "scenes" / (name + ".json")), [&] { (void)fresh().LoadScene(name); });
    for (const std::string& name : JsonNames(contentDir / "templates"))
        problems.Check(display(contentDir / "templates" / (name + ".json")), [&] { (void)fresh().LoadTemplate(name); });
    for (const std::string& name : JsonNames(contentDir / "resources")) {
        const std::filesystem::path file = contentDir / "resources" / (name + ".json");
        const std::string shown = display(file);
        problems.Check(shown, [&] {
            Engine::ContentLibrary& own = fresh();
            const Engine::Json json = Engine::ContentLibrary::ReadJson(file, shown);
            const auto type = json.is_object() ? json.find("type") : json.end();
            if (!json.is_object() || type == json.end() || !type->is_string())
                throw Engine::ContentError(shown, "$.type", "the name of a settings class");
            const Engine::TypeInfo* info = runtime.Types().Find(type->get<std::string>());
            if (!info || info->kind != Engine::TypeInfo::Kind::Asset)
                throw Engine::ContentError(shown, "$.type", "a known settings class, got '" + type->get<std::string>() + "'");
            (void)own.ReadAsset(json, shown, *info);
        });
    }
    return problems.Take();
}

namespace {

void PrintFields(const std::vector<Engine::FieldSummary>& fields, int depth) {
    for (const Engine::FieldSummary& f : fields) {
        std::string line(static_cast<std::size_t>(2 * depth), ' ');
        line += f.name;
        line += f.rules.required ? ": required" : ": optional, default " + f.defaultValue.dump();
        if (f.rules.min || f.rules.max) line += "; " + Engine::detail::RangeText(f.rules);
        std::printf("%s\n", line.c_str());
        PrintFields(f.fields, depth + 1);
    }
}

}  // namespace

void PrintSettingsFields() {
    Engine::Runtime runtime;
    RegisterGameTypes(runtime.Types());
    for (const std::string& name : runtime.Types().Names(Engine::TypeInfo::Kind::Asset)) {
        const Engine::TypeInfo* info = runtime.Types().Find(name);
        if (!info) continue;
        const std::unique_ptr<Engine::Object> defaults = info->create();
        std::printf("%s\n", info->simpleName.c_str());
        PrintFields(info->fields.Summaries(*defaults), 1);
    }
}

int RunCheckCommand(const Options& options) {
    if (options.help) {
        std::fputs(Usage().c_str(), stdout);
        return kExitSuccess;
    }
    if (options.listFields) {
        PrintSettingsFields();
        return kExitSuccess;
    }
    const std::filesystem::path dir = ContentDirectory(options);
    // Nothing to check is a mistake in what was asked, as for the game itself.
    if (const std::string problem = CheckContentDirectory(dir); !problem.empty()) {
        std::fprintf(stderr, "error: %s\n", problem.c_str());
        return kExitUsage;
    }
    const std::vector<std::string> problems = CheckContent(dir);
    for (const std::string& line : problems) std::fprintf(stderr, "%s\n", line.c_str());
    const bool quiet = options.verbosity == Engine::ConsoleVerbosity::Quiet;
    if (problems.empty()) {
        if (!quiet) std::printf("%s: no problems\n", dir.string().c_str());
        return kExitSuccess;
    }
    if (!quiet)
        std::printf("%s: %zu problem%s\n", dir.string().c_str(), problems.size(), problems.size() == 1 ? "" : "s");
    return kExitProblems;
}

}  // namespace PaperRoute
