// gridlot sim: swipes played headless in the real scene, the outcome as one JSON line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/commands.h"

namespace gridlot {
namespace {

struct SimRun {
  int exitCode;
  std::string out, err;
};

SimRun Sim(std::vector<std::string> arguments) {
  // Placed before the case's own arguments, so even the case with none reaches RunSim with an
  // assets folder and fails only for its missing level.
  arguments.insert(arguments.begin(), {"--assets", GRIDLOT_ASSETS_DIR});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int exit_code = RunSim(arguments);
  // Fetching the captured text also ends both captures. This has to happen on every run, because
  // gtest aborts when a second capture starts on a stream that is still being captured.
  SimRun run{exit_code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  return run;
}

// The path includes the subfolder, as the cases draw on both field and session fixtures.
std::string Fixture(const char* path) { return std::string(GRIDLOT_FIXTURES_DIR) + "/" + path; }

// The output is compared as exact text, so key order, spacing and the final newline all count. A
// car that has left carries "freed" and one still on the lot carries "cell", next to the placement
// that identifies it. With "--turn 1" the bollard is up: the car from [1,4] stops at [1,3], the
// swipe is still accepted, and turn and moveUsed both go from 1 to 2.
TEST(CommandSim, PrintsTheSwipesTheCarsAndTheTurn) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string out;
  } cases[] = {
      {"a car leaves north",
       {Fixture("field/north_exit_6x8.json"), "--swipe", "2,5:up"},
       R"({"swipes":[{"car":[2,5],"direction":"up","accepted":true}],)"
       R"("cars":[{"placement":[2,5],"freed":true},{"placement":[4,5],"cell":[4,5]},{"placement":[1,7],"cell":[1,7]}],)"
       R"("freed":1,"turn":1,"moveUsed":1,"star":1,"result":"playing"})"
       "\n"},
      {"a swipe across the car's axis and one of a car that has left are not accepted",
       {Fixture("field/north_exit_6x8.json"), "--swipe", "2,5:left", "--swipe", "2,5:up", "--swipe", "2,5:down"},
       R"({"swipes":[{"car":[2,5],"direction":"left","accepted":false},{"car":[2,5],"direction":"up","accepted":true},)"
       R"({"car":[2,5],"direction":"down","accepted":false}],)"
       R"("cars":[{"placement":[2,5],"freed":true},{"placement":[4,5],"cell":[4,5]},{"placement":[1,7],"cell":[1,7]}],)"
       R"("freed":1,"turn":1,"moveUsed":1,"star":1,"result":"playing"})"
       "\n"},
      {"a green bollard is down at turn 0: the car drives through",
       {Fixture("session/sim_green_bollard.json"), "--swipe", "1,4:up"},
       R"({"swipes":[{"car":[1,4],"direction":"up","accepted":true}],)"
       R"("cars":[{"placement":[1,4],"freed":true},{"placement":[4,4],"cell":[4,4]}],"freed":1,"turn":1,"moveUsed":1,"star":1,"result":"playing"})"
       "\n"},
      {"after one move it is up: the car stops below it",
       {Fixture("session/sim_green_bollard.json"), "--swipe", "1,4:up", "--turn", "1"},
       R"({"swipes":[{"car":[1,4],"direction":"up","accepted":true}],)"
       R"("cars":[{"placement":[1,4],"cell":[1,3]},{"placement":[4,4],"cell":[4,4]}],"freed":0,"turn":2,"moveUsed":2,"star":0,"result":"playing"})"
       "\n"},
  };
  for (const Case& test : cases) {
    // Names the case in any failure below, since two cases share each level file.
    SCOPED_TRACE(test.name);
    const SimRun run = Sim(test.arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, test.out);
  }
}

// The swipes fail at different stages: "2,5" lacks a direction, "2,x:up" has a letter for a
// number, "2,5:north" uses an unknown direction, and "3,3:up" is well formed but names a cell
// where no car was placed.
TEST(CommandSim, BadInputNamesTheProblemAndExitsWithTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string mentioned;
  } cases[] = {
      {{}, "usage"},
      {{Fixture("field/north_exit_6x8.json"), "--swipe", "2,5"}, "X,Y:DIR"},
      {{Fixture("field/north_exit_6x8.json"), "--swipe", "2,x:up"}, "X,Y:DIR"},
      {{Fixture("field/north_exit_6x8.json"), "--swipe", "2,5:north"}, "'2,5:north'"},
      {{Fixture("field/north_exit_6x8.json"), "--swipe", "3,3:up"}, "no car is placed at (3, 3)"},
      {{Fixture("field/north_exit_6x8.json"), "--turn", "-2"}, "--turn"},
      {{Fixture("field/no_such_level.json")}, "no_such_level.json: missing file"},
  };
  for (const Case& test : cases) {
    const SimRun run = Sim(test.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(test.mentioned), std::string::npos) << run.err;
    // A failed run must not leave a partial outcome on standard output, where a caller expects one
    // JSON line.
    EXPECT_TRUE(run.out.empty());
  }
}

}  // namespace
}  // namespace gridlot
