#include "app/BalanceCommand.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/InstallLayout.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the children
// inherit the environment of this process.
extern char** environ;

namespace PaperRoute {
namespace {

// One spelling of a skill for the child's --skill option, the folder name, the error messages and
// the page, so that a skill reads the same in all of them.
std::string SkillText(float skill) { return NumberText(skill); }

// Keeps 1/unitsPerOne as the smallest step: RoundTo(0.12345, 1000) rounds 123.45 to 123 and gives
// 0.123.
double RoundTo(double value, double unitsPerOne) { return std::round(value * unitsPerOne) / unitsPerOne; }

// One game to play: a seed at a skill, in a process of its own.
struct BalanceRun {
    float skill = 0;
    std::uint32_t seed = 0;
    std::filesystem::path folder;
    // Filled in by posix_spawn and put back to -1 once the process has been reaped, so a finished
    // run matches no later pid.
    pid_t pid = -1;
    // Set when the process could not be started, was ended by a signal or exited with a code other
    // than 0. GatherFigures leaves such a run's records out.
    bool failed = false;
};

// Starts the game and returns without waiting for it; PlayRuns collects the exit status. True
// means only that the process was started, with its id in run.pid.
bool SpawnGame(const std::string& executable, const BalanceRequest& request, BalanceRun& run) {
    std::error_code error;
    // Results of an earlier command with the same output folder must go first, or an old
    // levels.jsonl could be counted as this run's.
    std::filesystem::remove_all(run.folder, error);
    std::filesystem::create_directories(run.folder, error);
    // The data folder and the level file lie inside the run's own folder, so games playing at once
    // write to different paths. GatherFigures reads levels.jsonl by the same name, so the two must
    // change together.
    std::vector<std::string> args = {executable,
                                     "--headless",
                                     "--autoplay=human",
                                     "--skill",
                                     SkillText(run.skill),
                                     "--seed",
                                     std::to_string(run.seed),
                                     "--levels",
                                     std::to_string(request.levels),
                                     "--data-dir",
                                     (run.folder / "data").string(),
                                     "--level-stats",
                                     (run.folder / "levels.jsonl").string()};
    if (!request.contentDir.empty()) {
        args.push_back("--content");
        args.push_back(request.contentDir.string());
    }
    // The pointers refer into the strings of args, so args must be complete before this and stay
    // untouched until the spawn. The closing null marks the end of the list for the child.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (run.folder / "log.txt").string();
    // The actions run in the child in the order they are added: stdout is opened on the log first,
    // then stderr is made a copy of it. The other way round, stderr would stay on the parent's
    // terminal and garble the progress line.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int status = posix_spawn(&run.pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself instead of setting errno, so 0 is success.
    return status == 0;
}

// One record per line. A line that does not parse is skipped, and a file that cannot be opened
// gives an empty list, since the first getline already fails.
std::vector<LevelRecord> ReadLevelRecords(const std::filesystem::path& file) {
    std::vector<LevelRecord> records;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        LevelRecord record;
        if (LevelRecord::Parse(line, record)) records.push_back(record);
    }
    return records;
}

// The link names the running binary whatever the working directory or the way it was called, so
// the children are the same program. Where it cannot be read, the caller's fallback is used.
std::string ThisExecutable(const char* fallback) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(fallback) : self.string();
}

// ---- the page ----

// Mean and standard deviation of the level time over the attempts `counted` keeps;
// both 0 when it keeps none.
template <class Keep>
std::pair<double, double> SecondsOf(const std::vector<const LevelRecord*>& attempts, Keep counted) {
    // Two passes, since the mean must be known before the squares are summed.
    double sum = 0;
    int n = 0;
    for (const LevelRecord* r : attempts)
        if (counted(*r)) {
            sum += r->seconds;
            ++n;
        }
    if (n == 0) return {0, 0};
    const double mean = sum / n;
    double squares = 0;
    for (const LevelRecord* r : attempts)
        if (counted(*r)) squares += (r->seconds - mean) * (r->seconds - mean);
    // Divides by n and not n - 1: the attempts are taken as the whole set, not a sample. Times of
    // 10 and 14 give mean 12 and spread 2, and a single attempt gives spread 0.
    return {mean, std::sqrt(squares / n)};
}

}  // namespace

