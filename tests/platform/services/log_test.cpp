/*
 * Checks that log messages get their placeholders filled in and that a ScopedLogCapture collects
 * lines for tests to inspect.
 */
#include "platform/services/log.h"

#include <gtest/gtest.h>

namespace gridlot {
namespace {

// Arguments without a placeholder are dropped, and placeholders without an argument stay as {}.
TEST(LogTest, SubstitutesPlaceholdersInOrderAndLeavesExtraOnesAlone) {
  EXPECT_EQ(Log::Substitute("{} of {} in {}", 3, std::string("cars"), 2.5), "3 of cars in 2.5");
  EXPECT_EQ(Log::Substitute("{} and {}", 1), "1 and {}");
  EXPECT_EQ(Log::Substitute("no braces", 1, 2), "no braces");
}

TEST(LogTest, CaptureSeesEveryLevelEvenBelowTheFilterAndRestoresThePreviousSink) {
  const LogLevel previous_level = Log::MinimumLevel();
  // With the filter at Error, the Info and Warning lines below would normally be held back, yet
  // the capture must still see them.
  Log::SetMinimumLevel(LogLevel::Error);
  {
    ScopedLogCapture outer;
    {
      ScopedLogCapture inner;
      Log::Info("hello {}", 1);
      Log::Warning("careful");
      Log::Error("broken {}", "file.json");
      EXPECT_EQ(inner.Count(LogLevel::Info, "hello 1"), 1u);
      EXPECT_EQ(inner.Count(LogLevel::Warning), 1u);
      EXPECT_EQ(inner.Count(LogLevel::Error, "file.json"), 1u);
      EXPECT_EQ(inner.Lines().size(), 3u);
    }
    Log::Info("after inner");
    EXPECT_TRUE(outer.Contains("after inner"));
    // The inner capture took its lines for itself and did not pass them on to the outer one.
    EXPECT_FALSE(outer.Contains("hello"));
  }
  Log::SetMinimumLevel(previous_level);
}

}  // namespace
}  // namespace gridlot
