#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/BalanceCommand.h"
#include "app/BalancePage.h"

using ::testing::HasSubstr;

namespace {

// Fixes the fields the tests do not vary: two attackers met, and both knocked out on a win but one
// on a loss.
PaperRoute::LevelRecord Attempt(int level, bool won, float seconds, int money, int papers, int hits) {
    PaperRoute::LevelRecord r;
    r.level = level;
    r.scene = "Level_" + std::to_string(level);
    r.ended = true;
    r.won = won;
    r.seconds = seconds;
    r.money = money;
    r.attackersMet = 2;
    r.knockedOut = won ? 2 : 1;
    r.papers = papers;
    r.hits = hits;
    return r;
}

// Moves on by one character after a match, so overlapping matches count too.
int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Balance, ALevelRecordReadsBack) {
    const auto record = Attempt(3, true, 41.5f, 120, 30, 12);
    PaperRoute::LevelRecord back;
    ASSERT_TRUE(PaperRoute::LevelRecord::Parse(record.Json(), back));
    // Comparing the JSON text of both covers the fields Json writes without naming them one by
    // one.
    EXPECT_EQ(back.Json(), record.Json());
    // Valid JSON that lacks the other fields is refused, as is text that is not JSON.
    EXPECT_FALSE(PaperRoute::LevelRecord::Parse("{\"level\": 1}", back));
    EXPECT_FALSE(PaperRoute::LevelRecord::Parse("not json", back));
}

TEST(Balance, FiguresPerLevelOverEveryAttempt) {
    // Level 1 won twice (30 s and 50 s); level 2 lost once and won once.
    const auto figures = PaperRoute::Summarize(
        0.5f, {Attempt(1, true, 30, 100, 10, 5), Attempt(2, false, 20, 10, 8, 2), Attempt(1, true, 50, 140, 10, 7),
               Attempt(2, true, 40, 150, 12, 30)},
        2, 0);
    ASSERT_EQ(figures.levels.size(), 2u);
    const auto& one = figures.levels[0];
    EXPECT_EQ(one.level, 1);
    EXPECT_EQ(one.attempts, 2);
    EXPECT_DOUBLE_EQ(one.winRate, 1.0);
    EXPECT_DOUBLE_EQ(one.meanSeconds, 40);
    // Both times lie 10 from the mean of 40, so the spread is 10; a deviation dividing by n - 1
    // would give about 14.1.
    EXPECT_DOUBLE_EQ(one.spreadSeconds, 10);
    EXPECT_DOUBLE_EQ(one.meanMoney, 120);
    EXPECT_DOUBLE_EQ(one.hitRate, 0.6);
    EXPECT_DOUBLE_EQ(one.wonMeanSeconds, 40);
    EXPECT_DOUBLE_EQ(one.wonSpreadSeconds, 10);
    EXPECT_DOUBLE_EQ(one.lostMeanSeconds, 0) << "never lost";
    const auto& two = figures.levels[1];
    EXPECT_DOUBLE_EQ(two.winRate, 0.5);
    // A loss cut short at 20 s does not make the 40 s run through look like 30 s.
    EXPECT_DOUBLE_EQ(two.meanSeconds, 30);
    EXPECT_DOUBLE_EQ(two.wonMeanSeconds, 40);
    EXPECT_DOUBLE_EQ(two.wonSpreadSeconds, 0);
    EXPECT_DOUBLE_EQ(two.lostMeanSeconds, 20);
    // One knocked out in the loss and two in the win.
    EXPECT_DOUBLE_EQ(two.meanKnockedOut, 1.5);
    // A blast can knock out more than the papers thrown; the rate stops at all of them.
    EXPECT_DOUBLE_EQ(two.hitRate, 1.0);
}

