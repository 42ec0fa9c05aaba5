#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/LevelStats.h"
#include "app/OptionTable.h"

namespace PaperRoute {

// What `paperroute balance` is asked for.
struct BalanceRequest {
    std::uint32_t firstSeed = 1, lastSeed = 20;
    long levels = 12;                // level endings each seed plays (a loss replays the level)
    std::vector<float> skills{0.5f};
    int jobs = 0;                    // processes at once; 0: one per core
    std::filesystem::path contentDir;  // empty: the installed content
    std::filesystem::path out;
};

// The options of `paperroute balance`, for its parser and the usage text.
const OptionTable<BalanceRequest>& BalanceOptions();
// Reads the arguments after "balance"; a non-empty error is one line saying what is wrong.
BalanceRequest ParseBalanceArgs(const std::vector<std::string>& args, std::string& error);

// The figures of one level at one skill, over every attempt of every seed.
struct LevelFigures {
    int level = 0;
    int attempts = 0;
    int wins = 0;
    double winRate = 0;
    // Over every attempt, won or lost (spread: the standard deviation). A lost attempt
    // ends wherever the rider was caught, so this mixes short losses with full runs;
    // how long a level takes to play through is the won figure below.
    double meanSeconds = 0, spreadSeconds = 0;
    // The same over the won attempts only, and over the lost ones only; 0 when there
    // were none (wins and attempts - wins say so).
    double wonMeanSeconds = 0, wonSpreadSeconds = 0;
    double lostMeanSeconds = 0, lostSpreadSeconds = 0;
    double meanMoney = 0;
    double meanAttackersMet = 0, meanKnockedOut = 0;
    double meanPapers = 0;
    double hitRate = 0;  // hits over papers, all attempts together
    int players = 0;     // runs that reached the level at least once (the funnel)
    // The lost attempts by how far along the street they ended, in tenths (0-10 %, ...);
    // losses of records without a position are left out.
    std::array<int, 10> lossesAlong{};
};

struct SkillFigures {
    float skill = 0.5f;
    int runs = 0, failedRuns = 0;
    std::vector<LevelFigures> levels;  // by level number, only levels attempted
};

SkillFigures Summarize(float skill, const std::vector<LevelRecord>& records, int runs, int failedRuns);

std::string BalanceJson(const BalanceRequest& request, const std::vector<SkillFigures>& skills, double seconds);
// A page that needs nothing else (app/BalancePage.cpp): the charts as inline SVG, one line
// per skill, and the table of every figure.
std::string BalanceHtml(const BalanceRequest& request, const std::vector<SkillFigures>& skills, double seconds);

// `paperroute balance ...`: plays every seed at every skill in child processes of
// `executable`, shows a progress line, writes OUT/balance.json and OUT/balance.html.
int RunBalanceCommand(const std::vector<std::string>& args, const char* executable);

}  // namespace PaperRoute
