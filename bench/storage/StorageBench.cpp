// Cost of one save and one load on a file-backed store, as the game pays them on the main
// thread, beside bare SQLite doing the same on a file set up the same way (WAL,
// synchronous=NORMAL, the same table): the yardstick the store's figures are ratios to.
// Run with --benchmark_repetitions to get the median the targets are stated in.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Stores.h"

namespace {

constexpr int kKeys = 200;  // about the size of a real save store

class BenchStore {
public:
    BenchStore()
        : dir_(std::filesystem::temp_directory_path() / ("paperroute-bench-storage-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        store_ = Engine::KeyValueStore::Open(dir_ / "save.db");
        for (int i = 0; i < kKeys; ++i) keys_.push_back("level-" + std::to_string(i) + "-best");
        for (int i = 0; i < kKeys; ++i) store_->SaveInt(keys_[static_cast<std::size_t>(i)], i);
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    Engine::KeyValueStore& Store() { return *store_; }
    const std::string& KeyAt(std::size_t i) const { return keys_[i % keys_.size()]; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Engine::KeyValueStore> store_;
    std::vector<std::string> keys_;
};

void BM_SaveInt(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Store().IsPersistent()) state.SkipWithError("store fell back to memory");
    std::size_t i = 0;
    for (auto _ : state) {
        bench.Store().SaveInt(bench.KeyAt(i), static_cast<int>(i));
        ++i;
    }
}
BENCHMARK(BM_SaveInt);

// Saving the value a key already holds, as the game does when it saves every frame's
// state whether it changed or not.
void BM_SaveUnchangedInt(benchmark::State& state) {
    BenchStore bench;
    if (!bench.Store().IsPersistent()) state.SkipWithError("store fell back to memory");
    std::size_t i = 0;
    for (auto _ : state) {
        bench.Store().SaveInt(bench.KeyAt(i), static_cast<int>(i % kKeys));
        ++i;
    }
}
BENCHMARK(BM_SaveUnchangedInt);

// A frame's record as the game writes it: a level count in the save and the money in the
// preferences, handed to the background writer as one record. What the main thread pays;
// the writer's commits run beside it.
void BM_FrameRecordDeferred(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("paperroute-bench-stores-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        Engine::Stores stores(dir);
        stores.DeferWrites();
        int i = 0;
        for (auto _ : state) {
            stores.Save().SaveInt("PassedLevels", i);
            stores.Preferences().SaveInt("Money", i);
            stores.Commit();
            ++i;
        }
        stores.Flush(std::chrono::seconds(10));  // after the timed loop
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_FrameRecordDeferred);

// The same two values written at once, one transaction each, as the game did on the main
// thread before its writes were deferred.
void BM_FrameRecordDirect(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("paperroute-bench-direct-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        Engine::Stores stores(dir);
        int i = 0;
        for (auto _ : state) {
            stores.Save().SaveInt("PassedLevels", i);
            stores.Preferences().SaveInt("Money", i);
            ++i;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_FrameRecordDirect);

// The yardstick: a bare SQLite connection and one prepared upsert, nothing else.
class BareSqlite {
public:
    BareSqlite()
        : dir_(std::filesystem::temp_directory_path() / ("paperroute-bench-sqlite-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        sqlite3_open((dir_ / "bare.db").c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE SET "
                           "kind = excluded.kind, value = excluded.value",
                           -1, &upsert_, nullptr);
        for (int i = 0; i < kKeys; ++i) keys_.push_back("level-" + std::to_string(i) + "-best");
        for (int i = 0; i < kKeys; ++i) Save(static_cast<std::size_t>(i), i);
    }
    ~BareSqlite() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    BareSqlite(const BareSqlite&) = delete;
    BareSqlite& operator=(const BareSqlite&) = delete;
    bool Save(std::size_t i, int value) {
        const std::string& key = keys_[i % keys_.size()];
        sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert_, 2, 0);
        sqlite3_bind_int(upsert_, 3, value);
        const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return done;
    }

private:
    std::filesystem::path dir_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::vector<std::string> keys_;
};

// The same unchanged values, upserted as SQLite is usually asked to.
void BM_BareSqliteUpsert(benchmark::State& state) {
    BareSqlite bare;
    std::size_t i = 0;
    for (auto _ : state) {
        if (!bare.Save(i, static_cast<int>(i % kKeys))) state.SkipWithError("bare upsert failed");
        ++i;
    }
}
BENCHMARK(BM_BareSqliteUpsert);

void BM_LoadInt(benchmark::State& state) {
    BenchStore bench;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.Store().LoadInt(bench.KeyAt(i), -1));
        ++i;
    }
}
BENCHMARK(BM_LoadInt);

void BM_LoadIntMissing(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) benchmark::DoNotOptimize(bench.Store().LoadInt("never-saved", -1));
}
BENCHMARK(BM_LoadIntMissing);

}  // namespace
