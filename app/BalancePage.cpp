#include "app/BalancePage.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/BalanceCommand.h"
#include "app/OptionTable.h"

namespace PaperRoute {

std::pair<double, double> WilsonInterval(int wins, int attempts) {
    if (attempts <= 0) return {0, 1};
    constexpr double z = 1.959964;  // 95 %
    const double n = attempts, p = static_cast<double>(wins) / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z / (1 + z * z / n) * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

namespace {

constexpr const char* kLineColours[] = {"#d1495b", "#00798c", "#edae49", "#30638e", "#66a182", "#8d6a9f"};

std::string SkillText(float skill) { return NumberText(skill); }

double RoundTo(double value, double unitsPerOne) { return std::round(value * unitsPerOne) / unitsPerOne; }

// Pieces written one after another: the same text made with `+` on temporaries draws false
// string-overflow warnings from GCC 12's optimiser.
template <class... Pieces>
std::string Join(const Pieces&... pieces) {
    std::ostringstream out;
    (out << ... << pieces);
    return out.str();
}

std::string ChartNumber(double value) {
    std::ostringstream out;
    out.precision(4);
    out << value;
    return out.str();
}

struct ChartPoint {
    int level = 0;
    double value = 0;
    std::optional<std::pair<double, double>> bar;  // an interval or a spread, low to high
    int attempts = 0;                              // what the point stands on
    std::string note;                              // the point's tooltip after "level N: VALUE"
};

struct ChartSeries {
    std::string label;
    std::string colour;
    std::vector<ChartPoint> points;
};

// The drawing is 1000 units wide and scales to the page's width (CSS), so a chart fills
// any window; text keeps its size relative to the chart.
constexpr double kChartWidth = 1000, kChartHeight = 340, kLeft = 64, kRight = 20, kTop = 60, kBottom = 44;

double RoundTop(double top) {
    if (top <= 0) return 1;
    // 1, 2 or 5 times a power of ten.
    const double power = std::pow(10.0, std::floor(std::log10(top)));
    for (const double step : {1.0, 2.0, 5.0, 10.0})
        if (top <= step * power) return step * power;
    return top;
}

std::string SvgOpen(const std::string& id, const std::string& title, double height) {
    std::ostringstream svg;
    svg << "<svg id=\"" << id << "\" class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << kChartWidth << " "
        << height << "\" preserveAspectRatio=\"xMidYMid meet\">\n<title>" << title << "</title>\n<text x=\"" << kLeft
        << "\" y=\"22\" class=\"title\">" << title << "</text>\n";
    return svg.str();
}

std::string SvgChart(const std::string& id, const std::string& title, const std::string& unit, double fixedTop,
                     const std::vector<ChartSeries>& series, int lastLevel) {
    double top = fixedTop;
    if (top <= 0) {
        // From the points, with room for their bars; a bar that reaches far beyond them (the
        // interval of a level won once) is cut at the top rather than flattening the rest.
        double highest = 0, barHighest = 0;
        for (const ChartSeries& s : series)
            for (const ChartPoint& p : s.points) {
                highest = std::max(highest, p.value);
                if (p.bar) barHighest = std::max(barHighest, p.bar->second);
            }
        top = RoundTop(std::min(std::max(highest, barHighest), 2 * highest));
    }
    const auto clip = [&](double value) { return std::min(value, top); };
    const int levels = std::max(lastLevel, 1);
    auto x = [&](double level) {
        return kLeft + (levels == 1 ? 0.5 : (level - 1) / (levels - 1)) * (kChartWidth - kLeft - kRight);
    };
    auto y = [&](double value) { return kChartHeight - kBottom - value / top * (kChartHeight - kTop - kBottom); };
    std::ostringstream svg;
    svg << SvgOpen(id, title, kChartHeight);
    for (int tick = 0; tick <= 4; ++tick) {
        const double value = top * tick / 4;
        svg << "<line x1=\"" << kLeft << "\" x2=\"" << kChartWidth - kRight << "\" y1=\"" << y(value) << "\" y2=\"" << y(value)
            << "\" class=\"grid\"/><text x=\"" << kLeft - 6 << "\" y=\"" << y(value) + 4
            << "\" class=\"tick\" text-anchor=\"end\">" << ChartNumber(value) << unit << "</text>\n";
    }
    for (int level = 1; level <= levels; ++level)
        svg << "<text x=\"" << x(level) << "\" y=\"" << kChartHeight - kBottom + 18 << "\" class=\"tick\" text-anchor=\"middle\">"
            << level << "</text>";
    svg << "\n<text x=\"" << (kLeft + kChartWidth - kRight) / 2 << "\" y=\"" << kChartHeight - 6
        << "\" class=\"axis\" text-anchor=\"middle\">level</text>\n";
    for (std::size_t k = 0; k < series.size(); ++k) {
        const ChartSeries& s = series[k];
        // Side by side, so the bars of several skills at one level stay apart.
        const double shift = 6.0 * (static_cast<double>(k) - (static_cast<double>(series.size()) - 1) / 2.0);
        svg << "<g class=\"series\" stroke=\"" << s.colour << "\" fill=\"" << s.colour << "\">";
        svg << "<polyline fill=\"none\" stroke-width=\"2\" points=\"";
        for (const ChartPoint& p : s.points) svg << x(p.level) + shift << "," << y(p.value) << " ";
        svg << "\"/>";
        for (const ChartPoint& p : s.points) {
            const bool few = p.attempts < kFewAttempts;
            const double cx = x(p.level) + shift;
            svg << "<g class=\"point" << (few ? " few" : "") << "\">";
            if (p.bar)
                svg << "<line x1=\"" << cx << "\" x2=\"" << cx << "\" y1=\"" << y(clip(p.bar->first)) << "\" y2=\"" << y(clip(p.bar->second))
                    << "\" class=\"bar\"/>";
            svg << "<circle cx=\"" << cx << "\" cy=\"" << y(p.value) << "\" r=\"4.5\"><title>level " << p.level << ": "
                << ChartNumber(RoundTo(p.value, 10)) << unit << " " << p.note << "</title></circle>";
            // Stacked by series, so the counts of lines that meet stay readable.
            svg << "<text x=\"" << cx << "\" y=\"" << y(p.value) - 9 - 12.0 * static_cast<double>(k)
                << "\" class=\"count\" text-anchor=\"middle\">n="
                << p.attempts << "</text></g>";
        }
        svg << "</g>\n";
        const double lx = kChartWidth - kRight - 110 - 110.0 * static_cast<double>(series.size() - 1 - k), ly = 22;
        svg << "<rect x=\"" << lx << "\" y=\"" << ly - 9 << "\" width=\"14\" height=\"5\" fill=\"" << s.colour
            << "\"/><text x=\"" << lx + 20 << "\" y=\"" << ly - 3 << "\" class=\"legend\">" << s.label << "</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

// Per level, a row of ten cells along the street (start to finish line); a cell's shade is
// its share of the level's losses, its number the losses there.
std::string LossGrid(const SkillFigures& skill, int lastLevel) {
    constexpr double kRow = 24, kGridTop = 52, kLabel = 64;
    const double cell = (kChartWidth - kLabel - kRight) / 10;
    const double height = kGridTop + kRow * lastLevel + 36;
    std::ostringstream svg;
    svg << SvgOpen("losses-" + SkillText(skill.skill),
                   "Where the losses happen along each level (skill " + SkillText(skill.skill) + ")", height);
    for (int bin = 0; bin < 10; ++bin)
        svg << "<text x=\"" << kLabel + cell * (bin + 0.5) << "\" y=\"" << kGridTop - 8 << "\" class=\"tick\" text-anchor=\"middle\">"
            << bin * 10 << "&ndash;" << bin * 10 + 10 << " %</text>";
    svg << "\n";
    for (int level = 1; level <= lastLevel; ++level) {
        const double top = kGridTop + kRow * (level - 1);
        svg << "<text x=\"" << kLabel - 8 << "\" y=\"" << top + kRow * 0.68 << "\" class=\"tick\" text-anchor=\"end\">level "
            << level << "</text>";
        const auto it = std::find_if(skill.levels.begin(), skill.levels.end(), [&](const LevelFigures& f) { return f.level == level; });
        int losses = 0;
        if (it != skill.levels.end())
            for (const int n : it->lossesAlong) losses += n;
        for (int bin = 0; bin < 10; ++bin) {
            const int n = it == skill.levels.end() ? 0 : it->lossesAlong[static_cast<std::size_t>(bin)];
            const double share = losses > 0 ? static_cast<double>(n) / losses : 0;
            svg << "<rect x=\"" << kLabel + cell * bin + 1 << "\" y=\"" << top + 1 << "\" width=\"" << cell - 2 << "\" height=\""
                << kRow - 2 << "\" class=\"cell\" fill-opacity=\"" << (n > 0 ? 0.12 + 0.88 * share : 0.04) << "\"><title>level "
                << level << ", " << bin * 10 << "-" << bin * 10 + 10 << " % along: " << n << " of " << losses
                << " losses</title></rect>";
            if (n > 0)
                svg << "<text x=\"" << kLabel + cell * (bin + 0.5) << "\" y=\"" << top + kRow * 0.68 << "\" class=\"cellnum"
                    << (share > 0.5 ? " dark" : "") << "\" text-anchor=\"middle\">" << n << "</text>";
        }
        svg << "\n";
    }
    svg << "<text x=\"" << (kLabel + kChartWidth - kRight) / 2 << "\" y=\"" << height - 8
        << "\" class=\"axis\" text-anchor=\"middle\">how far along the street the rider was caught (start to finish line)</text>\n";
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace

std::string BalanceHtml(const BalanceRequest& request, const std::vector<SkillFigures>& skills, double seconds) {
    int lastLevel = 1;
    for (const SkillFigures& s : skills)
        for (const LevelFigures& f : s.levels) lastLevel = std::max(lastLevel, f.level);
    std::vector<ChartSeries> funnel, winRate, attemptsPerWin, money, time;
    for (std::size_t k = 0; k < skills.size(); ++k) {
        const SkillFigures& s = skills[k];
        const std::string label = "skill " + SkillText(s.skill);
        const std::string colour = kLineColours[k % std::size(kLineColours)];
        ChartSeries reach{label, colour, {}}, w{label, colour, {}}, apw{label, colour, {}}, m{label, colour, {}},
            t{label, colour, {}};
        const int players = s.runs - s.failedRuns;
        for (const LevelFigures& f : s.levels) {
            const auto [low, high] = WilsonInterval(f.wins, f.attempts);
            const std::string counts = Join("(", f.wins, " wins in ", f.attempts, " attempts)");
            if (players > 0)
                reach.points.push_back({f.level, 100.0 * f.players / players, std::nullopt, f.players,
                                        Join("(", f.players, " of ", players, " players)")});
            w.points.push_back({f.level, 100 * f.winRate, std::pair{100 * low, 100 * high}, f.attempts,
                                Join(counts, ", 95 % interval ", ChartNumber(RoundTo(100 * low, 1)), "-",
                                     ChartNumber(RoundTo(100 * high, 1)), " %")});
            // A level never won has no attempts per win, and no time to play it through: no
            // point, not a 0.
            if (f.wins > 0) {
                apw.points.push_back({f.level, static_cast<double>(f.attempts) / f.wins,
                                      low > 0 ? std::optional(std::pair{1 / high, 1 / low}) : std::nullopt,
                                      f.attempts, counts});
                t.points.push_back({f.level, f.wonMeanSeconds,
                                    std::pair{std::max(0.0, f.wonMeanSeconds - f.wonSpreadSeconds), f.wonMeanSeconds + f.wonSpreadSeconds},
                                    f.wins, Join("(mean of ", f.wins, " wins; bar: spread)")});
            }
            m.points.push_back({f.level, f.meanMoney, std::nullopt, f.attempts, Join("(mean of ", f.attempts, " attempts)")});
        }
        funnel.push_back(std::move(reach));
        winRate.push_back(std::move(w));
        attemptsPerWin.push_back(std::move(apw));
        money.push_back(std::move(m));
        time.push_back(std::move(t));
    }
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Paper Route balance</title>\n"
         << "<style>\nbody{font:14px/1.4 sans-serif;margin:24px;color:#222;background:#fafafa}\n"
         << "h1{font-size:20px;margin:0 0 4px}p.run,p.key{color:#555;margin:0 0 12px}\n"
         << ".charts{display:flex;flex-direction:column;gap:16px}\n"
         << ".chart{display:block;width:100%;height:auto;background:#fff;border:1px solid #ddd}\n"
         << ".chart .title{font-weight:bold;font-size:16px}\n"
         << ".chart .grid{stroke:#e4e4e4}.chart .tick,.chart .legend,.chart .axis{font-size:13px;fill:#444;stroke:none}\n"
         << ".chart .bar{stroke-width:2;opacity:.5}.chart .count{font-size:11px;stroke:none}\n"
         << ".chart .point.few{opacity:.3}\n"
         << ".chart .cell{fill:#d1495b}.chart .cellnum{font-size:12px;fill:#222}.chart .cellnum.dark{fill:#fff}\n"
         << "table{border-collapse:collapse;margin-top:20px;background:#fff;width:100%}\n"
         << "td,th{border:1px solid #ddd;padding:3px 8px;text-align:right}th{background:#f0f0f0}\n"
         << "tr.few td{color:#999}\n</style>\n</head>\n<body>\n";
    page << "<h1>Paper Route balance</h1>\n<p class=\"run\">Seeds " << request.firstSeed << "&ndash;" << request.lastSeed << ", "
         << request.levels << " level endings per seed, human player at skill";
    for (std::size_t k = 0; k < skills.size(); ++k) page << (k ? ", " : " ") << SkillText(skills[k].skill);
    page << "; played in " << ChartNumber(RoundTo(seconds, 10)) << " s.</p>\n";
    page << "<p class=\"key\">Each point says how many attempts (or players) it stands on (n); points on fewer than "
         << kFewAttempts << " are drawn faded. Win-rate bars are 95 % Wilson intervals.</p>\n<div class=\"charts\">\n";
    page << SvgChart("funnel", "Players who reach each level (share of all runs)", "%", 100, funnel, lastLevel);
    page << SvgChart("win-rate", "Win rate per level (bar: 95 % interval)", "%", 100, winRate, lastLevel);
    page << SvgChart("attempts-per-win", "Attempts per win (bar: from the win-rate interval)", "", 0, attemptsPerWin, lastLevel);
    for (const SkillFigures& s : skills) page << LossGrid(s, lastLevel);
    page << SvgChart("money", "Money per level", "", 0, money, lastLevel);
    page << SvgChart("level-time", "Time to win each level (won attempts only; mean, bar: spread)", " s", 0, time, lastLevel);
    page << "</div>\n<table>\n<tr><th>skill</th><th>level</th><th>players</th><th>attempts</th><th>win rate</th>"
         << "<th>95 % interval</th><th>attempts per win</th>"
         << "<th>time won (s)</th><th>spread won (s)</th><th>time lost (s)</th><th>spread lost (s)</th>"
         << "<th>time, all attempts (s)</th><th>spread, all (s)</th>"
         << "<th>money</th><th>attackers met</th><th>knocked out</th><th>papers</th><th>hit rate</th></tr>\n";
    // A dash where no attempt of that kind was made.
    const auto timeCells = [](int count, double mean, double spread) {
        if (count == 0) return std::string("<td>&ndash;</td><td>&ndash;</td>");
        return "<td>" + ChartNumber(RoundTo(mean, 10)) + "</td><td>" + ChartNumber(RoundTo(spread, 10)) + "</td>";
    };
    for (const SkillFigures& s : skills)
        for (const LevelFigures& f : s.levels) {
            const auto [low, high] = WilsonInterval(f.wins, f.attempts);
            page << "<tr" << (f.attempts < kFewAttempts ? " class=\"few\"" : "") << "><td>" << SkillText(s.skill) << "</td><td>"
                 << f.level << "</td><td>" << f.players << "</td><td>" << f.attempts << "</td><td>"
                 << ChartNumber(RoundTo(100 * f.winRate, 10)) << "%</td><td>" << ChartNumber(RoundTo(100 * low, 1)) << "&ndash;"
                 << ChartNumber(RoundTo(100 * high, 1)) << "%</td><td>"
                 << (f.wins > 0 ? ChartNumber(RoundTo(static_cast<double>(f.attempts) / f.wins, 100)) : std::string("&ndash;"))
                 << "</td>" << timeCells(f.wins, f.wonMeanSeconds, f.wonSpreadSeconds)
                 << timeCells(f.attempts - f.wins, f.lostMeanSeconds, f.lostSpreadSeconds)
                 << timeCells(f.attempts, f.meanSeconds, f.spreadSeconds) << "<td>" << ChartNumber(RoundTo(f.meanMoney, 10))
                 << "</td><td>" << ChartNumber(RoundTo(f.meanAttackersMet, 10)) << "</td><td>"
                 << ChartNumber(RoundTo(f.meanKnockedOut, 10)) << "</td><td>" << ChartNumber(RoundTo(f.meanPapers, 10))
                 << "</td><td>" << ChartNumber(RoundTo(100 * f.hitRate, 10)) << "%</td></tr>\n";
        }
    page << "</table>\n</body>\n</html>\n";
    return page.str();
}

}  // namespace PaperRoute
