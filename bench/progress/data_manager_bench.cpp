// Save and Load of a full player record: every list filled to a late-game size. Target: under
// 0.2 ms each for the record's own work (text, parse, store in memory). The SQLite variants add
// the durable flush (a synchronous transaction) that a pause pays once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/log.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"

namespace gridlot {
namespace {

// Sizes both challenge lists and is also the authored count that Environment hands to DataManager,
// so the record and the reported content stay the same length.
constexpr int kChallenges = 300;
constexpr int kMissions = 40;
constexpr int kAdUnits = 12;

DataManager FullRecord() {
  DataManager record;
  record.CurrentLevelId = 1250;
  record.ActualLevelId = 1187;
  for (int index = 0; index < kChallenges; ++index) {
    // Index 0 stores 0, while index 20 stores 10 + 3 = 13. In the easy list below, index 7 stores
    // 5 + 7 = 12 with a false flag.
    record.challengeDatas.push_back({index % 3 == 0 ? 0 : 10 + index % 17, true});
    record.challengeEasyDatas.push_back({index % 5 == 0 ? 0 : 5 + index % 11, index % 7 != 0});
  }
  MissionData missions;
  // The list is optional, so it has to be created before the loop pushes through it.
  missions.missions.emplace();
  for (int index = 0; index < kMissions; ++index) {
    MissionDataItem item(100 + index);
    item.currentValue = index * 3;
    item.isReceived = index % 2 == 0;
    missions.missions->push_back(item);
  }
  record.missionData = missions;
  record.energyData.energy = 3;
  record.energyData.timeToRegainEnergy = DateTime::FromParts(2024, 6, 1, 12, 30, 15);
  record.lastReceivePremiumRewardDate = DateTime(DateTime::FromParts(2024, 6, 1).Ticks(), DateTimeKind::Local).ToBinary();
  record.coin = 123456;
  record.lastTimeWatchAdGetGold = DateTime::FromParts(2024, 5, 31, 22, 1, 2);
  record.cachedImpressionValue2 = 0.0123456789012345;
  record.cachedImpressionCounts.emplace();
  for (int index = 0; index < kAdUnits; ++index) {
    record.cachedImpressionCounts->push_back({"rewarded_video_unit_" + std::to_string(index), index * 7});
  }
  record.countGamePlayed = 4321;
  record.hintItemCount = 12;
  return record;
}

// Sets up the static DataManager for one benchmark run. DataManager gets a bare pointer to the
// store owned here, and its state is shared, so two environments must not be alive at once.
class Environment {
 public:
  explicit Environment(bool on_disk) {
    Log::SetMinimumLevel(LogLevel::Error);
    DataManager::ClearStatics();
    if (on_disk) {
      // mkdtemp overwrites the six trailing X characters in place, so it needs a writable string.
      std::string pattern = (std::filesystem::temp_directory_path() / "gridlot_bench_XXXXXX").string();
      folder_ = mkdtemp(pattern.data());
      auto opened = SqlitePreferencesStore::Open(folder_);
      if (!opened) std::abort();
      store_ = std::move(opened).Value();
    } else {
      store_ = std::make_unique<MemoryPreferencesStore>();
    }
    // In the memory variant folder_ is still empty here.
    DataManager::UseServices({store_.get(), folder_, [] { return AuthoredChallengeCounts{kChallenges, kChallenges}; }});
    (void)DataManager::Instance();
    // Overwrites the shared record through the returned reference. The Save that follows puts it
    // in the store, so Load has a full record to read from the first iteration.
    DataManager::Instance() = FullRecord();
    (void)DataManager::Save();
  }
  // The order matters: DataManager lets go of the store pointer first, then the store closes, and
  // only then is the folder holding its files removed.
  ~Environment() {
    DataManager::ClearStatics();
    store_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<PreferencesStore> store_;
};

void BM_SaveFullRecord(benchmark::State& state) {
  Environment environment(state.range(0) != 0);
  for (auto _ : state) {
    Status saved = DataManager::Save();
    benchmark::DoNotOptimize(saved);
  }
  state.SetLabel(state.range(0) ? "sqlite, flushed to disk" : "memory store");
}
BENCHMARK(BM_SaveFullRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadFullRecord(benchmark::State& state) {
  Environment environment(state.range(0) != 0);
  for (auto _ : state) {
    DataManager::Load();
    benchmark::DoNotOptimize(&DataManager::Instance());
  }
  state.SetLabel(state.range(0) ? "sqlite" : "memory store");
}
BENCHMARK(BM_LoadFullRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Needs no Environment, because the text is made from a local record and no store is involved.
// Comparing it with BM_SaveFullRecord on the memory store shows how much of a save is text.
void BM_RecordTextOnly(benchmark::State& state) {
  const DataManager record = FullRecord();
  size_t bytes = 0;
  for (auto _ : state) {
    Result<std::string> text = record.ToJson();
    bytes = text.Value().size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RecordTextOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gridlot

BENCHMARK_MAIN();