TEST(Balance, TheJsonHoldsEveryFigureOfEveryLevel) {
    PaperRoute::BalanceRequest request;
    request.firstSeed = 1;
    request.lastSeed = 2;
    request.levels = 2;
    const auto figures = PaperRoute::Summarize(0.5f, {Attempt(1, true, 30, 100, 10, 5), Attempt(2, false, 20, 10, 8, 2)}, 2, 0);
    const auto j = nlohmann::json::parse(PaperRoute::BalanceJson(request, {figures}, 12.34));
    EXPECT_EQ(j["seeds"], nlohmann::json::array({1, 2}));
    // 12.34 is rounded to one decimal.
    EXPECT_EQ(j["seconds"], 12.3);
    ASSERT_EQ(j["skills"].size(), 1u);
    const auto& level = j["skills"][0]["levels"][1];
    EXPECT_EQ(level["level"], 2);
    EXPECT_EQ(level["attempts"], 1);
    EXPECT_EQ(level["winRate"], 0);
    EXPECT_EQ(level["seconds"]["mean"], 20);
    EXPECT_EQ(level["seconds"]["spread"], 0);
    // Summarize reports 0 for the mean of no attempts; the JSON writes null instead, so it can't
    // be taken for a time of 0 s.
    EXPECT_TRUE(level["wonSeconds"].is_null()) << "never won: no time to play it through";
    EXPECT_EQ(level["lostSeconds"]["mean"], 20);
    const auto& first = j["skills"][0]["levels"][0];
    EXPECT_EQ(first["wonSeconds"]["mean"], 30);
    EXPECT_TRUE(first["lostSeconds"].is_null());
    EXPECT_EQ(level["money"], 10);
    EXPECT_EQ(level["attackersMet"], 2);
    EXPECT_EQ(level["knockedOut"], 1);
    EXPECT_EQ(level["papers"], 8);
    EXPECT_EQ(level["hitRate"], 0.25);
}

TEST(Balance, ThePageHasOneChartPerFigureAndOneLinePerSkill) {
    PaperRoute::BalanceRequest request;
    request.skills = {0.2f, 0.8f};
    const std::vector<PaperRoute::SkillFigures> figures = {
        PaperRoute::Summarize(0.2f, {Attempt(1, false, 20, 10, 8, 2), Attempt(2, false, 25, 5, 8, 1)}, 1, 0),
        PaperRoute::Summarize(0.8f, {Attempt(1, true, 30, 100, 10, 5), Attempt(2, true, 35, 120, 9, 6)}, 1, 0)};
    const std::string page = PaperRoute::BalanceHtml(request, figures, 3);
    // Five line charts and, per skill, the grid of where the losses happen.
    EXPECT_EQ(Occurrences(page, "<svg "), 5 + 2);
    for (const char* chart : {"id=\"funnel\"", "id=\"win-rate\"", "id=\"attempts-per-win\"", "id=\"money\"",
                              "id=\"level-time\"", "id=\"losses-0.2\"", "id=\"losses-0.8\""})
        EXPECT_THAT(page, HasSubstr(chart));
    EXPECT_EQ(Occurrences(page, "<polyline"), 5 * 2);
    // Charts scale to the page's width instead of a fixed size.
    EXPECT_EQ(Occurrences(page, "width=\"600\""), 0);
    EXPECT_THAT(page, HasSubstr(".chart{display:block;width:100%"));
    EXPECT_THAT(page, HasSubstr("skill 0.2"));
    EXPECT_THAT(page, HasSubstr("won attempts only"));
    // Skill 0.2 won nothing: its line on the time chart has no points, not zeros.
    const std::string timeChart = page.substr(page.find("id=\"level-time\""));
    EXPECT_EQ(Occurrences(timeChart.substr(0, timeChart.find("</svg>")), "<circle"), 2);
    EXPECT_THAT(page, HasSubstr("skill 0.8"));
    // Self-contained: nothing fetched from elsewhere.
    EXPECT_EQ(Occurrences(page, "src="), 0);
    EXPECT_EQ(Occurrences(page, "href="), 0);
}

TEST(Balance, WilsonIntervalsStayInsideAndWidenForFewAttempts) {
    struct Case {
        int wins, attempts;
        double low, high;
    };
    // Reference values of the 95 % Wilson score interval.
    for (const Case& c : {Case{1, 1, 0.2065, 1.0}, Case{24, 24, 0.8620, 1.0}, Case{0, 10, 0.0, 0.2775},
                          Case{5, 10, 0.2366, 0.7634}, Case{0, 0, 0.0, 1.0}}) {
        const auto [low, high] = PaperRoute::WilsonInterval(c.wins, c.attempts);
        EXPECT_NEAR(low, c.low, 1e-3) << c.wins << "/" << c.attempts;
        EXPECT_NEAR(high, c.high, 1e-3) << c.wins << "/" << c.attempts;
    }
}

