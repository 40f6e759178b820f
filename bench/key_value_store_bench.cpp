#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"

namespace {

// The kind of keys the menus read each frame.
constexpr std::array<std::string_view, 20> kKeys = {
    "coins",        "level",        "best_time",     "car",         "car_colour", "siren_volume", "music_volume",
    "sound_volume", "controls",     "tutorial_done", "player_name", "rank",       "missions_won", "arrests",
    "chases",       "last_mission", "daily_reward",  "ads_removed", "language",   "camera_mode",
};

// A store in a folder of its own, filled with the keys above, removed afterwards.
class BenchStore {
 public:
  BenchStore()
      : folder_(std::filesystem::temp_directory_path() / ("patrol-store-bench-" + std::to_string(::getpid()))),
        store_(folder_ / "save.db") {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      if (i % 2 == 0) {
        store_.SetInt(kKeys[i], static_cast<int>(i) * 100);
      } else {
        store_.SetString(kKeys[i], "value of " + std::string(kKeys[i]));
      }
    }
  }
  ~BenchStore() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  patrol::KeyValueStore& store() { return store_; }

 private:
  std::filesystem::path folder_;
  patrol::KeyValueStore store_;
};

void BM_KeyValueStoreGetInt(benchmark::State& state) {
  BenchStore bench;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.store().GetInt(kKeys[i], -1));
    i = (i + 2) % kKeys.size();
  }
}
BENCHMARK(BM_KeyValueStoreGetInt);

void BM_KeyValueStoreGetString(benchmark::State& state) {
  BenchStore bench;
  std::size_t i = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.store().GetString(kKeys[i]));
    i = (i + 2) % kKeys.size();
  }
}
BENCHMARK(BM_KeyValueStoreGetString);

// Writes go to disk at once, so this is the cost of one commit to the write-ahead log.
void BM_KeyValueStoreSetInt(benchmark::State& state) {
  BenchStore bench;
  int value = 0;
  for (auto _ : state) bench.store().SetInt("coins", ++value);
}
BENCHMARK(BM_KeyValueStoreSetInt);

// A write made durable: the commit that syncs the write-ahead log to the disk, as the game does after a reward.
void BM_KeyValueStoreSave(benchmark::State& state) {
  BenchStore bench;
  int value = 0;
  for (auto _ : state) {
    bench.store().SetInt("coins", ++value);
    bench.store().Save();
  }
}
BENCHMARK(BM_KeyValueStoreSave)->Unit(benchmark::kMicrosecond);

}  // namespace
