// The rewards played through gridlot drive on the shipped content: the star chest of the win
// popup with its reward popup and doubling video, the daily reward, and a power-up for a video.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/zr_mobile_ads_manager.h"
#include "main/command_run.h"
#include "main/drive_session.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"

namespace gridlot {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each instance owns a fresh folder and removes it with its contents when it goes out of scope, so
// it must outlive the runs and the SavedRecord calls that use it. Pass it by reference: a copy
// would remove the folder as soon as the copy died.
struct TemporaryFolder {
  fs::path path;
  TemporaryFolder() {
    // mkdtemp replaces the six X's in place and returns a pointer to the same characters, which is
    // why the pattern is a string that can be written to and not a literal.
    std::string pattern = (fs::temp_directory_path() / "gridlot-rewards-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() { fs::remove_all(path); }
};

// Takes the day's reward a fresh game opens with (the back key closes the popup, which pays).
constexpr const char* kTakeTheDailyReward = "close DailyPremiumRewardController\nsettle\n";
// Level 1 as its tutorial shows it, then the win popup counting its stars.
constexpr const char* kLevelOneBySwipes = "swipe 3,4:down\nswipe 1,4:right\nswipe 1,1:up\nwait 2\n";
// Long enough for the event queue (one event every 0.5 s) to send everything logged so far.
constexpr const char* kFlushEvents = "wait 20\n";

// What the command returned plus its output parsed, one entry for each line in the order printed,
// so states[1] belongs to the second state command that ran.
struct DriveRun : CommandRun {
  std::vector<json> states;
};

// Runs the script through the drive command in this process, with the record and the logs kept in
// the data folder. Each line of the output has to be JSON, since json::parse throws on anything
// else and so fails the test.
DriveRun Drive(const TemporaryFolder& data, const std::string& script) {
  const fs::path file = data.path / "script.txt";
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before RunDrive opens it.
  std::ofstream(file) << script;
  DriveRun run;
  // Assigns just the CommandRun part of the result; states stays empty and is filled from the
  // output below.
  static_cast<CommandRun&>(run) =
      RunCommand(RunDrive, {file.string(), "--data-dir", data.path.string(), "--assets", GRIDLOT_ASSETS_DIR});
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) run.states.push_back(json::parse(line));
  return run;
}

// Reads the record from the store on disk and not from DataManager::Instance(), so it shows what a
// new start would find. A failure is noted with EXPECT and a default record returned, because
// ASSERT cannot leave a function that returns a value; the caller's own checks then run on
// defaults.
DataManager SavedRecord(const fs::path& folder) {
  auto store = SqlitePreferencesStore::Open(folder);
  EXPECT_TRUE(store.IsOk()) << store.ErrorMessage();
  if (!store) return {};
  DataManager::RegisterJsonImporter();
  Result<DataManager> record = DataManager::FromJson(store.Value()->GetString(DataManager::kPreferencesKey));
  EXPECT_TRUE(record.IsOk()) << record.ErrorMessage();
  return record ? std::move(record).Value() : DataManager{};
}

// The analytics events of that name in the folder's log, with their parameters.
std::vector<json> Events(const fs::path& folder, const std::string& name) {
  std::vector<json> found;
  std::ifstream log(folder / "analytics.jsonl");
  for (std::string line; std::getline(log, line);) {
    // With exceptions turned off a broken line parses to a discarded value, which is not an object
    // and is skipped. The object check has to come first, as value() throws on other JSON types.
    const json entry = json::parse(line, nullptr, false);
    if (entry.is_object() && entry.value("service", "") == "analytics" && entry.value("event", "") == name)
      found.push_back(entry.value("params", json::object()));
  }
  return found;
}

// Compares whole entries and not parts of them: a list holding "Okay" does not contain "Ok".
bool Contains(const json& list, const std::string& text) {
  for (const json& item : list) {
    if (item == text) return true;
  }
  return false;
}

// The chest's quantity as the reward popup shows it ("+ 2").
int OfferedQuantity(const json& state) {
  // The pattern must match the whole text, so "+ 2" gives 2 while "+2" or "x2" is passed over. The
  // first match wins; 0 means that no text matched, which the callers rule out by asserting 1 or
  // 2.
  for (const json& text : state["texts"]) {
    std::smatch match;
    const std::string value = text;
    if (std::regex_match(value, match, std::regex(R"(\+ (\d+))"))) return std::stoi(match[1]);
  }
  return 0;
}

// The chest may pay either kind of power-up, so the tests compare the sum, which grows by the same
// amount whichever it was.
int PowerUps(const json& record) {
  return record["hintItemCount"].get<int>() + record["destroyCarItemCount"].get<int>();
}

// The target is picked by the number of chests already opened and stays on the last entry: 0 gives
// 10, 2 gives 30, and 3, past the end of the three counts, still gives 30.
TEST(DriveRewards, TheChestTargetIsTheEntryOfTheChestsOpenedAndTheLastOneRepeats) {
  // The shipped chestStarCounts are 10, 20, 30.
  const struct {
    int chestsOpened;
    const char* target;
  } cases[] = {{0, "/10"}, {1, "/20"}, {2, "/30"}, {3, "/30"}};
  for (const auto& [chestsOpened, target] : cases) {
    SCOPED_TRACE(chestsOpened);
    // A new folder for each case, so that no stars or chests carry over from the one before.
    TemporaryFolder data;
    const DriveRun run = Drive(data, std::string(kTakeTheDailyReward) + "set numberOfChestReceived " +
                                         std::to_string(chestsOpened) + "\n" + kLevelOneBySwipes + "state\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 1u);
    const json& won = run.states[0];
    EXPECT_EQ(won["popups"], json::array({"PopupWinController"}));
    bool shown = false;
    for (const json& text : won["texts"]) {
      // The digits before the slash are the stars counted so far and may be any number. Since the
      // whole text must match, "/10" would not accept a text such as "5/100".
      shown = shown || std::regex_match(text.get<std::string>(), std::regex(std::string(R"(\d+)") + target));
    }
    EXPECT_TRUE(shown) << won["texts"];
  }
}

// The count starts at 8 with no chest opened, so the target is 10 and level 1 has to bring at
// least 2 stars to fill the bar.
TEST(DriveRewards, AFullBarOpensTheChestWhoseRewardPopupPaysOnceOnTheBackKeyAndTheCountStartsAgainAtZero) {
  TemporaryFolder data;
  // The waits are set around the grant 1.5 s after the first back key. The second press comes at
  // 0.5 s, while the reward is still flying, the second state at 0.5 + 0.7 = 1.2 s, just before
  // the grant, and the next second of waiting goes past it.
  const DriveRun run = Drive(data, std::string(kTakeTheDailyReward) + "set countStarForReward 8\n" + kLevelOneBySwipes +
                                       "settle\nstate\nback\nwait 0.5\nback\nwait 0.7\nstate\nwait 1\nsettle\nstate\n" +
                                       kFlushEvents);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 3u);
  const json& offered = run.states[0];
  EXPECT_EQ(offered["popups"], json::array({"PopupWinController", "PopupRewardController"}));
  EXPECT_TRUE(Contains(offered["texts"], "You've got")) << offered["texts"];
  EXPECT_TRUE(Contains(offered["texts"], "Claim x2")) << "the double offer" << offered["texts"];
  EXPECT_FALSE(Contains(offered["texts"], "Ok")) << "Okay shows only without the double offer";
  // The chest counts as opened once its popup is up, before the power-ups are paid.
  EXPECT_EQ(offered["record"]["numberOfChestReceived"], 1);
  const int quantity = OfferedQuantity(offered);
  ASSERT_TRUE(quantity == 1 || quantity == 2) << offered["texts"];
  // The 2 is the daily reward taken at the start: one hintItemCount and one destroyCarItemCount.
  // The later sums build on it, so a chest of 2 ends at 4.
  EXPECT_EQ(PowerUps(offered["record"]), 2) << "nothing paid before the player takes it";

  const json& flying = run.states[1];  // 1.2 s after the first press
  EXPECT_EQ(flying["popups"], json::array({"PopupWinController", "PopupRewardController"}));
  EXPECT_EQ(PowerUps(flying["record"]), 2) << "the reward is paid 1.5 s after it is taken";

  const json& taken = run.states[2];
  EXPECT_EQ(taken["popups"], json::array()) << "the win popup moved on once the reward popup was gone";
  EXPECT_EQ(taken["level"], 2);
  EXPECT_EQ(taken["record"]["countStarForReward"], 0) << "the stars beyond the target are dropped";
  EXPECT_EQ(PowerUps(taken["record"]), 2 + quantity) << "the back key takes it as Okay, once however often pressed";
  const DataManager saved = SavedRecord(data.path);
  EXPECT_EQ(saved.hintItemCount + saved.destroyCarItemCount, 2 + quantity);
  EXPECT_EQ(saved.countStarForReward, 0);

  // Both event names are gathered because the chest's kind is not fixed; the location then
  // separates its event from those of the daily reward.
  std::vector<json> earned = Events(data.path, "hint_earned");
  for (const json& event : Events(data.path, "destroycar_earned")) earned.push_back(event);
  int chestEvents = 0;
  for (const json& event : earned) {
    if (event["location"] != "normal") continue;  // the daily reward's have their own
    ++chestEvents;
    // The parameters are logged as strings, so the number is turned into text before comparing.
    // The level is "0" because the win popup has not moved on yet when the chest pays, and
    // CurrentLevelId counts from zero.
    EXPECT_EQ(event["quantity"], std::to_string(quantity));
    EXPECT_EQ(event["level"], "0");
  }
  EXPECT_EQ(chestEvents, 1);
  EXPECT_EQ(Events(data.path, "double_reward_screen").size(), 1u);
}

// The doubling is two separate grants and not one of double size: a chest of 2 takes the sum from
// 2 to 2 + 2 * 2 = 6 and logs two events, each with quantity 2.
TEST(DriveRewards, DoublingTheChestByVideoPaysItTwiceWithTheEarnedEventTwice) {
  TemporaryFolder data;
  // settle waits through the video; the doubled grant lands 1.5 s after it.
  const DriveRun run = Drive(data, std::string(kTakeTheDailyReward) + "set countStarForReward 8\n" + kLevelOneBySwipes +
                                       "settle\nstate\ntap btnDoubleReward\nwait 1\nstate\n" +
                                       "settle\nwait 2\nsettle\nstate\n" + kFlushEvents);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 3u);
  const int quantity = OfferedQuantity(run.states[0]);
  ASSERT_TRUE(quantity == 1 || quantity == 2) << run.states[0]["texts"];
  const json& watching = run.states[1];
  // The show is counted when the video starts and the finish when it ends, so 1 and 0 together
  // place this state in the middle of the video.
  EXPECT_EQ(watching["record"]["numberOfRewardedVideoShow"], 1);
  EXPECT_EQ(watching["record"]["numberOfRewardedVideoFinish"], 0) << "the video still plays";
  EXPECT_EQ(PowerUps(watching["record"]), 2) << "nothing paid before the video ends";
  const json& paid = run.states[2];
  EXPECT_EQ(paid["popups"], json::array());
  EXPECT_EQ(paid["record"]["numberOfRewardedVideoFinish"], 1);
  EXPECT_EQ(PowerUps(paid["record"]), 2 + 2 * quantity);
  EXPECT_EQ(paid["record"]["countStarForReward"], 0);
  const DataManager saved = SavedRecord(data.path);
  EXPECT_EQ(saved.hintItemCount + saved.destroyCarItemCount, 2 + 2 * quantity);