TEST(Balance, TheFunnelCountsPlayersAndTheLossesAreBinnedAlongTheStreet) {
    // Three runs: all reach level 1, two reach level 2 (one of them after losing level 1).
    auto tagged = [](PaperRoute::LevelRecord r, int run, float progress) {
        r.run = run;
        r.progress = progress;
        return r;
    };
    const auto figures = PaperRoute::Summarize(
        0.5f,
        {tagged(Attempt(1, true, 30, 100, 10, 5), 0, 1), tagged(Attempt(1, false, 10, 0, 3, 0), 1, 0.05f),
         tagged(Attempt(1, true, 30, 100, 10, 5), 1, 1), tagged(Attempt(1, false, 12, 0, 3, 0), 2, 0.95f),
         tagged(Attempt(2, false, 22, 0, 3, 0), 0, 0.42f), tagged(Attempt(2, true, 40, 90, 9, 4), 1, 1)},
        3, 0);
    ASSERT_EQ(figures.levels.size(), 2u);
    EXPECT_EQ(figures.levels[0].players, 3);
    EXPECT_EQ(figures.levels[1].players, 2);
    const std::array<int, 10> one{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, two{0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(figures.levels[0].lossesAlong, one);
    EXPECT_EQ(figures.levels[1].lossesAlong, two);
    // On the page every point says what it stands on, and fewer than ten attempts fade it.
    const std::string page = PaperRoute::BalanceHtml({}, {figures}, 1);
    EXPECT_THAT(page, HasSubstr("n=4"));
    EXPECT_THAT(page, HasSubstr("class=\"point few\""));
    EXPECT_THAT(page, HasSubstr("(2 of 3 players)"));
}

struct BadBalance {
    // The first argument is the command's own name.
    std::vector<std::string> args;
    std::string error;
};

class BadBalanceArgs : public ::testing::TestWithParam<BadBalance> {};

TEST_P(BadBalanceArgs, SayWhatIsWrong) {
    std::string error;
    PaperRoute::ParseBalanceArgs(GetParam().args, error);
    EXPECT_EQ(error, GetParam().error);
}

// 257 jobs and 0 levels sit one past a limit; a missing value and an empty one give the same
// message.
INSTANTIATE_TEST_SUITE_P(
    Balance, BadBalanceArgs,
    ::testing::Values(BadBalance{{"balance"}, "balance needs --out DIR"},
                      BadBalance{{"balance", "--out", "b", "--seeds", "5-2"},
                                 "--seeds needs A-B with A <= B (at most 10000 seeds), or one seed, got '5-2'"},
                      BadBalance{{"balance", "--out", "b", "--skill", "0.5,2"},
                                 "--skill needs numbers from 0 to 1 separated by commas, got '0.5,2'"},
                      BadBalance{{"balance", "--out", "b", "--levels", "0"}, "--levels needs a whole number from 1 to 1000, got '0'"},
                      BadBalance{{"balance", "--out"}, "--out needs a value"},
                      BadBalance{{"balance", "--out", ""}, "--out needs a value"},
                      BadBalance{{"balance", "--out", "b", "--jobs", "257"}, "--jobs needs a whole number from 1 to 256, got '257'"},
                      BadBalance{{"balance", "--out", "b", "--fast"},
                                 "balance takes --seeds, --levels, --skill, --jobs, --content and --out, not '--fast'"}));

TEST(Balance, ReadsARequest) {
    std::string error;
    const auto r = PaperRoute::ParseBalanceArgs({"balance", "--seeds", "3-9", "--levels", "4", "--skill", "0.25,0.75",
                                                 "--jobs", "2", "--out", "b"},
                                                error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(r.firstSeed, 3u);
    EXPECT_EQ(r.lastSeed, 9u);
    EXPECT_EQ(r.levels, 4);
    // 0.25 and 0.75 have exact binary forms, so the parsed floats can be compared with ==.
    EXPECT_EQ(r.skills, (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(r.jobs, 2);
    EXPECT_EQ(r.out, "b");
}

}  // namespace
