// gridlot autoplay on the shipped content: the game's own level choice from a fresh record,
// played through the touch path, and the record saved as the game saves it on leaving.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/content.h"
#include "main/command_run.h"
#include "main/replay_fixture_assets.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"
#include "support/game_harness.h"

namespace gridlot {
namespace {

namespace fs = std::filesystem;

struct TemporaryFolder {
  fs::path path;
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "gridlot-autoplay-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() { fs::remove_all(path); }
};

// The record in the folder's store, as a restarted game reads it.
DataManager SavedRecord(const fs::path& folder) {
  auto store = SqlitePreferencesStore::Open(folder);
  EXPECT_TRUE(store.IsOk()) << store.ErrorMessage();
  if (!store) return {};
  DataManager::RegisterJsonImporter();  // as Load does: a day never spent is stored as a small 0
  const std::string text = store.Value()->GetString(DataManager::kPreferencesKey);
  Result<DataManager> record = DataManager::FromJson(text);
  EXPECT_TRUE(record.IsOk()) << record.ErrorMessage() << "\n" << text;
  return record ? std::move(record).Value() : DataManager{};
}

std::string NormalLevel(int index) { return GameHarness::ShippedContent()->levelDatabase.levels[size_t(index)]->name; }

TEST(CommandAutoplay, WinsTheGamesOwnLevelsAndLeavesTheRecordAPlayerWould) {
  TemporaryFolder data;
  const CommandRun first =
      RunCommand(RunAutoplay, {"--levels", "3", "--data-dir", data.path.string(), "--assets", GRIDLOT_ASSETS_DIR});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out.rfind("autoplay: won 3 of 3 levels; ", 0), 0u) << first.out;
  EXPECT_NE(first.out.find("; CurrentLevelId 3; player data in " + data.path.string() + "\n"), std::string::npos)
      << first.out;
  // The levels the game chose, in its own order: the first three of the normal list.
  EXPECT_NE(first.err.find("autoplay: 1/3  33 %  " + NormalLevel(0) + "\n"), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("autoplay: 2/3  66 %  " + NormalLevel(1) + "\n"), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("autoplay: 3/3  100 %  " + NormalLevel(2) + "\n"), std::string::npos) << first.err;

  ASSERT_TRUE(fs::exists(data.path / SqlitePreferencesStore::kFileName));
  const DataManager afterFirst = SavedRecord(data.path);
  EXPECT_EQ(afterFirst.CurrentLevelId, 3);
  EXPECT_EQ(afterFirst.ActualLevelId, 3);
  EXPECT_EQ(afterFirst.countSessionPlayed, 1);
  EXPECT_GE(afterFirst.countGamePlayed, 3);

  // A second session in the same folder goes on from the record: the game gives the fourth level.
  const CommandRun second =
      RunCommand(RunAutoplay, {"--levels", "1", "--data-dir", data.path.string(), "--assets", GRIDLOT_ASSETS_DIR});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.err.find("autoplay: 1/1  100 %  " + NormalLevel(3) + "\n"), std::string::npos) << second.err;
  const DataManager afterSecond = SavedRecord(data.path);
  EXPECT_EQ(afterSecond.CurrentLevelId, 4);
  EXPECT_EQ(afterSecond.countSessionPlayed, 2);
}

TEST(CommandAutoplay, StopsAtTheFirstLevelItDoesNotWinAndNamesIt) {
  ReplayFixtureAssets assets;  // its normal list: a level the plan wins, then one it is too slow for
  TemporaryFolder data;
  const CommandRun run =
      RunCommand(RunAutoplay, {"--levels", "2", "--data-dir", data.path.string(), "--assets", assets.folder.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out.rfind("autoplay: won 1 of 2 levels; ", 0), 0u) << run.out;
  EXPECT_NE(run.err.find("gridlot autoplay: level 2 (levels/two_seconds_for_three_cars.json, ActualLevelId 1): "
                         "out_of_time after swipe "),
            std::string::npos)
      << run.err;
  EXPECT_EQ(SavedRecord(data.path).CurrentLevelId, 1) << "the record is saved on the way out all the same";
}

TEST(CommandAutoplay, BadArgumentsExitTwo) {
  const std::vector<std::string> cases[] = {
      {"--levels", "0"}, {"--levels", "three"}, {"--level", "3"}, {"--data-dir="}, {"extra"}};
  for (const std::vector<std::string>& arguments : cases) {
    const CommandRun run = RunCommand(RunAutoplay, arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments[0];
    EXPECT_NE(run.err.find("usage: gridlot autoplay"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace gridlot