  int chestEvents = 0;
  for (const char* name : {"hint_earned", "destroycar_earned"}) {
    for (const json& event : Events(data.path, name)) {
      if (event["location"] != "normal") continue;
      ++chestEvents;
      EXPECT_EQ(event["quantity"], std::to_string(quantity)) << "each grant pays the chest's quantity";
    }
  }
  EXPECT_EQ(chestEvents, 2);
}

// Runs a DriveSession directly, because the live ads manager and the live record are examined
// while the game is still open.
TEST(DriveRewards, WithNoVideoReadyTheDoubleButtonPaysTheNormalReward) {
  TemporaryFolder data;
  DriveOptions options;
  options.assetsFolder = GRIDLOT_ASSETS_DIR;
  options.dataFolder = data.path;
  // On a device the ads stay off on, no video is ever ready.
  ZrMobileAdsManager::deviceModelAndName = [] { return std::string("samsung galaxy j2 core"); };
  auto opened = DriveSession::Open(options);
  ASSERT_TRUE(opened.IsOk()) << opened.ErrorMessage();
  DriveSession& session = *opened.Value();
  std::vector<std::string> states;
  const Status played = session.RunLines(std::string(kTakeTheDailyReward) + "set countStarForReward 8\n" +
                                             kLevelOneBySwipes + "settle\nstate\ntap btnDoubleReward\nwait 3\n" +
                                             "settle\nstate\n",
                                         &states);
  // The hook is static and would reach into later tests, so it is cleared before the asserts
  // below, any of which would leave the test at once.
  ZrMobileAdsManager::deviceModelAndName = nullptr;
  ASSERT_TRUE(played.IsOk()) << played.ErrorMessage();
  ASSERT_NE(ZrMobileAdsManager::Instance(), nullptr);
  EXPECT_FALSE(ZrMobileAdsManager::Instance()->IsRewardedVideoReady());
  ASSERT_EQ(states.size(), 2u);
  // No video was counted as shown, so the payment checked below came from the button itself. It is
  // the single quantity: a chest of 2 leaves 2 + 2 = 4 and not 6.
  EXPECT_EQ(json::parse(states[1])["record"]["numberOfRewardedVideoShow"], 0);
  const int quantity = OfferedQuantity(json::parse(states[0]));
  ASSERT_TRUE(quantity == 1 || quantity == 2) << states[0];
  EXPECT_EQ(DataManager::Instance().hintItemCount + DataManager::Instance().destroyCarItemCount, 2 + quantity);
  EXPECT_EQ(DataManager::Instance().countStarForReward, 0);
  EXPECT_EQ(json::parse(states[1])["popups"], json::array());
}

TEST(DriveRewards, TheDailyRewardComesOnceADayAndClosingItPaysAsReceiveDoes) {
  TemporaryFolder data;
  // The five states are the popup at the start, the record after closing it, level 2, the next
  // day's first level and the record after Receive. Closing PopupRewardController does nothing
  // when that popup is not on top, so the script runs the same whether or not a win opened a
  // chest.
  const DriveRun run = Drive(data, std::string("settle\nstate\n") + kTakeTheDailyReward + "state\n" +
                                       kLevelOneBySwipes + "settle\nclose PopupRewardController\nsettle\nstate\n" +
                                       "clock 86400\nwin\nsettle\nclose PopupRewardController\nwait 2\nsettle\nstate\n"
                                       "tap btnReceive\nback\nwait 2\nsettle\nstate\n" +
                                       kFlushEvents);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 5u);
  const json& first = run.states[0];
  EXPECT_EQ(first["popups"], json::array({"DailyPremiumRewardController"})) << "a fresh game opens with it";
  EXPECT_TRUE(Contains(first["texts"], "Daily Reward")) << first["texts"];
  EXPECT_EQ(first["record"]["coin"], 0);

