/*
 * Runs the solve subcommand inside the test process and compares its exit code and output with
 * tables of cases. A helper supplies the assets folder and captures both streams around RunSolve.
 * A plan, a proof that none exists and a search that ran out of budget are all valid answers with
 * exit code 0; only bad input gives 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/commands.h"

namespace gridlot {
namespace {

struct SolveRun {
  int exitCode;
  std::string out, err;
};

SolveRun Solve(std::vector<std::string> arguments) {
  // In front, so that a closing "--budget" has nothing after it that could pass for its value.
  arguments.insert(arguments.begin(), {"--assets", GRIDLOT_ASSETS_DIR});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int exit_code = RunSolve(arguments);
  SolveRun run{exit_code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  return run;
}

std::string Fixture(const char* name) { return std::string(GRIDLOT_FIXTURES_DIR) + "/solver/" + name; }

// A plan names a car by the same cell throughout: [1,2] is swiped first and again last in the
// cycle of four. The red bollard level takes two swipes from turn 0 but one from turn 1. A budget
// of 2 is too small for the cycle, so "solvable" becomes the string "unknown" instead of a
// boolean.
TEST(CommandSolveTest, PrintsThePlanOrWhyThereIsNone) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  } cases[] = {
      {{Fixture("full_cycle_of_four.json")},
       "{\"solvable\":true,\"swipes\":5,\"plan\":[{\"car\":[1,2],\"direction\":\"right\"},{\"car\":[1,3],"
       "\"direction\":\"up\"},{\"car\":[2,4],\"direction\":\"left\"},{\"car\":[4,2],\"direction\":\"down\"},"
       "{\"car\":[1,2],\"direction\":\"right\"}]}\n"},
      {{Fixture("full_under_red_bollard.json")},
       "{\"solvable\":true,\"swipes\":2,\"plan\":[{\"car\":[1,2],\"direction\":\"up\"},{\"car\":[1,2],"
       "\"direction\":\"up\"}]}\n"},
      {{Fixture("full_under_red_bollard.json"), "--turn", "1"},
       "{\"solvable\":true,\"swipes\":1,\"plan\":[{\"car\":[1,2],\"direction\":\"up\"}]}\n"},
      {{Fixture("full_walled_in.json")}, "{\"solvable\":false}\n"},
      {{Fixture("full_cycle_of_four.json"), "--budget", "2"}, "{\"solvable\":\"unknown\"}\n"},
  };
  for (const Case& test : cases) {
    const SolveRun run = Solve(test.arguments);
    EXPECT_EQ(run.exitCode, 0) << test.arguments[0] << "\n" << run.err;
    EXPECT_EQ(run.out, test.out) << test.arguments[0];
  }
}

TEST(CommandSolveTest, BadInputNamesTheProblemAndExitsWithTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string mentioned;
  } cases[] = {
      {{}, "usage"},
      {{Fixture("no_such_level.json")}, "no_such_level.json: missing file"},
      {{Fixture("unknown_kind.json")}, "Car9x9"},
      {{Fixture("not_json.json")}, "not_json.json"},
      {{Fixture("full_cycle_of_four.json"), "--turn", "-1"}, "--turn"},
      {{Fixture("full_cycle_of_four.json"), "--budget", "lots"}, "--budget"},
      {{Fixture("full_cycle_of_four.json"), "--budget"}, "--budget needs a value"},
  };
  for (const Case& test : cases) {
    const SolveRun run = Solve(test.arguments);
    // Labelled by the expected text, because the first case has no argument to show.
    EXPECT_EQ(run.exitCode, 2) << test.mentioned;
    EXPECT_NE(run.err.find(test.mentioned), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

}  // namespace
}  // namespace gridlot
