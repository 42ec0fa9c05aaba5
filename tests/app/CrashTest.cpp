// Kills the game at random moments while the built-in player plays, and checks after every
// kill what a player would find on restart: the save store opens as it is (no file set
// aside), progress never went back, every win the analytics log tells of is in the save,
// and the log lost no earlier line (only a last line cut short by a kill may be torn; it
// stays as it was). Most kills are SIGKILL at a random moment; every fourth is SIGTERM,
// which must end the run with status 143 after saving; every fifth (of the rest) waits for
// a store write to begin and kills the game in it. The long form (100 kills or more) also
// cuts the log's last line short itself now and then, as a kill inside a write would.
// With --purchases it buys in the shop instead and is killed right after the buy (see
// PurchaseRounds).
//   crash_test --game PAPERROUTE --data-dir DIR [--kills N | --purchases N] [--seed N] [--longest SECONDS]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

struct Seen {
    int terms = 0;        // runs ended by SIGTERM
    int midWrite = 0;     // kills sent as a store file grew
    int tornByTest = 0;   // lines the test cut short
    int passedLevels = 0;
    int money = 0;
    std::vector<std::string> lines;  // the analytics log as last read
    std::set<std::size_t> torn;      // lines cut short by a kill, allowed not to parse
};

[[noreturn]] void Fail(int kill, const std::string& what) {
    std::fprintf(stderr, "crash test: after kill %d: %s\n", kill, what.c_str());
    std::exit(1);
}

