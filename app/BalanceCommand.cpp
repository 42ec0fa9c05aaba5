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
#include <sstream>
#include <thread>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Game.h"

extern char** environ;

namespace PaperRoute {
namespace {

std::string SkillText(float skill) { return NumberText(skill); }

double RoundTo(double value, double unitsPerOne) { return std::round(value * unitsPerOne) / unitsPerOne; }

// One game to play: a seed at a skill, in a process of its own.
struct BalanceRun {
    float skill = 0;
    std::uint32_t seed = 0;
    std::filesystem::path folder;
    pid_t pid = -1;
    bool failed = false;
};

bool SpawnGame(const std::string& executable, const BalanceRequest& request, BalanceRun& run) {
    std::error_code error;
    std::filesystem::remove_all(run.folder, error);
    std::filesystem::create_directories(run.folder, error);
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
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (run.folder / "log.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int status = posix_spawn(&run.pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return status == 0;
}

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

std::string ThisExecutable(const char* fallback) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(fallback) : self.string();
}

// ---- the page ----

constexpr const char* kLineColours[] = {"#d1495b", "#00798c", "#edae49", "#30638e", "#66a182", "#8d6a9f"};

struct ChartSeries {
    std::string label;
    std::string colour;
    std::vector<std::pair<int, double>> points;  // level, value
    std::vector<double> spreads;                 // empty, or one per point
};

std::string ChartNumber(double value) {
    std::ostringstream out;
    out.precision(4);
    out << value;
    return out.str();
}

std::string SvgChart(const std::string& id, const std::string& title, const std::string& unit, double fixedTop,
                  const std::vector<ChartSeries>& series, int lastLevel) {
    constexpr double kWidth = 600, kHeight = 300, kLeft = 56, kRight = 16, kTop = 36, kBottom = 40;
    double top = fixedTop;
    if (top <= 0) {
        for (const ChartSeries& s : series)
            for (std::size_t i = 0; i < s.points.size(); ++i)
                top = std::max(top, s.points[i].second + (s.spreads.empty() ? 0.0 : s.spreads[i]));
        if (top <= 0) top = 1;
        // A round top: 1, 2 or 5 times a power of ten.
        const double power = std::pow(10.0, std::floor(std::log10(top)));
        for (const double step : {1.0, 2.0, 5.0, 10.0})
            if (top <= step * power) {
                top = step * power;
                break;
            }
    }
    const int levels = std::max(lastLevel, 1);
    auto x = [&](double level) { return kLeft + (levels == 1 ? 0.5 : (level - 1) / (levels - 1)) * (kWidth - kLeft - kRight); };
    auto y = [&](double value) { return kHeight - kBottom - value / top * (kHeight - kTop - kBottom); };
    std::ostringstream svg;
    svg << "<svg id=\"" << id << "\" class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth
        << "\" height=\"" << kHeight << "\" viewBox=\"0 0 " << kWidth << " " << kHeight << "\">\n";
    svg << "<title>" << title << "</title>\n";
    svg << "<text x=\"" << kLeft << "\" y=\"20\" class=\"title\">" << title << "</text>\n";
    for (int tick = 0; tick <= 4; ++tick) {
        const double value = top * tick / 4;
        svg << "<line x1=\"" << kLeft << "\" x2=\"" << kWidth - kRight << "\" y1=\"" << y(value) << "\" y2=\"" << y(value)
            << "\" class=\"grid\"/>";
        svg << "<text x=\"" << kLeft - 6 << "\" y=\"" << y(value) + 4 << "\" class=\"tick\" text-anchor=\"end\">"
            << ChartNumber(value) << unit << "</text>\n";
    }
    for (int level = 1; level <= levels; ++level)
        svg << "<text x=\"" << x(level) << "\" y=\"" << kHeight - kBottom + 16 << "\" class=\"tick\" text-anchor=\"middle\">"
            << level << "</text>";
    svg << "\n<text x=\"" << (kLeft + kWidth - kRight) / 2 << "\" y=\"" << kHeight - 6
        << "\" class=\"axis\" text-anchor=\"middle\">level</text>\n";
    for (std::size_t k = 0; k < series.size(); ++k) {
        const ChartSeries& s = series[k];
        svg << "<g class=\"series\" stroke=\"" << s.colour << "\" fill=\"" << s.colour << "\">";
        if (!s.spreads.empty())
            for (std::size_t i = 0; i < s.points.size(); ++i) {
                // Side by side, so the spreads of several skills at one level stay apart.
                const double cx = x(s.points[i].first) + 4.0 * (static_cast<double>(k) - (series.size() - 1) / 2.0);
                svg << "<line x1=\"" << cx << "\" x2=\"" << cx << "\" y1=\"" << y(std::max(0.0, s.points[i].second - s.spreads[i]))
                    << "\" y2=\"" << y(s.points[i].second + s.spreads[i]) << "\" class=\"spread\"/>";
            }
        svg << "<polyline fill=\"none\" stroke-width=\"2\" points=\"";
        for (const auto& [level, value] : s.points) svg << x(level) << "," << y(value) << " ";
        svg << "\"/>";
        for (const auto& [level, value] : s.points)
            svg << "<circle cx=\"" << x(level) << "\" cy=\"" << y(value) << "\" r=\"3.5\"><title>level " << level << ": "
                << ChartNumber(value) << unit << "</title></circle>";
        svg << "</g>\n";
        const double lx = kWidth - kRight - 90, ly = 16 + 16.0 * static_cast<double>(k);
        svg << "<rect x=\"" << lx << "\" y=\"" << ly - 9 << "\" width=\"12\" height=\"4\" fill=\"" << s.colour
            << "\"/><text x=\"" << lx + 18 << "\" y=\"" << ly - 4 << "\" class=\"legend\">" << s.label << "</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

// Mean and standard deviation of the level time over the attempts `counted` keeps;
// both 0 when it keeps none.
template <class Keep>
std::pair<double, double> SecondsOf(const std::vector<const LevelRecord*>& attempts, Keep counted) {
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
    return {mean, std::sqrt(squares / n)};
}

}  // namespace

namespace {

// "A-B" or one seed "A": at most 10000 seeds, A <= B.
std::string StoreSeeds(BalanceRequest& request, const OptionArg& arg) {
    const std::string_view v = arg.value;
    const std::size_t dash = v.find('-');
    std::uint32_t first = 0, last = 0;
    const bool ok = dash == std::string_view::npos
                        ? ParseNumber(v, first) && (last = first, true)
                        : ParseNumber(v.substr(0, dash), first) && ParseNumber(v.substr(dash + 1), last);
    if (!ok || first > last || last - first >= 10000) return arg.Needs("A-B with A <= B (at most 10000 seeds), or one seed");
    request.firstSeed = first;
    request.lastSeed = last;
    return {};
}

std::string StoreSkills(BalanceRequest& request, const OptionArg& arg) {
    request.skills.clear();
    std::string_view rest(arg.value);
    while (true) {
        const std::size_t comma = rest.find(',');
        float skill = 0;
        if (!ParseNumber(rest.substr(0, comma), skill) || !(skill >= 0 && skill <= 1))
            return arg.Needs("numbers from 0 to 1 separated by commas");
        request.skills.push_back(skill);
        if (comma == std::string_view::npos) return {};
        rest.remove_prefix(comma + 1);
    }
}

}  // namespace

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
    for (const auto& [level, attempts] : byLevel) {
        LevelFigures f;
        f.level = level;
        f.attempts = static_cast<int>(attempts.size());
        double money = 0, met = 0, knocked = 0, papers = 0, hits = 0;
        for (const LevelRecord* r : attempts) {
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
            skill["levels"].push_back(level);
        }
        j["skills"].push_back(skill);
    }
    return j.dump(2) + "\n";
}

std::string BalanceHtml(const BalanceRequest& request, const std::vector<SkillFigures>& skills, double seconds) {
    int lastLevel = 1;
    for (const SkillFigures& s : skills)
        for (const LevelFigures& f : s.levels) lastLevel = std::max(lastLevel, f.level);
    std::vector<ChartSeries> winRate, money, time;
    for (std::size_t k = 0; k < skills.size(); ++k) {
        const SkillFigures& s = skills[k];
        const std::string label = "skill " + SkillText(s.skill);
        const std::string colour = kLineColours[k % std::size(kLineColours)];
        ChartSeries w{label, colour, {}, {}}, m{label, colour, {}, {}}, t{label, colour, {}, {}};
        for (const LevelFigures& f : s.levels) {
            w.points.emplace_back(f.level, 100 * f.winRate);
            m.points.emplace_back(f.level, f.meanMoney);
            // A level never won has no time to play it through: no point, not a 0.
            if (f.wins > 0) {
                t.points.emplace_back(f.level, f.wonMeanSeconds);
                t.spreads.push_back(f.wonSpreadSeconds);
            }
        }
        winRate.push_back(std::move(w));
        money.push_back(std::move(m));
        time.push_back(std::move(t));
    }
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Paper Route balance</title>\n"
         << "<style>\nbody{font:14px/1.4 sans-serif;margin:24px;color:#222;background:#fafafa}\n"
         << "h1{font-size:20px;margin:0 0 4px}p.run{color:#555;margin:0 0 16px}\n"
         << ".charts{display:flex;flex-wrap:wrap;gap:16px}\n"
         << ".chart{background:#fff;border:1px solid #ddd}\n.chart .title{font-weight:bold;font-size:14px}\n"
         << ".chart .grid{stroke:#e4e4e4}.chart .tick,.chart .legend,.chart .axis{font-size:11px;fill:#444;stroke:none}\n"
         << ".chart .spread{stroke-width:1.5;opacity:.45}\n"
         << "table{border-collapse:collapse;margin-top:20px;background:#fff}\n"
         << "td,th{border:1px solid #ddd;padding:3px 8px;text-align:right}th{background:#f0f0f0}\n</style>\n</head>\n<body>\n";
    page << "<h1>Paper Route balance</h1>\n<p class=\"run\">Seeds " << request.firstSeed << "&ndash;" << request.lastSeed
         << ", " << request.levels << " level endings per seed, human player at skill";
    for (std::size_t k = 0; k < skills.size(); ++k) page << (k ? ", " : " ") << SkillText(skills[k].skill);
    page << "; played in " << ChartNumber(RoundTo(seconds, 10)) << " s.</p>\n<div class=\"charts\">\n";
    page << SvgChart("win-rate", "Win rate per level", "%", 100, winRate, lastLevel);
    page << SvgChart("money", "Money per level", "", 0, money, lastLevel);
    page << SvgChart("level-time", "Time to win each level (won attempts only; mean, bar: spread)", " s", 0, time,
                     lastLevel);
    page << "</div>\n<table>\n<tr><th>skill</th><th>level</th><th>attempts</th><th>win rate</th>"
         << "<th>time won (s)</th><th>spread won (s)</th><th>time lost (s)</th><th>spread lost (s)</th>"
         << "<th>time, all attempts (s)</th><th>spread, all (s)</th>"
         << "<th>money</th><th>attackers met</th><th>knocked out</th><th>papers</th><th>hit rate</th></tr>\n";
    // A dash where no attempt of that kind was made.
    const auto timeCells = [](int count, double mean, double spread) {
        if (count == 0) return std::string("<td>&ndash;</td><td>&ndash;</td>");
        return "<td>" + ChartNumber(RoundTo(mean, 10)) + "</td><td>" + ChartNumber(RoundTo(spread, 10)) + "</td>";
    };
    for (const SkillFigures& s : skills)
        for (const LevelFigures& f : s.levels)
            page << "<tr><td>" << SkillText(s.skill) << "</td><td>" << f.level << "</td><td>" << f.attempts << "</td><td>"
                 << ChartNumber(RoundTo(100 * f.winRate, 10)) << "%</td>" << timeCells(f.wins, f.wonMeanSeconds, f.wonSpreadSeconds)
                 << timeCells(f.attempts - f.wins, f.lostMeanSeconds, f.lostSpreadSeconds)
                 << timeCells(f.attempts, f.meanSeconds, f.spreadSeconds) << "<td>" << ChartNumber(RoundTo(f.meanMoney, 10)) << "</td><td>"
                 << ChartNumber(RoundTo(f.meanAttackersMet, 10)) << "</td><td>" << ChartNumber(RoundTo(f.meanKnockedOut, 10))
                 << "</td><td>" << ChartNumber(RoundTo(f.meanPapers, 10)) << "</td><td>" << ChartNumber(RoundTo(100 * f.hitRate, 10))
                 << "%</td></tr>\n";
    page << "</table>\n</body>\n</html>\n";
    return page.str();
}

namespace {

// Every skill with every seed, each in a folder of its own under OUT/runs.
std::vector<BalanceRun> PlanRuns(const BalanceRequest& request) {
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

struct Played {
    std::size_t failed = 0;
    double seconds = 0;
};

// Plays the runs, `jobs` processes at once, with a progress line on stderr, and marks the
// ones that failed.
Played PlayRuns(std::vector<BalanceRun>& runs, int jobs, const std::string& self, const BalanceRequest& request) {
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    std::size_t next = 0, done = 0, failed = 0;
    int running = 0;
    const auto progress = [&] {
        std::fprintf(stderr, "\rbalance: %zu/%zu games played, %d playing, %zu failed, %.0f s ", done, runs.size(), running,
                     failed, elapsed());
        std::fflush(stderr);
    };
    while (done < runs.size()) {
        while (running < jobs && next < runs.size()) {
            BalanceRun& run = runs[next++];
            if (SpawnGame(self, request, run)) {
                ++running;
            } else {
                run.failed = true;
                ++failed;
                ++done;
            }
        }
        progress();
        if (running == 0) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        for (BalanceRun& run : runs)
            if (run.pid == pid) {
                run.pid = -1;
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
            const std::vector<LevelRecord> own = ReadLevelRecords(run.folder / "levels.jsonl");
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
