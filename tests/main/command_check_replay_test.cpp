// gridlot check's replay stage on a small content folder: the shipped kinds, catalogue and
// texts with a database of three fixture levels (tests/fixtures/main/replay).
#include <gtest/gtest.h>

#include <string>

#include "main/command_run.h"
#include "main/replay_fixture_assets.h"

namespace gridlot {
namespace {

TEST(CommandCheckReplay, ALevelFailsUnlessItsPlanWinsInTheGame) {
  ReplayFixtureAssets assets;
  const CommandRun run = RunCommand(RunCheck, {"--assets", assets.folder.string(), "--jobs", "2"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.out.find("replayed 3 levels in the game: 1 won, 2 failed"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("checked 3 levels, 12 kinds: 2 errors"), std::string::npos) << run.out;

  // The robot paces beside the lanes: the plan wins, so that level is not named.
  EXPECT_EQ(run.err.find("robot_beside_the_lanes"), std::string::npos) << run.err;
  // The model has no clock: its plan is too slow for the level's two seconds.
  EXPECT_NE(run.err.find(assets.Level("two_seconds_for_three_cars.json") +
                         " (levels #2): replay: out_of_time after swipe 1 of 3 (car (1, 5) up)"),
            std::string::npos)
      << run.err;
  // No plan keeps the move limit.
  EXPECT_NE(run.err.find(assets.Level("two_moves_for_three_cars.json") +
                         " (challenges #1): replay: the full solver finds no plan that wins within the level's limits"),
            std::string::npos)
      << run.err;
  // Not a terminal: one plain progress line per tenth, the last at 100 %.
  EXPECT_NE(run.err.find("replay: 3/3  100 %  2 failed\n"), std::string::npos) << run.err;
}

TEST(CommandCheckReplay, OneLevelAloneOrNoReplay) {
  ReplayFixtureAssets assets;
  const CommandRun one =
      RunCommand(RunCheck, {"--assets", assets.folder.string(), "--level", "levels/robot_beside_the_lanes.json"});
  EXPECT_EQ(one.exitCode, 0) << one.err;
  EXPECT_NE(one.out.find("replayed 1 levels in the game: 1 won, 0 failed"), std::string::npos) << one.out;

  const CommandRun quick = RunCommand(RunCheck, {"--assets", assets.folder.string(), "--no-replay"});
  EXPECT_EQ(quick.exitCode, 0) << quick.err;
  EXPECT_EQ(quick.out, "checked 3 levels, 12 kinds: ok\n");

  const CommandRun unknown = RunCommand(RunCheck, {"--assets", assets.folder.string(), "--level", "levels/nowhere.json"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("--level levels/nowhere.json: no list of database.json names that file"),
            std::string::npos)
      << unknown.err;
}

TEST(CommandCheckReplay, BadArgumentsExitTwo) {
  const std::vector<std::string> cases[] = {
      {"--jobs", "0"}, {"--jobs", "many"}, {"--no-replay=yes"}, {"--replay-everything"}, {"extra"}};
  for (const std::vector<std::string>& arguments : cases) {
    const CommandRun run = RunCommand(RunCheck, arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments[0];
    EXPECT_NE(run.err.find("usage: gridlot check"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace gridlot
