/*
 * Runs the hint subcommand inside the test process and checks its exit code, its JSON line and its
 * error text. A helper puts the assets option before a case's arguments, captures both output
 * streams around RunHint and returns the three results for comparison with a table. A hint and a
 * surrender both exit with 0, while bad input exits with 2 and explains itself on standard error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/commands.h"

namespace gridlot {
namespace {

struct HintRun {
  int exitCode;
  std::string out, err;
};

HintRun Hint(std::vector<std::string> arguments) {
  // The assets option goes in front so that a case ending in a bare "--turn" really ends there;
  // appended, "--assets" would follow it as a possible value.
  arguments.insert(arguments.begin(), {"--assets", GRIDLOT_ASSETS_DIR});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int exit_code = RunHint(arguments);
  HintRun run{exit_code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  return run;
}

std::string Fixture(const char* name) { return std::string(GRIDLOT_FIXTURES_DIR) + "/solver/" + name; }

// The green bollard fixture gives a hint at turn 1 and a surrender at turn 0. Leaving the option
// out must match turn 0, and "--turn=0" covers the spelling with an equals sign.
TEST(CommandHintTest, PrintsTheHintOrTheSurrender) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  } cases[] = {
      {{Fixture("blocker_drives_out.json")}, "{\"car\":[1,2],\"direction\":\"up\"}\n"},
      {{Fixture("blocker_stays_in_lane.json")}, "{\"surrender\":true}\n"},
      {{Fixture("blocker_and_green_bollard.json"), "--turn", "1"}, "{\"car\":[3,2],\"direction\":\"up\"}\n"},
      {{Fixture("blocker_and_green_bollard.json"), "--turn=0"}, "{\"surrender\":true}\n"},
      {{Fixture("blocker_and_green_bollard.json")}, "{\"surrender\":true}\n"},
  };
  for (const Case& test : cases) {
    const HintRun run = Hint(test.arguments);
    EXPECT_EQ(run.exitCode, 0) << test.arguments[0] << "\n" << run.err;
    EXPECT_EQ(run.out, test.out) << test.arguments[0];
  }
}

TEST(CommandHintTest, BadInputNamesTheProblemAndExitsWithTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string mentioned;
  } cases[] = {
      {{}, "usage"},
      {{Fixture("blocker_drives_out.json"), Fixture("blocker_drives_out.json")}, "usage"},
      {{Fixture("no_such_level.json")}, "no_such_level.json: missing file"},
      {{Fixture("unknown_kind.json")}, "Car9x9"},
      {{Fixture("not_json.json")}, "not_json.json"},
      {{Fixture("blocker_drives_out.json"), "--turn", "three"}, "--turn"},
      {{Fixture("blocker_drives_out.json"), "--turn", "-1"}, "--turn"},
      {{Fixture("blocker_drives_out.json"), "--turn"}, "--turn needs a value"},
  };
  for (const Case& test : cases) {
    const HintRun run = Hint(test.arguments);
    // The first case has no arguments, and back() on an empty vector is undefined.
    const std::string label = test.arguments.empty() ? "(no level)" : test.arguments.back();
    EXPECT_EQ(run.exitCode, 2) << label;
    EXPECT_NE(run.err.find(test.mentioned), std::string::npos) << label << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << label << ": " << run.out;
  }
}

TEST(CommandHintTest, AnAssetsFolderWithoutKindsIsBadInput) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // Calls RunHint directly, because Hint would add the real assets folder as well.
  const int exit_code = RunHint({Fixture("blocker_drives_out.json"), "--assets", Fixture("")});
  // The text is not needed, but fetching it ends the capture, and gtest allows only one capture
  // per stream at a time.
  testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(exit_code, 2);
  EXPECT_NE(err.find("kinds.json"), std::string::npos) << err;
}

}  // namespace
}  // namespace gridlot
