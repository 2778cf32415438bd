// Content loading cost: the shipped assets, one crowded level, and a pack of 500 level files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "content/content_loader.h"

namespace gridlot {
namespace {

// 60 cars of 1 x 2 standing north-south on a 15 x 15 lot.
std::string CrowdedLevelText() {
  // Each car covers two rows, so stepping rows by 2 keeps neighbours apart. Rows 0 to 12 with 15
  // columns offer 105 places; the cap of 60 is reached after rows 0, 2, 4 and 6.
  std::string cars;
  int placed = 0;
  for (int row = 0; row + 1 < 15 && placed < 60; row += 2)
    for (int column = 0; column < 15 && placed < 60; ++column, ++placed)
      cars += std::string(placed ? ",\n" : "") + R"({ "kind": "Car1x2", "position": [)" + std::to_string(column) +
              ", " + std::to_string(row) + R"(], "angle": 0 })";
  return R"({ "size": [15, 15], "time": 0, "maximumMove": 9999, "movableObjects": [)" + cars + "] }";
}

// The static result is loaded on the first call and lives until the program ends, so the returned
// reference stays valid. Callers get a plain reference with no error path, hence the abort on a
// failed load.
const Content& ShippedContent() {
  static ContentLoadResult loaded = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
  if (!loaded.IsOk()) {
    std::fprintf(stderr, "%s\n", loaded.ErrorMessage().c_str());
    std::abort();
  }
  return *loaded.Value();
}

void BM_LoadShippedContent(benchmark::State& state) {
  for (auto _ : state) {
    // The result dies at the end of each iteration, so releasing it is part of the measured time.
    ContentLoadResult loaded = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
    benchmark::DoNotOptimize(loaded.IsOk());
  }
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond);

void BM_ParseSixtyCarLevel(benchmark::State& state) {
  // Text and kinds are prepared ahead of the loop, leaving only the parse in the timing.
  const std::string text = CrowdedLevelText();
  const LevelDatabase& kinds = ShippedContent().levelDatabase;
  for (auto _ : state) {
    Result<Level> level = ContentLoader::ParseLevel(text, "crowded.json", kinds);
    if (!level.IsOk()) state.SkipWithError(level.ErrorMessage().c_str());
    benchmark::DoNotOptimize(level);
  }
  // Widened before multiplying, so that a long run cannot overflow a narrower type.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseSixtyCarLevel)->Unit(benchmark::kMicrosecond);

// The shipped assets with a database listing 500 level files, 499 of them crowded; removed at exit.
std::filesystem::path PackOf500() {
  // The library may call a benchmark function several times while it settles on an iteration
  // count; the static initialiser writes the pack only once.
  static std::filesystem::path folder = [] {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "gridlot_content_pack_benchmark";
    // A folder left by an interrupted run has to go first: the copy below does not overwrite and
    // would throw on existing files.
    std::filesystem::remove_all(root);
    std::filesystem::copy(GRIDLOT_ASSETS_DIR, root, std::filesystem::copy_options::recursive);
    // An ofstream does not create missing directories, so this must precede the level files.
    std::filesystem::create_directories(root / "levels" / "pack");
    const std::string text = CrowdedLevelText();
    std::string list = "\"levels/normal/level_001.json\"";  // the tutorial's level
    for (int i = 0; i < 499; ++i) {
      std::string name = "levels/pack/level_" + std::to_string(i) + ".json";
      // The temporary stream closes at the end of the statement, so the file is complete before
      // anything reads it.
      std::ofstream(root / name) << text;
      list += ", \"" + name + "\"";
    }
    std::ofstream(root / "database.json")
        << R"({ "levelType": 0, "levels": [)" << list
        << R"(], "levels1": [], "levels2": [], "challenges": [], "challengeEasys": [], "challengeTest": [] })";
    // The shipped tutorials name levels this pack leaves out.
    std::ofstream(root / "tutorials.json") << R"({ "tutorials": [] })";
    // atexit takes a plain function pointer, so the lambda cannot capture root and spells the path
    // out again; keep it equal to the one above.
    std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() / "gridlot_content_pack_benchmark"); });
    return root;
  }();
  return folder;
}

void BM_LoadPackOf500Levels(benchmark::State& state) {
  const std::filesystem::path folder = PackOf500();
  for (auto _ : state) {
    ContentLoadResult loaded = ContentLoader::LoadAll(folder);
    if (!loaded.IsOk()) state.SkipWithError(loaded.Errors().front().c_str());
    benchmark::DoNotOptimize(loaded.IsOk());
  }
}
BENCHMARK(BM_LoadPackOf500Levels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gridlot

BENCHMARK_MAIN();