  const json& closed = run.states[1];
  EXPECT_EQ(closed["popups"], json::array());
  EXPECT_EQ(closed["record"]["coin"], 50) << "closing pays as Receive does";
  EXPECT_EQ(closed["record"]["hintItemCount"], 1);
  EXPECT_EQ(closed["record"]["destroyCarItemCount"], 1);

  const json& nextLevel = run.states[2];
  EXPECT_EQ(nextLevel["level"], 2);
  EXPECT_EQ(nextLevel["popups"], json::array()) << "the second level start of the day offers nothing";

  const json& nextDay = run.states[3];
  EXPECT_EQ(nextDay["level"], 3);
  EXPECT_EQ(nextDay["popups"], json::array({"DailyPremiumRewardController"})) << "the first level start of a new day";
  const json& paid = run.states[4];
  EXPECT_EQ(paid["popups"], json::array());
  // Compares with the state just before Receive, so whatever the two wins paid in between does not
  // count. A second payment from the back key would make the difference 100.
  EXPECT_EQ(paid["record"]["coin"].get<int>() - nextDay["record"]["coin"].get<int>(), 50)
      << "Receive and then the back key while the icons fly pay once";
  EXPECT_EQ(paid["record"]["hintItemCount"].get<int>() - nextDay["record"]["hintItemCount"].get<int>(), 1);

