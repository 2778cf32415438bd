/*
 * Checks how values fetched from outside are parsed and bounded before the game uses them. The
 * first tests call the parsers and the depth counter directly; the fetch tests write a file, let a
 * FirebaseInit component read it on a worker, and then ask for values by key. Unusable input leads
 * back to the defaults.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <string>

#include "app/firebase_init.h"
#include "app/notification_config.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/headless_driver.h"
#include "platform/services/json_depth.h"
#include "platform/services/temporary_folder.h"

namespace gridlot {
namespace {

using testing_support::TemporaryFolder;

// A bad field falls back on its own while the parse still succeeds. One bad hour refuses the
// entire list, so [12,24] gives {12, 18}, as an hour must be below 24; an empty list is accepted
// and stays empty. 2147483648 is one more than a 32-bit int holds.
TEST(RemoteValuesTest, NotificationValuesOutOfRangeKeepTheirDefaults) {
  struct Case {
    const char* json;
    int perDay;
    std::vector<float> hours;
    int days;
  } cases[] = {
      {R"({"max_noti_per_day":3,"time_send_noti":[8,20.5],"number_of_day_repeat_noti":7})", 3, {8, 20.5f}, 7},
      {R"({"time_send_noti":[1e30]})", 2, {12, 18}, 3},
      {R"({"time_send_noti":[12,-1]})", 2, {12, 18}, 3},
      {R"({"time_send_noti":[12,24]})", 2, {12, 18}, 3},
      {R"({"time_send_noti":"12"})", 2, {12, 18}, 3},
      {R"({"time_send_noti":[]})", 2, {}, 3},
      {R"({"number_of_day_repeat_noti":100000})", 2, {12, 18}, 3},
      {R"({"number_of_day_repeat_noti":-1})", 2, {12, 18}, 3},
      {R"({"number_of_day_repeat_noti":1.5})", 2, {12, 18}, 3},
      {R"({"max_noti_per_day":18446744073709551615})", 2, {12, 18}, 3},
      {R"({"max_noti_per_day":2147483648})", 2, {12, 18}, 3},
  };
  for (const Case& test_case : cases) {
    Result<NotificationConfig> config = ParseNotificationConfig(test_case.json);
    ASSERT_TRUE(config.IsOk()) << test_case.json;
    EXPECT_EQ(config.Value().max_noti_per_day, test_case.perDay) << test_case.json;
    EXPECT_EQ(config.Value().time_send_noti, test_case.hours) << test_case.json;
    EXPECT_EQ(config.Value().number_of_day_repeat_noti, test_case.days) << test_case.json;
  }
  // A list longer than a day has hours for is refused as a whole.
  std::string many = R"({"time_send_noti":[)";
  // Builds 100 entries of 1, each a valid hour, so only the length can be the reason for refusal.
  for (int i = 0; i < 100; ++i) many += (i ? ",1" : "1");
  EXPECT_EQ(ParseNotificationConfig(many + "]}").Value().time_send_noti, (std::vector<float>{12, 18}));

  Result<std::vector<int>> levels = ParseIntList("[15, 4294967296, -9223372036854775808, 20, 1e400]");
  EXPECT_FALSE(levels.IsOk()) << "a number beyond a double makes the text unreadable, not a crash";
  levels = ParseIntList("[15, 4294967296, -9223372036854775808, 20]");
  ASSERT_TRUE(levels.IsOk());
  // Entries that do not fit an int are dropped and the others kept in order. Truncating
  // 4294967296, which is 2^32, to 32 bits would have added a false 0.
  EXPECT_EQ(levels.Value(), (std::vector<int>{15, 20}));
}

// In the second case the array, the object and the inner array make 3. Brackets inside a string do
// not count, and an escaped quote does not end the string.
TEST(RemoteValuesTest, NestingDepthIsMeasuredOutsideStrings) {
  struct Case {
    std::string text;
    int depth;
  } cases[] = {
      {"1", 0},
      {"[1, {\"a\": [2]}]", 3},
      {"{\"a\": \"[[[[{{{\"}", 1},
      {"[\"\\\"[[[\"]", 1},
      {std::string(100, '['), kMaxJsonDepth + 1},  // counting stops once past the limit
  };
  for (const Case& test_case : cases) EXPECT_EQ(JsonNestingDepth(test_case.text), test_case.depth) << test_case.text;
}

// The fetch reads remote_config.json from the data folder on a worker.
struct RemoteFetchTest : testing::Test {
  RemoteFetchTest() { FirebaseInit::ResetForTests(); }
  ~RemoteFetchTest() override {
    // The static folder path is cleared before the temporary folder is removed.
    FirebaseInit::SetDataFolder({});
    FirebaseInit::ResetForTests();
  }
  // The file is written and closed before the component exists, so the worker finds it complete.
  void Fetch(const std::string& text) {
    std::ofstream(folder.Path() / "remote_config.json", std::ios::binary) << text;
    FirebaseInit::SetDataFolder(folder.Path());
    GameObject::Create("firebase")->AddComponent<FirebaseInit>();
    driver.Frames(1);  // Start begins the fetch on a worker
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The worker runs in real time, not in driver frames, so this polls the wall clock and gives
    // up after 20 seconds.
    while (!FirebaseInit::isRemoteConfigFetched() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(FirebaseInit::isRemoteConfigFetched());
  }
  // Declared before the engine, so the folder is destroyed after it.
  TemporaryFolder folder;
  Engine engine;
  HeadlessDriver driver{engine};
};

// One value nested too deeply discards the whole document: the plain "12" beside it is not taken
// either, and the default "10" remains.
TEST_F(RemoteFetchTest, AValueNestedAMillionDeepServesTheDefaults) {
  const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
  Fetch(R"({"LevelUnlockChallenge": "12", "NotificationConfig": )" + deep + "}");
  EXPECT_EQ(FirebaseInit::GetValueRemoteConfig("LevelUnlockChallenge"), "10");
  EXPECT_EQ(FirebaseInit::GetValueRemoteConfig("NotificationConfig"), "{}");
}

// A string value comes back without its quotes, while an array is written out again as compact
// JSON, which drops the space in "[5, [6]]".
TEST_F(RemoteFetchTest, AStructuredValueWithinTheDepthIsKeptAsItsText) {
  Fetch(R"({"LevelUnlockChallenge": "12", "LevelShowPopupAskForChallenge": [5, [6]]})");
  EXPECT_EQ(FirebaseInit::GetValueRemoteConfig("LevelUnlockChallenge"), "12");
  EXPECT_EQ(FirebaseInit::GetValueRemoteConfig("LevelShowPopupAskForChallenge"), "[5,[6]]");
}

}  // namespace
}  // namespace gridlot
