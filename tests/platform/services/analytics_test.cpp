/*
 * Exercises analytics from both ends: events go in through the services and come back out of the
 * files or the recorder. The file tests open services in a temporary folder, log to them and parse
 * analytics.jsonl one line at a time, so a half-written line fails them. Two services on two
 * threads share that file, which checks that lines stay whole while appending and while rotating.
 * The rest covers the text form of values, the in-memory recorder and the global flags.
 */
#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/services/temporary_folder.h"

namespace gridlot {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using testing_support::TemporaryFolder;

// The ordered JSON type keeps keys as they were written, so dump() can be compared with exact
// text. Parsing throws on an incomplete line, and a file that cannot be opened gives an empty
// list.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::vector<nlohmann::ordered_json> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::ordered_json::parse(line));
  return lines;
}

TEST(AnalyticsTest, JsonLinesKeepParameterOrderAndTypesAndAreOnDiskAtOnce) {
  TemporaryFolder folder;
  // The clock stands still, so all three lines carry the same time, with milliseconds:
  // 09:05:07.250.
  ManualClock clock(sys_days{2024y / June / 11} + 9h + 5min + 7s + 250ms);
  auto opened = JsonLinesAnalytics::Open(folder.Path(), "", clock);
  ASSERT_TRUE(opened.IsOk()) << opened.ErrorMessage();
  auto analytics = std::move(opened).Value();
  analytics->LogEvent("quit_game", {{"level", 12}, {"option", false}, {"ad_unit", "rewarded"}, {"value", 0.25}});
  analytics->LogEvent("quit_game_screen");
  analytics->SetUserProperty("user_level", "12");

  // Read while the writer is still open: every line was flushed when written.
  const auto lines = ReadLines(folder.Path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].dump(),
            R"({"time":"2024-06-11T09:05:07.250Z","event":"quit_game","params":{"level":12,"option":false,)"
            R"("ad_unit":"rewarded","value":0.25}})");
  EXPECT_EQ(lines[1].dump(), R"({"time":"2024-06-11T09:05:07.250Z","event":"quit_game_screen","params":{}})");
  EXPECT_EQ(lines[2].dump(), R"({"time":"2024-06-11T09:05:07.250Z","user_property":"user_level","value":"12"})");
}

TEST(AnalyticsTest, TwoServicesShareTheFileAndReopeningAppends) {
  TemporaryFolder folder;
  {
    auto game = std::move(JsonLinesAnalytics::Open(folder.Path(), "analytics")).Value();
    auto engine = std::move(JsonLinesAnalytics::Open(folder.Path(), "engine")).Value();
    std::thread other([&] {
      for (int i = 0; i < 200; ++i) engine->LogEvent("engine_event", {{"i", i}});
    });
    for (int i = 0; i < 200; ++i) game->LogEvent("game_event", {{"i", i}});
    // Both services must outlive the thread that uses them, so it is joined before the block
    // closes them.
    other.join();
  }
  auto reopened = std::move(JsonLinesAnalytics::Open(folder.Path(), "analytics")).Value();
  reopened->LogEvent("last");
  const auto lines = ReadLines(folder.Path() / "analytics.jsonl");  // throws on a torn line
  // 200 lines from each service and one after reopening; a file truncated on opening would hold
  // just the last.
  ASSERT_EQ(lines.size(), 401u);
  EXPECT_EQ(lines.back()["event"], "last");
  int engine_lines = 0;
  for (const auto& line : lines) engine_lines += line["service"] == "engine";
  EXPECT_EQ(engine_lines, 200);
}

