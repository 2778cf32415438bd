// The player's own levels (the levels folder the editor saves into) offered on the home screen,
// played in the booted game through the drive harness.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "main/drive_run.h"

namespace gridlot {
namespace {

namespace fs = std::filesystem;
using testing_drive::Contains;
using testing_drive::Drive;
using testing_drive::DriveRun;
using testing_drive::SavedRecord;
using testing_drive::TemporaryFolder;

const fs::path kAssets = GRIDLOT_ASSETS_DIR;

// Two runs share one data folder: the first only saves a player's progress, the second boots from
// it and plays an own level. The normal level's file, the ids and the hearts are then compared
// across that win.
TEST(MyLevelsDrive, TheHomeScreenListsTheLoadableOwnLevelsAndWinningOneLeavesTheNormalLevelAsItWas) {
  TemporaryFolder data;
  fs::create_directories(data.path / "levels");
  fs::copy_file(kAssets / "levels/normal/level_003.json", data.path / "levels/alpha.json");
  fs::copy_file(kAssets / "levels/normal/level_005.json", data.path / "levels/beta.json");
  // Cut off in the middle of the object, so it cannot be parsed. The run must still succeed, with
  // this level left out of the list.
  std::ofstream(data.path / "levels/broken.json") << "{ \"width\": 6";
  // A player on the fifth level who took the day's reward.
  const DriveRun first = Drive(data, "close DailyPremiumRewardController\nsettle\nset CurrentLevelId 4\nset ActualLevelId 4\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;

  // Each `state` line adds one entry to the states: the home screen, the open list, the own level
  // in play and the screen after the win.
  const DriveRun run = Drive(data,
                             "state\n"
                             "tap btnMyLevels\nsettle\nstate\n"
                             "tap PopupMyLevelsController/btnMyLevel#1\nsettle\nstate\n"
                             "win\nsettle\nclose PopupRewardController\nwait 2\nsettle\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 4u) << run.out;
  EXPECT_NE(run.err.find("broken.json left out: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("not valid JSON"), std::string::npos) << "the loader's own message: " << run.err;

  const auto& home = run.states[0];
  EXPECT_TRUE(home["home"].get<bool>());
  const std::string normal = home["file"];
  // Checked before the conversion below, which throws if the value is not a number.
  ASSERT_TRUE(home["record"]["energyData"]["energy"].is_number()) << home.dump();
  const int hearts = home["record"]["energyData"]["energy"];

  const auto& list = run.states[1];
  EXPECT_TRUE(Contains(list["popups"], "PopupMyLevelsController")) << list.dump();
  EXPECT_TRUE(Contains(list["texts"], "alpha")) << list.dump();
  EXPECT_TRUE(Contains(list["texts"], "beta")) << list.dump();
  EXPECT_FALSE(Contains(list["texts"], "broken")) << list.dump();

  const auto& playing = run.states[2];
  EXPECT_FALSE(playing["home"].get<bool>());
  // The #1 in the tap counts from zero, so it means the second entry: alpha is 0 and beta is 1.
  EXPECT_EQ(playing["file"], (data.path / "levels/beta.json").string());
  EXPECT_TRUE(playing["popups"].empty()) << playing.dump();

  const auto& after = run.states[3];
  EXPECT_EQ(after["file"], normal) << "the normal level comes back after the own level is won";
  // Both ids must still be the 4 set in the first run, as a win on an own level does not move the
  // player on.
  EXPECT_EQ(after["record"]["CurrentLevelId"], 4);
  EXPECT_EQ(after["record"]["ActualLevelId"], 4);
  EXPECT_EQ(after["record"]["energyData"]["energy"], hearts) << "an own level spends no heart";
  // Read back from the data folder, so the progress on disk is checked as well as the one in the
  // running game.
  EXPECT_EQ(SavedRecord(data.path).CurrentLevelId, 4);
}

// A folder that is absent and one that is there but empty must give the same home screen, without
// the button.
TEST(MyLevelsDrive, NoOwnLevelNoButton) {
  for (const bool with_folder : {false, true}) {
    SCOPED_TRACE(with_folder ? "an empty levels folder" : "no levels folder");
    TemporaryFolder data;
    if (with_folder) fs::create_directories(data.path / "levels");
    testing_drive::TakeTodaysDailyReward(data);
    const DriveRun run = Drive(data, "tap btnMyLevels\n");
    EXPECT_NE(run.exitCode, 0);
    // The message is checked along with the exit code, so a run that fails for another reason does
    // not pass.
    EXPECT_NE(run.err.find("no visible widget named btnMyLevels"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace gridlot
