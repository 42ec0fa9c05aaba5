// Cost of one save and one load on a file-backed store, as the game pays them on the main
// thread. Run with --benchmark_repetitions to get the median the targets are stated in.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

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
