// gridlot sim reads the outcome off the screens: won, or the loss panel on screen, with the
// moves counted and the stars earned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "main/commands.h"

namespace gridlot {
namespace {

std::string Fixture(const char* path) { return std::string(GRIDLOT_FIXTURES_DIR) + "/session/" + path; }

// Each accepted swipe counts as a move, even the one that hits the robot, and a refused one does
// not. At the limit of 2, the swipes up, down, up give true, true, false, so moveUsed stays at 2.
TEST(CommandSimResult, ReportsTheWinOrTheLossPanelWithMovesAndStars) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string result;
    int moveUsed;
    int star;
    // One flag per swipe, in the order given on the command line.
    std::vector<bool> accepted;
  } cases[] = {
      {"the third swipe at a limit of 2",
       {Fixture("sim_move_limit.json"), "--swipe", "2,4:up", "--swipe", "2,4:down", "--swipe", "2,4:up"},
       "out_of_moves", 2, 0, {true, true, false}},
      {"the second swipe with the ambulance's one move used",
       {Fixture("sim_ambulance.json"), "--swipe", "2,4:up", "--swipe", "2,4:down"},
       "out_of_ambulance_moves", 1, 0, {true, false}},
      {"the ambulance gone first: no ambulance limit",
       {Fixture("sim_ambulance.json"), "--swipe", "4,5:up", "--swipe", "2,4:up", "--swipe", "2,4:down"},
       "playing", 3, 1, {true, true, true}},
      {"the VIP car out wins with a car still on the lot",
       {Fixture("sim_vip.json"), "--swipe", "0,5:up", "--swipe", "2,5:up"}, "won", 2, 3, {true, true}},
      {"a car driven into a robot", {Fixture("sim_robot.json"), "--swipe", "2,7:up"}, "hit_robot", 1, 0, {true}},
      {"a one-second level left alone", {Fixture("sim_one_second.json")}, "out_of_time", 0, 0, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The table is walked by const reference, so the assets option goes into a copy.
    std::vector<std::string> arguments = test.arguments;
    arguments.insert(arguments.begin(), {"--assets", GRIDLOT_ASSETS_DIR});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int exit_code = RunSim(arguments);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // A fatal check, since parse throws on text that is not JSON. It ends the whole test, so the
    // cases after a failing one do not run.
    ASSERT_EQ(exit_code, 0) << err;
    const nlohmann::json outcome = nlohmann::json::parse(out);
    EXPECT_EQ(outcome["result"], test.result);
    EXPECT_EQ(outcome["moveUsed"], test.moveUsed);
    EXPECT_EQ(outcome["star"], test.star);
    std::vector<bool> accepted;
    // Comparing the whole list also checks how many swipes were reported. The level left alone has
    // none, so its list stays empty and equals the {} in the table.
    for (const auto& swipe : outcome["swipes"]) accepted.push_back(swipe["accepted"]);
    EXPECT_EQ(accepted, test.accepted);
  }
}

}  // namespace
}  // namespace gridlot