  const std::vector<json> gold = Events(data.path, "gold_earned");
  // One event for the reward that was closed and one for the reward received; the back key pressed
  // after Receive must not add a third.
  ASSERT_EQ(gold.size(), 2u);
  for (const json& event : gold) {
    EXPECT_EQ(event["quantity"], "50");
    EXPECT_EQ(event["location"], "daily_premium_reward");
  }
  for (const char* name : {"hint_earned", "destroycar_earned"}) {
    int daily = 0;
    // The comparison adds 1 for a match and 0 otherwise, so a chest's event with the location
    // "normal" leaves the count alone.
    for (const json& event : Events(data.path, name)) daily += event["location"] == "daily_premium_reward";
    EXPECT_EQ(daily, 2) << name;
  }
}

// The day must be marked as spent together with the payment and not when Receive is pressed.
// Otherwise a stop during the flight would cost the player the reward.
TEST(DriveRewards, AGameStoppedBetweenTheDailyPopupAndItsGrantOffersTheRewardAgain) {
  TemporaryFolder data;
  DriveOptions options;
  options.assetsFolder = GRIDLOT_ASSETS_DIR;
  options.dataFolder = data.path;
  {
    // The inner scope destroys the first session before the store is read and a second session
    // opens on the same folder.
    auto opened = DriveSession::Open(options);
    ASSERT_TRUE(opened.IsOk()) << opened.ErrorMessage();
    // Receive pressed; the game is stopped while the icons fly, saving as a stop does.
    ASSERT_TRUE(opened.Value()->RunLines("settle\ntap btnReceive\nwait 0.3\n").IsOk());
    EXPECT_EQ(DataManager::Instance().coin, 0) << "no coins while the hint icon is still flying";
    opened.Value()->Leave();
  }
  // Leave() has saved the record by now, so the 0 shows that the date was still unset at the stop.
  EXPECT_EQ(SavedRecord(data.path).lastReceivePremiumRewardDate, 0) << "the day was not spent";

  auto again = DriveSession::Open(options);
  ASSERT_TRUE(again.IsOk()) << again.ErrorMessage();
  std::vector<std::string> states;
  ASSERT_TRUE(again.Value()->RunLines("settle\nstate\ntap btnReceive\nwait 2\nsettle\n", &states).IsOk());
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(json::parse(states[0])["popups"], json::array({"DailyPremiumRewardController"}));
  EXPECT_EQ(DataManager::Instance().coin, 50);
  again.Value().reset();  // killed without a save: the grant was saved as it was made
  const DataManager saved = SavedRecord(data.path);
  EXPECT_EQ(saved.coin, 50);
  EXPECT_EQ(saved.hintItemCount, 1);
  EXPECT_NE(saved.lastReceivePremiumRewardDate, 0) << "the day is spent with the grant";
}