TEST(AnalyticsTest, TheSharedFileRotatesAtItsSizeKeepingOnePreviousFile) {
  TemporaryFolder folder;
  const auto current = folder.Path() / "analytics.jsonl";
  const auto previous = folder.Path() / "analytics.jsonl.1";
  constexpr int kLimit = 4096;
  auto game = std::move(JsonLinesAnalytics::Open(folder.Path(), "analytics")).Value();
  auto engine = std::move(JsonLinesAnalytics::Open(folder.Path(), "engine")).Value();
  // Both writers get the same limit, since either may be the one that fills the shared file.
  game->RotateAt(kLimit);
  engine->RotateAt(kLimit);
  std::thread other([&] {
    for (int i = 0; i < 500; ++i) engine->LogEvent("engine_event", {{"i", i}});
  });
  // A line is close to 100 bytes, so the 1000 events come to over twenty times the limit and force
  // many rotations, not just one.
  for (int i = 0; i < 500; ++i) game->LogEvent("game_event", {{"i", i}});
  other.join();
  game->LogEvent("last");

  ASSERT_TRUE(std::filesystem::exists(previous));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "analytics.jsonl.2"));
  constexpr uintmax_t kLongestLine = 120;
  // A file may pass the limit by the line that fills it: 4096 + 120 = 4216. The previous file is
  // allowed two such lines, as two services write to it.
  EXPECT_LT(std::filesystem::file_size(current), kLimit + kLongestLine);
  EXPECT_LT(std::filesystem::file_size(previous), kLimit + 2 * kLongestLine);
  EXPECT_GT(std::filesystem::file_size(previous), uintmax_t{kLimit / 2}) << "rotated only when full";
  const auto lines = ReadLines(current);  // throws on a torn line
  ASSERT_FALSE(lines.empty());
  // Logged after the other thread has ended, so it must be the final line of the current file,
  // even if it caused a rotation itself.
  EXPECT_EQ(lines.back()["event"], "last");
  EXPECT_FALSE(ReadLines(previous).empty());
}

// Opening does not create the missing folder; it fails, and the message holds the full path of the
// file.
TEST(AnalyticsTest, OpenFailureNamesTheFile) {
  TemporaryFolder folder;
  auto opened = JsonLinesAnalytics::Open(folder.Path() / "absent");
  ASSERT_FALSE(opened.IsOk());
  EXPECT_NE(opened.ErrorMessage().find((folder.Path() / "absent" / "analytics.jsonl").string()), std::string::npos);
}

// Booleans are capitalised here, unlike in the JSON lines. A whole double loses its fraction, and
// a small one takes an exponent of two digits.
TEST(AnalyticsTest, ValueTextsAreInvariant) {
  EXPECT_EQ(AnalyticsValueText(int64_t{-12}), "-12");
  EXPECT_EQ(AnalyticsValueText(true), "True");
  EXPECT_EQ(AnalyticsValueText(false), "False");
  EXPECT_EQ(AnalyticsValueText(10.0), "10");
  EXPECT_EQ(AnalyticsValueText(0.00001), "1E-05");
  EXPECT_EQ(AnalyticsValueText(std::string("online")), "online");
}

TEST(AnalyticsTest, RecorderKeepsEventsAndPropertiesInOrder) {
  RecordingAnalytics recorder;
  recorder.LogEvent("game_start", {{"level", 3}});
  recorder.LogEvent("hint_used", {{"level", 3}});
  recorder.LogEvent("game_start", {{"level", 4}});
  recorder.SetUserProperty("connection", "offline");
  ASSERT_EQ(recorder.EventsNamed("game_start").size(), 2u);
  // Filtering keeps the order of logging, so index 1 is the second game_start, at level 4,
  // although hint_used came between them.
  EXPECT_EQ(recorder.EventsNamed("game_start")[1].parameters, (AnalyticsParameters{{"level", 4}}));
  EXPECT_EQ(recorder.Events()[1].name, "hint_used");
  EXPECT_EQ(recorder.UserProperties(), (std::vector<std::pair<std::string, std::string>>{{"connection", "offline"}}));
  recorder.Clear();
  EXPECT_TRUE(recorder.Events().empty());
}

TEST(AnalyticsTest, FlagsStartOffAndReset) {
  // The flags are static and shared by the whole process, so they are reset before the first check
  // and left off for later tests.
  AnalyticsFlags::Reset();
  EXPECT_FALSE(AnalyticsFlags::isFirebaseInitialized);
  AnalyticsFlags::isFirebaseInitialized = true;
  AnalyticsFlags::isRemoteConfigFetched = true;
  AnalyticsFlags::Reset();
  EXPECT_FALSE(AnalyticsFlags::isFirebaseInitialized);
  EXPECT_FALSE(AnalyticsFlags::isRemoteConfigFetched);
}

}  // namespace
}  // namespace gridlot
