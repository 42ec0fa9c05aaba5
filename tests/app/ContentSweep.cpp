// Sets numeric fields of the shipped content to hostile values (0, -1, NaN, +Inf, -Inf,
// 1e19, the largest int), one field and one value at a time, and for each runs `check` and
// plays the scene the file belongs to (a level for templates and settings assets) for 60
// frames, headless, in a child process of its own. A value may be refused (one error line,
// exit 1) or played; a crash, a sanitizer report (with the exit codes the test sets) or a
// hang is a finding.
//   content_sweep --content DIR [--all | --every-file] [--per-kind N] [--jobs N]
// Without either it takes the first N (default 1) fields of each kind of component or
// settings asset, which is what CI runs; --all takes every numeric field of every kind
// (its first use in the content, scripts/sweep); --every-file every field of every kind in
// every file it appears in (array elements and repeated objects still count once).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CheckCommand.h"
#include "app/CommandLine.h"
#include "app/Game.h"

namespace {

using Json = nlohmann::ordered_json;

struct Field {
    std::filesystem::path file;  // relative to the content folder
    std::string pointer;         // JSON pointer of the number
    std::string kind;            // the component or asset type it belongs to
    std::string name;            // its key
};

// How each hostile value is written into the file: JSON has no NaN or infinity, so those
// are spelt as a content author's tool might (a bare NaN, a number beyond any double).
const std::vector<std::pair<std::string, std::string>> kValues = {
    {"0", "0"}, {"-1", "-1"}, {"NaN", "NaN"}, {"+Inf", "1e400"}, {"-Inf", "-1e400"}, {"1e19", "1e19"}, {"INT_MAX", "2147483647"},
};

void Collect(const Json& json, const std::string& pointer, const std::string& kind, const std::string& name,
             const std::filesystem::path& file, std::vector<Field>& out) {
    if (json.is_number()) {
        out.push_back({file, pointer, kind, name});
    } else if (json.is_object()) {
        const std::string own = json.contains("type") && json["type"].is_string() ? json["type"].get<std::string>() : kind;
        for (auto it = json.begin(); it != json.end(); ++it) {
            std::string key = it.key();
            std::string escaped;
            for (const char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
            Collect(*it, pointer + "/" + escaped, own, key, file, out);
        }
    } else if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i) Collect(json[i], pointer + "/" + std::to_string(i), kind, name, file, out);
    }
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file with the number at `pointer` replaced by `spelling`, the rest as it was.
std::string Replaced(const Json& json, const std::string& pointer, const std::string& spelling) {
    Json copy = json;
    const std::string marker = "\"@@sweep@@\"";
    copy[Json::json_pointer(pointer)] = "@@sweep@@";
    std::string text = copy.dump(1);
    text.replace(text.find(marker), marker.size(), spelling);
    return text;
}

std::string SceneFor(const std::filesystem::path& file) {
    if (file.parent_path() == "scenes") return file.stem().string();
    if (file.filename() == "NavMeshSettings.json") return "Gatherers";
    return "Level_1";
}

// In the child: check, then play. Exit 0 played, 1 refused; anything else is a finding.
[[noreturn]] void RunCase(const std::filesystem::path& content, const std::string& scene) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen((content / "log.txt").c_str(), "w", stderr);
    PaperRoute::Options check;
    check.command = PaperRoute::Options::Command::Check;
    check.contentDir = content;
    const int checked = PaperRoute::RunCheckCommand(check);
    if (checked != 0 && checked != 1) _exit(20 + checked);
    PaperRoute::Options options;
    options.headless = true;
    options.noSave = true;
    options.contentDir = content;
    options.dataDir = content / "data";
    options.scene = scene;
    options.frames = 60;
    options.seed = 1;
    const int played = PaperRoute::RunGame(options);
    _exit(played == 0 || played == 1 ? played : 30 + played);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path content;
    bool all = false, everyFile = false;
    int perKind = 1, jobs = 4;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--all") all = true;
        else if (flag == "--every-file") everyFile = true;
        else if (flag == "--content" && i + 1 < argc) content = argv[++i];
        else if (flag == "--per-kind" && i + 1 < argc) perKind = std::stoi(argv[++i]);
        else if (flag == "--jobs" && i + 1 < argc) jobs = std::stoi(argv[++i]);
        else {
            std::fputs("usage: content_sweep --content DIR [--all | --every-file] [--per-kind N] [--jobs N]\n", stderr);
            return 2;
        }
    }
    if (content.empty() || jobs < 1) return 2;
    std::vector<Field> fields;
    std::map<std::filesystem::path, Json> files;
    for (const char* folder : {"scenes", "templates", "resources"})
        for (const auto& entry : std::filesystem::directory_iterator(content / folder)) {
            if (entry.path().extension() != ".json") continue;
            const std::filesystem::path relative = std::filesystem::path(folder) / entry.path().filename();
            files[relative] = Json::parse(Read(entry.path()));
            Collect(files[relative], "", "", "", relative, fields);
        }
    {
        // Each field once (its first use) per kind, or per kind and file; without --all, only
        // the first fields of each kind: one of every kind of value that reaches a component
        // or a library.
        std::map<std::string, std::set<std::string>> taken;
        std::vector<Field> some;
        for (const Field& field : fields) {
            auto& names = taken[everyFile ? field.file.string() + "|" + field.kind : field.kind];
            if (names.count(field.name)) continue;
            if (!all && !everyFile && static_cast<int>(names.size()) >= perKind) continue;
            names.insert(field.name);
            some.push_back(field);
        }
        fields = std::move(some);
    }

    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("paperroute-sweep-" + std::to_string(getpid()));
    struct Running {
        std::string what;
        std::filesystem::path folder;
    };
    std::map<pid_t, Running> running;
    int findings = 0, refused = 0, played = 0, next = 0;
    const int total = static_cast<int>(fields.size() * kValues.size());
    const auto reap = [&] {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid <= 0) return;
        const Running run = running[pid];
        running.erase(pid);
        const std::string log = Read(run.folder / "log.txt");
        std::error_code ignored;
        std::filesystem::remove_all(run.folder, ignored);
        if (WIFEXITED(status) && WEXITSTATUS(status) <= 1) {
            (WEXITSTATUS(status) == 0 ? played : refused)++;
            return;
        }
        ++findings;
        std::fprintf(stderr, "sweep: FINDING %s: %s %d\n%s\n", run.what.c_str(), WIFSIGNALED(status) ? "signal" : "exit",
                     WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status), log.substr(0, 4000).c_str());
    };
    for (const Field& field : fields)
        for (const auto& [label, spelling] : kValues) {
            while (static_cast<int>(running.size()) >= jobs) reap();
            const std::string what = field.file.string() + " " + field.pointer + " = " + label;
            const std::filesystem::path folder = scratch / std::to_string(next++);
            std::filesystem::create_directories(folder);
            for (const char* part : {"scenes", "templates", "resources"}) {
                std::filesystem::create_directories(folder / part);
                for (const auto& entry : std::filesystem::directory_iterator(content / part))
                    std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), folder / part / entry.path().filename());
            }
            std::filesystem::create_symlink(std::filesystem::absolute(content / "build.json"), folder / "build.json");
            std::filesystem::remove(folder / field.file);
            std::ofstream(folder / field.file, std::ios::binary) << Replaced(files[field.file], field.pointer, spelling);
            const pid_t child = fork();
            if (child == 0) {
                alarm(120);  // a hang is a finding: SIGALRM ends the child
                RunCase(folder, SceneFor(field.file));
            }
            running[child] = {what, folder};
        }
    while (!running.empty()) reap();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    std::printf("sweep: %d runs (%zu fields x %zu values): %d played, %d refused with one line, %d findings\n", total,
                fields.size(), kValues.size(), played, refused, findings);
    return findings == 0 ? 0 : 1;
}