// Watching one video takes the stock from 0 to 1, and the popup then closes by itself.
TEST(DriveRewards, APowerUpButtonWithNoStockOffersOneForAVideo) {
  TemporaryFolder data;
  // Level 1 won from a record at the fourth level: the game moves on to a level without a tutorial.
  const DriveRun run = Drive(data, std::string(kTakeTheDailyReward) + "set CurrentLevelId 3\nset ActualLevelId 3\n" +
                                       "win\nsettle\nclose PopupRewardController\nwait 2\nsettle\n" +
                                       "set hintItemCount 0\ntap btnHint\nsettle\nstate\n"
                                       "tap OnWatchVideoClicked\nwait 2\nsettle\nstate\n" +
                                       kFlushEvents);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 2u);
  const json& offer = run.states[0];
  EXPECT_EQ(offer["popups"], json::array({"PopupWatchVideoForRewardController"}));
  EXPECT_TRUE(Contains(offer["texts"], "x1")) << offer["texts"];
  const json& rewarded = run.states[1];
  EXPECT_EQ(rewarded["popups"], json::array()) << "the popup closes when the icon lands";
  EXPECT_EQ(rewarded["record"]["hintItemCount"], 1);
  EXPECT_EQ(SavedRecord(data.path).hintItemCount, 1);

  EXPECT_EQ(Events(data.path, "out_of_hint_screen").size(), 1u);
  int videoHints = 0;
  for (const json& event : Events(data.path, "hint_earned")) {
    // The daily reward also logs a hint_earned event, and a chest may do so too; the location
    // keeps the one earned by the video.
    if (event["location"] != "out_of_help_item_normal") continue;
    ++videoHints;
    EXPECT_EQ(event["quantity"], "1");
    EXPECT_EQ(event["level"], "4");
  }
  EXPECT_EQ(videoHints, 1);
}

}  // namespace
}  // namespace gridlot