// Starts the game; returns its process id.
pid_t Start(const std::string& game, const std::filesystem::path& data, unsigned seed) {
    const pid_t child = fork();
    if (child == 0) {
        const std::string seedText = std::to_string(seed), dataText = data.string();
        // Its own output goes nowhere: the checks below are what counts.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(game.c_str(), game.c_str(), "--headless", "--autoplay", "--seed", seedText.c_str(), "--data-dir",
              dataText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

int StoredInt(const std::filesystem::path& file, const char* key, int kill) {
    std::string problem;
    Engine::LogCapture log;
    auto store = Engine::KeyValueStore::ReadCopy(file, problem);
    if (!store) Fail(kill, "the store " + file.string() + " cannot be read: " + problem);
    return store->LoadInt(key, 0);
}

void Check(const std::filesystem::path& data, int kill, Seen& seen) {
    for (const auto& entry : std::filesystem::directory_iterator(data))
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
            Fail(kill, "a store was set aside as unreadable: " + entry.path().string());
    const int passed = StoredInt(data / "save.db", "PassedLevels", kill);
    const int money = StoredInt(data / "preferences.db", "Money", kill);
    if (passed < seen.passedLevels)
        Fail(kill, "PassedLevels went back from " + std::to_string(seen.passedLevels) + " to " + std::to_string(passed));
    if (money < seen.money) Fail(kill, "Money went back from " + std::to_string(seen.money) + " to " + std::to_string(money));
    seen.passedLevels = passed;
    seen.money = money;

    std::ifstream in(data / "analytics.jsonl", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    const bool lastIsTorn = !text.empty() && text.back() != '\n';
    // Every line seen before is still there, unchanged; a torn one only ever stays torn.
    for (std::size_t i = 0; i < seen.lines.size(); ++i) {
        if (i >= lines.size()) Fail(kill, "the analytics log lost its lines from line " + std::to_string(i + 1));
        const bool wasTornTail = i + 1 == seen.lines.size() && seen.torn.count(i);
        if (lines[i] != seen.lines[i] && !wasTornTail) Fail(kill, "analytics line " + std::to_string(i + 1) + " changed");
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (seen.torn.count(i)) continue;
        if (nlohmann::json::accept(lines[i])) continue;
        if (i + 1 == lines.size() && lastIsTorn) {
            seen.torn.insert(i);
            continue;
        }
        Fail(kill, "analytics line " + std::to_string(i + 1) + " does not parse: " + lines[i].substr(0, 80));
    }
    // Analytics tells of a win only once the save holds it. A level left on its win screen
    // (the game quit there) sends a second line, "progress" "leave", for the same win.
    int wins = 0;
    for (const std::string& line : lines)
        if (line.find("\"event\":\"level_finish\"") != std::string::npos && line.find("\"result\":\"win\"") != std::string::npos &&
            line.find("\"progress\":\"leave\"") == std::string::npos)
            ++wins;
    if (wins > passed)
        Fail(kill, "the analytics log tells of " + std::to_string(wins) + " wins, the save holds " + std::to_string(passed));
    seen.lines = std::move(lines);
}

std::uintmax_t SizeOr0(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

// Waits (up to `longest` seconds) until either store's log grows, so the kill that follows
// lands inside or right after a commit.
void WaitForAWrite(const std::filesystem::path& data, double longest) {
    const auto sizes = [&] { return SizeOr0(data / "save.db-wal") + SizeOr0(data / "preferences.db-wal"); };
    const std::uintmax_t before = sizes();
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(longest);
    while (sizes() == before && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// The shop's taps from the home screen: the shop, the papers, the next card (80$), buy.
constexpr const char* kPurchaseScript = "10 tap 270 185\n60 tap 435 808\n80 tap 470 325\n100 tap 270 192\n";
constexpr int kStartMoney = 500, kPrice = 80, kItemBit = 17;

pid_t StartGame(const std::string& game, const std::vector<std::string>& args) {
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv{const_cast<char*>(game.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(game.c_str(), argv.data());
        _exit(127);
    }
    return child;
}

struct ShopState {
    int owned = 0, spent = 0, money = 0, charged = 0;
};

// Null when a store cannot be read yet (the game has not created it).
std::optional<ShopState> ReadShop(const std::filesystem::path& data) {
    std::string problem;
    Engine::LogCapture log;
    auto save = Engine::KeyValueStore::ReadCopy(data / "save.db", problem);
    auto preferences = Engine::KeyValueStore::ReadCopy(data / "preferences.db", problem);
    if (!save || !preferences) return std::nullopt;
    return ShopState{save->LoadInt("ShopOwned", 0), save->LoadInt("ShopSpent", 0),
                     preferences->LoadInt("Money", -1), preferences->LoadInt("ShopCharged", 0)};
}

// Kills the game right after a purchase is recorded (odd rounds: as soon as the save shows
// the item) or at a random moment around it (even rounds), then checks what the next start
// finds: the item owned and paid for once, or not bought and nothing paid; never money
// below zero.
int PurchaseRounds(const std::string& game, const std::filesystem::path& data, int rounds, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> around(0.2, 4.0);
    const std::filesystem::path script = data.string() + "-purchase.txt";
    std::ofstream(script) << kPurchaseScript;
    int boughtAtKill = 0;
    for (int round = 1; round <= rounds; ++round) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Engine::KeyValueStore::Open(data / "preferences.db")->SaveInt("Money", kStartMoney);
        const pid_t child = StartGame(game, {"--headless", "--home", "--input", script.string(), "--data-dir", data.string(),
                                             "--frames", "100000"});
        if (round % 2 == 1) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            for (;;) {
                if (const auto state = ReadShop(data); state && state->owned != 0) break;
                if (std::chrono::steady_clock::now() > deadline) Fail(round, "the purchase was never recorded");
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double>(around(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const auto raw = ReadShop(data);
        if (!raw) Fail(round, "a store cannot be read after the kill");
        const bool owned = (raw->owned & (1 << kItemBit)) != 0;
        if (owned) ++boughtAtKill;
        if (raw->money < 0) Fail(round, "the money is below zero: " + std::to_string(raw->money));
        if (owned != (raw->spent == kPrice)) Fail(round, "the save's item and spending disagree");
        const bool charged = raw->money == kStartMoney - kPrice && raw->charged == kPrice;
        const bool owed = raw->money == kStartMoney && raw->charged == 0;
        if (owned ? !(charged || owed) : !(raw->money == kStartMoney && raw->charged == 0))
            Fail(round, "money " + std::to_string(raw->money) + " and charge " + std::to_string(raw->charged) +
                            " do not fit a purchase " + (owned ? "recorded" : "not recorded"));

        // The next start settles what the kill left owed.
        const pid_t next = StartGame(game, {"--headless", "--scene", "Shop", "--frames", "3", "--data-dir", data.string()});
        waitpid(next, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(round, "the next start failed");
        const auto settled = ReadShop(data);
        if (!settled) Fail(round, "a store cannot be read after the next start");
        const int expected = owned ? kStartMoney - kPrice : kStartMoney;
        if (settled->money != expected || settled->charged != settled->spent)
            Fail(round, "after the next start the money is " + std::to_string(settled->money) + ", not " +
                            std::to_string(expected));
    }
    std::printf("purchase crash test: %d kills, %d with the item recorded; each paid once and never below zero\n", rounds,
                boughtAtKill);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game;
    std::filesystem::path data;
    int kills = 20;
    unsigned seed = 1;
    double longest = 12;
    int purchases = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--game") game = value;
        else if (flag == "--data-dir") data = value;
        else if (flag == "--kills") kills = std::stoi(value);
        else if (flag == "--seed") seed = static_cast<unsigned>(std::stoul(value));
        else if (flag == "--longest") longest = std::stod(value);
        else if (flag == "--purchases") purchases = std::stoi(value);
    }
    if (!game.empty() && !data.empty() && purchases > 0) return PurchaseRounds(game, data, purchases, seed);
    if (game.empty() || data.empty() || kills < 1) {
        std::fputs("usage: crash_test --game PAPERROUTE --data-dir DIR [--kills N | --purchases N] [--seed N] [--longest SECONDS]\n", stderr);
        return 2;
    }
    std::filesystem::remove_all(data);
    std::mt19937 random(seed);
    // Most kills come within the first seconds (start-up, the first writes); every fifth
    // waits longer, so levels are won and the record grows between kills.
    std::uniform_real_distribution<double> soon(0.05, 2.5), later(2.5, longest);
    Seen seen;
    const auto began = std::chrono::steady_clock::now();
    for (int kill = 1; kill <= kills; ++kill) {
        const pid_t child = Start(game, data, seed + static_cast<unsigned>(kill));
        const bool term = kill % 4 == 0;
        const bool inAWrite = !term && kill % 5 == 3;
        if (inAWrite) {
            std::this_thread::sleep_for(std::chrono::duration<double>(soon(random)));
            WaitForAWrite(data, longest);
        } else {
            const double wait = kill % 5 == 0 ? later(random) : soon(random);
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) Fail(kill, "the game ended by itself before the kill");
        ::kill(child, term ? SIGTERM : SIGKILL);
        waitpid(child, &status, 0);
        if (term) {
            // Before its handlers are in place (the first milliseconds) the signal's default
            // ends it; after, the game saves and exits with 128 + 15.
            const bool handled = WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM;
            const bool early = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
            if (!handled && !early) Fail(kill, "SIGTERM ended the game with status " + std::to_string(status));
            ++seen.terms;
        }
        seen.midWrite += inAWrite;
        Check(data, kill, seen);
        if (kills >= 100 && kill % 50 == 25 && !seen.lines.empty()) {
            // A kill inside the log's write: the start of a line and no end.
            std::ofstream(data / "analytics.jsonl", std::ios::app | std::ios::binary) << "{\"event\":\"level_sta";
            ++seen.tornByTest;
            Check(data, kill, seen);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("crash test: %d kills in %.0f s (%d SIGTERM, %d in a store write); the store opened every time, "
                "progress never went back (PassedLevels %d, Money %d at the end), every logged win was saved, "
                "%zu analytics lines kept, %zu torn (%d of them cut by the test)\n",
                kills, seconds, seen.terms, seen.midWrite, seen.passedLevels, seen.money, seen.lines.size(), seen.torn.size(),
                seen.tornByTest);
    if (kills >= 100 && seen.torn.empty()) {
        std::fputs("crash test: no torn line was seen and handled\n", stderr);
        return 1;
    }
    return 0;
}