namespace {

// "A-B" or one seed "A": at most 10000 seeds, A <= B.
std::string StoreSeeds(BalanceRequest& request, const OptionArg& arg) {
    // Without a dash the one number becomes both ends, so "7" is stored as 7 to 7. The request is
    // changed only after the checks have passed.
    const std::string_view v = arg.value;
    const std::size_t dash = v.find('-');
    std::uint32_t first = 0, last = 0;
    const bool ok = dash == std::string_view::npos
                        ? ParseNumber(v, first) && (last = first, true)
                        : ParseNumber(v.substr(0, dash), first) && ParseNumber(v.substr(dash + 1), last);
    // The order of the tests matters: the seeds are unsigned, so last - first would wrap around if
    // first were the larger. 1-10000 has a difference of 9999 and passes; 0-10000 is one seed too
    // many.
    if (!ok || first > last || last - first >= 10000) return arg.Needs("A-B with A <= B (at most 10000 seeds), or one seed");
    request.firstSeed = first;
    request.lastSeed = last;
    return {};
}

std::string StoreSkills(BalanceRequest& request, const OptionArg& arg) {
    // A list given on the command line replaces the default skill instead of adding to it.
    request.skills.clear();
    std::string_view rest(arg.value);
    while (true) {
        const std::size_t comma = rest.find(',');
        float skill = 0;
        // Without a comma, substr takes all that is left. The range test is written as a negated
        // "inside" so that NaN, for which both comparisons are false, is refused too.
        if (!ParseNumber(rest.substr(0, comma), skill) || !(skill >= 0 && skill <= 1))
            return arg.Needs("numbers from 0 to 1 separated by commas");
        request.skills.push_back(skill);
        if (comma == std::string_view::npos) return {};
        // Drops the piece just read with its comma: "0.2,0.8" leaves "0.8", which has no comma and
        // ends the loop.
        rest.remove_prefix(comma + 1);
    }
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. ParseBalanceArgs uses it both to read the options and to list their names in an error.
const OptionTable<BalanceRequest>& BalanceOptions() {
    static const OptionTable<BalanceRequest> table{
        .options =
            {
            {.name = "--seeds",
             .argument = Argument::Next,
             .placeholder = "A-B",
             .needs = "a value",
             .help = "play the seeds A to B, or one seed (default 1-20)",
             .store = StoreSeeds},
            {.name = "--levels",
             .argument = Argument::Next,
             .placeholder = "N",
             .needs = "a value",
             .help = "level endings per seed, 1 to 1000 (default 12)",
             .store = Number<long>(&BalanceRequest::levels, 1, 1000)},
            {.name = "--skill",
             .argument = Argument::Next,
             .placeholder = "S[,S...]",
             .needs = "a value",
             .help = "the human player's skills, each 0 to 1 (default 0.5)",
             .store = StoreSkills},
            {.name = "--jobs",
             .argument = Argument::Next,
             .placeholder = "N",
             .needs = "a value",
             .help = "processes at once, 1 to 256 (default one per core)",
             .store = Number<int>(&BalanceRequest::jobs, 1, 256)},
            {.name = "--content",
             .argument = Argument::Next,
             .placeholder = "DIR",
             .needs = "a value",
             .help = "play the content folder DIR instead of the installed one",
             .store = Text(&BalanceRequest::contentDir)},
            {.name = "--out",
             .argument = Argument::Next,
             .placeholder = "DIR",
             .needs = "a value",
             .help = "write balance.json, balance.html and each game's files under DIR",
             .store = Text(&BalanceRequest::out),
             .required = true},
        },
        .saysEmpty = false};
    return table;
}

// An empty error means success. After a failure the returned request may be only partly filled, so
// the caller must look at error before using it.
BalanceRequest ParseBalanceArgs(const std::vector<std::string>& args, std::string& error) {
    BalanceRequest request;
    const OptionTable<BalanceRequest>& table = BalanceOptions();
    error = ReadOptions(
                table, args, 1, request,
                [&](const std::string& arg) { return "balance takes " + OptionNames(table) + ", not '" + arg + "'"; },
                "balance")
                .error;
    return request;
}

SkillFigures Summarize(float skill, const std::vector<LevelRecord>& records, int runs, int failedRuns) {
    SkillFigures figures;
    figures.skill = skill;
    figures.runs = runs;
    figures.failedRuns = failedRuns;
    std::map<int, std::vector<const LevelRecord*>> byLevel;
    for (const LevelRecord& record : records) byLevel[record.level].push_back(&record);
    std::map<int, std::set<int>> playersByLevel;
    for (const LevelRecord& record : records) playersByLevel[record.level].insert(record.run);
    for (const auto& [level, attempts] : byLevel) {
        LevelFigures f;
        f.level = level;
        f.attempts = static_cast<int>(attempts.size());
        double money = 0, met = 0, knocked = 0, papers = 0, hits = 0;
        f.players = static_cast<int>(playersByLevel[level].size());
        for (const LevelRecord* r : attempts) {
            if (!r->won && r->progress >= 0) ++f.lossesAlong[std::min<std::size_t>(9, static_cast<std::size_t>(r->progress * 10))];
            f.wins += r->won ? 1 : 0;
            money += r->money;
            met += r->attackersMet;
            knocked += r->knockedOut;
            papers += r->papers;
            hits += r->hits;
        }
        const double n = f.attempts;
        f.winRate = f.wins / n;
        const auto any = [](const LevelRecord&) { return true; };
        const auto won = [](const LevelRecord& r) { return r.won; };
        const auto lost = [](const LevelRecord& r) { return !r.won; };
        std::tie(f.meanSeconds, f.spreadSeconds) = SecondsOf(attempts, any);
        std::tie(f.wonMeanSeconds, f.wonSpreadSeconds) = SecondsOf(attempts, won);
        std::tie(f.lostMeanSeconds, f.lostSpreadSeconds) = SecondsOf(attempts, lost);
        f.meanMoney = money / n;
        f.meanAttackersMet = met / n;
        f.meanKnockedOut = knocked / n;
        f.meanPapers = papers / n;
        // A crate's blast can knock out more than the one paper that hit it.
        f.hitRate = papers > 0 ? std::min(1.0, hits / papers) : 0;
        figures.levels.push_back(f);
    }
    return figures;
}

std::string BalanceJson(const BalanceRequest& request, const std::vector<SkillFigures>& skills, double seconds) {
    nlohmann::ordered_json j;
    j["seeds"] = {request.firstSeed, request.lastSeed};
    j["levels"] = request.levels;
    j["seconds"] = RoundTo(seconds, 10);
    j["skills"] = nlohmann::ordered_json::array();
    for (const SkillFigures& s : skills) {
        nlohmann::ordered_json skill;
        skill["skill"] = RoundTo(s.skill, 1000);
        skill["runs"] = s.runs;
        skill["failedRuns"] = s.failedRuns;
        skill["levels"] = nlohmann::ordered_json::array();
        for (const LevelFigures& f : s.levels) {
            nlohmann::ordered_json level;
            level["level"] = f.level;
            level["attempts"] = f.attempts;
            level["wins"] = f.wins;
            level["winRate"] = RoundTo(f.winRate, 1000);
            level["seconds"] = {{"mean", RoundTo(f.meanSeconds, 100)}, {"spread", RoundTo(f.spreadSeconds, 100)}};
            // null where no attempt of that kind was made: a 0 would read as an instant run.
            const auto timeOf = [](int count, double mean, double spread) {
                return count == 0 ? nlohmann::ordered_json(nullptr)
                                  : nlohmann::ordered_json{{"mean", RoundTo(mean, 100)}, {"spread", RoundTo(spread, 100)}};
            };
            level["wonSeconds"] = timeOf(f.wins, f.wonMeanSeconds, f.wonSpreadSeconds);
            level["lostSeconds"] = timeOf(f.attempts - f.wins, f.lostMeanSeconds, f.lostSpreadSeconds);
            level["money"] = RoundTo(f.meanMoney, 100);
            level["attackersMet"] = RoundTo(f.meanAttackersMet, 100);
            level["knockedOut"] = RoundTo(f.meanKnockedOut, 100);
            level["papers"] = RoundTo(f.meanPapers, 100);
            level["hitRate"] = RoundTo(f.hitRate, 1000);
            level["players"] = f.players;
            level["lossesAlong"] = f.lossesAlong;
            skill["levels"].push_back(level);
        }
        j["skills"].push_back(skill);
    }
    return j.dump(2) + "\n";
}

namespace {

// Every skill with every seed, each in a folder of its own under OUT/runs.
std::vector<BalanceRun> PlanRuns(const BalanceRequest& request) {
    // All seeds of the first skill come first, then those of the next: 3 skills with seeds 1-20
    // make 60 runs.
    std::vector<BalanceRun> runs;
    for (const float skill : request.skills)
        for (std::uint64_t seed = request.firstSeed; seed <= request.lastSeed; ++seed) {
            BalanceRun run;
            run.skill = skill;
            run.seed = static_cast<std::uint32_t>(seed);
            run.folder = request.out / "runs" / ("skill-" + SkillText(skill) + "-seed-" + std::to_string(seed));
            runs.push_back(run);
        }
    return runs;
}

// Failed counts games that could not be started as well as those that ended badly. The seconds are
// wall time for the whole batch, not the sum of the games' times.
struct Played {
    std::size_t failed = 0;
    double seconds = 0;
};

// Plays the runs, `jobs` processes at once, with a progress line on stderr, and marks the
// ones that failed.
Played PlayRuns(std::vector<BalanceRun>& runs, int jobs, const std::string& self, const BalanceRequest& request) {
    // The steady clock is not moved by changes to the system time.
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    std::size_t next = 0, done = 0, failed = 0;
    int running = 0;
    const auto progress = [&] {
        // The carriage return goes back to the start of the line, so each report overwrites the
        // last.
        std::fprintf(stderr, "\rbalance: %zu/%zu games played, %d playing, %zu failed, %.0f s ", done, runs.size(), running,
                     failed, elapsed());
        std::fflush(stderr);
    };
    // Each round fills the free places and then sleeps until one child ends, which frees a place
    // for the next. The reference to a run stays valid because the list does not grow here.
    while (done < runs.size()) {
        while (running < jobs && next < runs.size()) {
            BalanceRun& run = runs[next++];
            if (SpawnGame(self, request, run)) {
                ++running;
            } else {
                // A game that never started has no exit to wait for, so it is counted as done at
                // once; otherwise done would never reach the number of runs.
                run.failed = true;
                ++failed;
                ++done;
            }
        }
        progress();
        // With no child playing there is nothing to wait for, and waitpid would only report an
        // error.
        if (running == 0) continue;
        int status = 0;
        // Waits for whichever child ends first, so a long game does not hold up the places of
        // shorter ones.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        for (BalanceRun& run : runs)
            if (run.pid == pid) {
                run.pid = -1;
                // The exit code means something only after a normal exit, so that is tested first;
                // a game killed by a signal counts as failed.
                run.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
                if (run.failed) ++failed;
                --running;
                ++done;
            }
    }
    progress();
    std::fputc('\n', stderr);
    return {failed, elapsed()};
}

// The figures of each skill from the level records its runs left; a failed run is named
// on stderr and counted, and its records are left out.
std::vector<SkillFigures> GatherFigures(const BalanceRequest& request, const std::vector<BalanceRun>& runs) {
    std::vector<SkillFigures> figures;
    for (const float skill : request.skills) {
        std::vector<LevelRecord> records;
        int count = 0, failedHere = 0;
        for (const BalanceRun& run : runs) {
            if (run.skill != skill) continue;
            ++count;
            if (run.failed) {
                ++failedHere;
                std::fprintf(stderr, "error: seed %u at skill %s failed; see %s\n", run.seed, SkillText(skill).c_str(),
                             (run.folder / "log.txt").string().c_str());
                continue;
            }
            std::vector<LevelRecord> own = ReadLevelRecords(run.folder / "levels.jsonl");
            for (LevelRecord& record : own) record.run = count;
            records.insert(records.end(), own.begin(), own.end());
        }
        figures.push_back(Summarize(skill, records, count, failedHere));
    }
    return figures;
}

}  // namespace

int RunBalanceCommand(const std::vector<std::string>& args, const char* executable) {
    if (std::find(args.begin(), args.end(), "--help") != args.end() || std::find(args.begin(), args.end(), "-h") != args.end()) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    std::string error;
    BalanceRequest request = ParseBalanceArgs(args, error);
    if (!error.empty()) return BadArguments(error, "balance");
    // Missing content is told once, as the game and check tell it, not by every game failing.
    if (const std::string problem = CheckContentDirectory(request.contentDir.empty() ? ContentDirectory(Options{})
                                                                                      : request.contentDir);
        !problem.empty()) {
        std::fprintf(stderr, "error: %s\n", problem.c_str());
        return kExitUsage;
    }
    std::error_code fsError;
    std::filesystem::create_directories(request.out / "runs", fsError);
    if (fsError) {
        std::fprintf(stderr, "error: cannot create %s: %s\n", request.out.string().c_str(), fsError.message().c_str());
        return 1;
    }
    const int jobs = request.jobs > 0 ? request.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<BalanceRun> runs = PlanRuns(request);
    const Played played = PlayRuns(runs, jobs, ThisExecutable(executable), request);
    const std::vector<SkillFigures> figures = GatherFigures(request, runs);
    std::ofstream(request.out / "balance.json") << BalanceJson(request, figures, played.seconds);
    std::ofstream(request.out / "balance.html") << BalanceHtml(request, figures, played.seconds);
    std::printf("%s written: %zu games in %.1f s\n", (request.out / "balance.json").string().c_str(), runs.size(),
                played.seconds);
    std::printf("%s written\n", (request.out / "balance.html").string().c_str());
    return played.failed == 0 ? 0 : 1;
}

}  // namespace PaperRoute
