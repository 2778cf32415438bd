#pragma once
// A copy of the shipped content with the database, tutorials and levels of
// tests/fixtures/main/replay instead: one level a plan wins, one whose plan is too slow for its
// time limit, one whose move limit no plan keeps. Removed with the object.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace gridlot {

struct ReplayFixtureAssets {
  std::filesystem::path folder;

  ReplayFixtureAssets() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "gridlot-replay-fixture-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    for (const fs::directory_entry& entry : fs::directory_iterator(GRIDLOT_ASSETS_DIR)) {
      if (entry.path().filename() == "levels") continue;
      fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::recursive);
    }
    fs::copy(fs::path(GRIDLOT_FIXTURES_DIR) / "main/replay", folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  ~ReplayFixtureAssets() { std::filesystem::remove_all(folder); }
  ReplayFixtureAssets(const ReplayFixtureAssets&) = delete;
  ReplayFixtureAssets& operator=(const ReplayFixtureAssets&) = delete;

  std::string Level(const char* name) const { return (folder / "levels" / name).string(); }
};

}  // namespace gridlot
