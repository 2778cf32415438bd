// The missions, the garage and the skin store played through `gridlot drive` on the shipped
// content, from a fresh or a prepared player record in a data folder: what the screens show,
// what the saved player record and StoreData.dat hold afterwards, and what a restart reads.
//
// Shipped car skins in store order: 1 Classic (default), 2 Candy (4 pieces), 3 Police (5 pieces),
// 4 Retro, 5 Sport (6 pieces), 6 Taxi, 7 Neon; the missions lie skin by skin in that order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "main/command_run.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"
#include "progress/store_save_data.h"

namespace gridlot {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Product ids as the store record holds them. The tests use them both to prepare owned skins and
// to check which were won.
constexpr int kCandy = 2, kPolice = 3, kRetro = 4, kTaxi = 6, kNeon = 7;
// Contains compares whole texts, so the two trailing spaces are part of the match.
constexpr const char* kNotEnoughCoins = "金币不足！  ";

// One data folder per test. Drive calls that share the object act as restarts of the same
// installation, and the folder goes when the object leaves scope.
struct TemporaryFolder {
  fs::path path;
  TemporaryFolder() {
    // mkdtemp overwrites the six X characters in place, so the pattern must end with them and live
    // in a writable string.
    std::string pattern = (fs::temp_directory_path() / "gridlot-garage-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() { fs::remove_all(path); }
};

struct DriveRun : CommandRun {
  std::vector<json> states;
};

// Runs the script after the day's reward a fresh game opens with (docs/rewards.md): the back key
// takes it, 50 coins, a hint and a destroy-car; on a day already paid nothing is open and the
// close does nothing.
DriveRun Drive(const TemporaryFolder& data, const std::string& script) {
  const fs::path file = data.path / "script.txt";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // RunDrive opens the script.
  std::ofstream(file) << "close DailyPremiumRewardController\nsettle\n" << script;
  DriveRun run;
  // Only the inherited exit code and texts are assigned here; the states are filled from the
  // output below.
  static_cast<CommandRun&>(run) =
      RunCommand(RunDrive, {file.string(), "--data-dir", data.path.string(), "--assets", GRIDLOT_ASSETS_DIR});
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    // With exceptions turned off, a line that is not JSON comes back as discarded and is skipped.
    // The tests therefore check the number of states before they index into them.
    json state = json::parse(line, nullptr, false);
    if (!state.is_discarded()) run.states.push_back(std::move(state));
  }
  return run;
}

// A player record written to the folder's store before the game starts, as an earlier run left it.
void WriteRecord(const fs::path& folder, const DataManager& record) {
  auto store = SqlitePreferencesStore::Open(folder);
  // A failed ASSERT returns only from this function, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  ASSERT_TRUE(store.IsOk()) << store.ErrorMessage();
  Result<std::string> text = record.ToJson();
  ASSERT_TRUE(text.IsOk()) << text.ErrorMessage();
  store.Value()->SetString(DataManager::kPreferencesKey, text.Value());
  // Flushed and checked, so a record that could not be written fails here and not later as a
  // puzzling game state.
  ASSERT_TRUE(store.Value()->Flush());
}

DataManager SavedRecord(const fs::path& folder) {
  auto store = SqlitePreferencesStore::Open(folder);
  EXPECT_TRUE(store.IsOk()) << store.ErrorMessage();
  // ASSERT macros cannot be used in a function that returns a value. The EXPECT above records the
  // failure, and an empty record is returned so that the store is not used.
  if (!store) return {};
  DataManager::RegisterJsonImporter();
  Result<DataManager> record = DataManager::FromJson(store.Value()->GetString(DataManager::kPreferencesKey));
  EXPECT_TRUE(record.IsOk()) << record.ErrorMessage();
  return record ? std::move(record).Value() : DataManager{};
}

StoreSaveData SavedStore(const fs::path& folder) {
  const StoreSaveDataLoad loaded = StoreSaveData::Load(folder);
  // The origin tells a file that was read from data that came about some other way, which could
  // otherwise pass for a saved store.
  EXPECT_EQ(loaded.origin, StoreSaveDataOrigin::Saved) << "no readable StoreData.dat in " << folder;
  return loaded.data;
}

// The store record of a fresh install with these skins bought as well.
StoreSaveData StoreOwning(std::vector<int32_t> bought) {
  StoreSaveData data;
  // 1 is the default car skin and 101 the default environment; both also count in the sizes of
  // unlockedProductsIds checked below.
  data.unlockedProductsIds = {1, 101};
  data.selectedCharacterSkinId = 1;
  data.selectedEnvironmentSkinId = 101;
  for (int32_t id : bought) data.unlockedProductsIds.push_back(id);
  return data;
}

// Matches an entire text, not a part of one: "300" is not found in "1300", nor "Use" in a longer
// label.
bool Contains(const json& list, const std::string& text) {
  for (const json& item : list) {
    if (item == text) return true;
  }
  return false;
}

bool Has(const std::vector<int32_t>& list, int32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// Reads one field from every mission, in list order. A JSON boolean converts to 0 or 1, so
// isReceived can be read this way too.
std::vector<int> MissionField(const json& state, const char* field) {
  std::vector<int> values;
  for (const json& mission : state["record"]["missionData"]["missions"]) values.push_back(mission[field].get<int>());
  return values;
}

TEST(GarageDrive, AFreshRecordCountsItsFirstSkinsMissionsInTheSavedRecordAsLevelsArePlayed) {
  TemporaryFolder data;
  // The first state is taken before any move. Three swipes then clear level 1, and the second
  // state follows the tap on the win popup's next button.
  const DriveRun run = Drive(data,
                             "state\n"
                             "swipe 3,4:down\nswipe 1,4:right\nswipe 1,1:up\nwait 2\n"
                             "tap PopupWinController/nextButton\nsettle\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 2u) << run.out;

  // Candy's four missions: clear 3 levels, free 15 cars, bump 5 cars, collect 20 stars.
  EXPECT_EQ(MissionField(run.states[0], "index"), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(MissionField(run.states[0], "currentValue"), (std::vector<int>{0, 0, 0, 0}));

  const json& after = run.states[1];
  const std::vector<int> values = MissionField(after, "currentValue");
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0], 1) << "one normal level won";
  EXPECT_EQ(values[1], 3) << "level 1's three cars freed";
  EXPECT_EQ(values[2], 0) << "its tutorial swipes bump nothing";
  EXPECT_GT(values[3], 0);
  // The number of stars is not fixed here; the mission only has to agree with the record's own
  // star count.
  EXPECT_EQ(values[3], after["record"]["countStarForReward"].get<int>()) << "every star of the level counts";

  const DataManager saved = SavedRecord(data.path);
  // Both are optional, so they are checked before the loop dereferences them.
  ASSERT_TRUE(saved.missionData && saved.missionData->missions);
  std::vector<int> savedValues;
  for (const MissionDataItem& mission : *saved.missionData->missions) savedValues.push_back(mission.currentValue);
  EXPECT_EQ(savedValues, values);
  EXPECT_EQ(SavedStore(data.path).selectedCharacterSkinId, 1) << "the default skin is worn and on disk";
}

// Candy has missions 0 to 3, Police 4 to 8 and Sport 9 to 14. With Police already owned, claiming
// Candy's last piece must lead straight to mission 9.
TEST(GarageDrive, ClaimingTheLastPieceMovesOnToTheNextSkinAndOffersTheUnlockForThePiecesSkinsOwned) {
  TemporaryFolder data;
  DataManager record;
  record.CurrentLevelId = 8;
  // With the day's 50 this makes 170, too little for the price of 300, so the first unlock is
  // refused. The script then sets 400, and the second attempt leaves 100.
  record.coin = 120;
  record.missionData.emplace();
  // Candy's missions: three pieces claimed, the fourth (20 stars) completed.
  record.missionData->missions.emplace();
  const int values[] = {3, 15, 5, 20};
  for (int i = 0; i < 4; ++i) {
    MissionDataItem mission(i);
    mission.currentValue = values[i];
    // The fourth mission has reached its 20 stars but is not received, which gives btnClaim
    // something to claim and moves the garage from 3/4 to 4/4.
    mission.isReceived = i < 3;
    record.missionData->missions->push_back(mission);
  }
  ASSERT_NO_FATAL_FAILURE(WriteRecord(data.path, record));
  // Must be on disk before the game starts, since the owned skins set both the unlock price and
  // the next skin to build.
  ASSERT_TRUE(StoreOwning({kPolice}).Save(data.path));  // one piece-built skin owned already

  // The refused unlock is read after 0.3 seconds instead of a settle, while its message should
  // still be on screen.
  const DriveRun run = Drive(data,
                             "state\n"
                             "tap btnBuildCar\nsettle\nstate\n"
                             "tap PopupGarageController/btnClaim\nsettle\nstate\n"
                             "tap PopupGarageController/btnUnlock\nwait 0.3\nstate\n"
                             "set coin 400\n"
                             "tap PopupGarageController/btnUnlock\nsettle\nstate\n"
                             "tap PopupGarageController/btnUse\nsettle\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 6u) << run.out;

  const json& garage = run.states[1];
  EXPECT_EQ(garage["popups"], json::array({"PopupGarageController"}));
  EXPECT_TRUE(Contains(garage["texts"], "3/4")) << garage["texts"];
  EXPECT_TRUE(Contains(garage["texts"], "Collect stars (20/20)")) << garage["texts"];

  // The claim has two effects to check: the record already lists the next skin's missions, all at
  // 0, while the popup still offers the finished Candy.
  const json& claimed = run.states[2];
  EXPECT_TRUE(Contains(claimed["texts"], "4/4")) << claimed["texts"];
  EXPECT_EQ(MissionField(claimed, "index"), (std::vector<int>{9, 10, 11, 12, 13, 14}))
      << "Sport's missions, after Candy's four and Police's five pieces";
  EXPECT_EQ(MissionField(claimed, "currentValue"), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(Contains(claimed["texts"], "300"))
      << "one piece-built skin owned: the second unlock price; " << claimed["texts"];
  EXPECT_TRUE(Contains(claimed["texts"], "Unlock")) << claimed["texts"];
  EXPECT_FALSE(Contains(claimed["texts"], "Use")) << "Unlock comes first: " << claimed["texts"];

  const json& refused = run.states[3];
  EXPECT_TRUE(Contains(refused["texts"], kNotEnoughCoins)) << refused["texts"];
  EXPECT_EQ(refused["record"]["coin"], 120 + 50) << "the written coins and the day's reward";

  const json& bought = run.states[4];
  // 400 less the unlock price of 300.
  EXPECT_EQ(bought["record"]["coin"], 100);
  EXPECT_TRUE(Contains(bought["texts"], "Use")) << bought["texts"];

  const json& worn = run.states[5];
  EXPECT_EQ(worn["popups"], json::array()) << "Use closes the garage";

  const StoreSaveData store = SavedStore(data.path);
  EXPECT_TRUE(Has(store.unlockedProductsIds, kCandy));
  EXPECT_FALSE(Has(store.collectedAllPiecesProduct, kCandy)) << "bought: no longer waiting for its unlock";
  EXPECT_EQ(store.selectedCharacterSkinId, kCandy);
  EXPECT_FALSE(Has(store.notSelectedProductIds, kCandy)) << "worn from the garage: looked at";
  // Read from the folder after the run, so the purchase has reached the disk and not just the
  // printed state.
  EXPECT_EQ(SavedRecord(data.path).coin, 100);
}

// The price rises with the car skins owned: 300 with one, 400 with two, 500 with three. From 1000
// coins the balance goes to 700, then 300, and the third press is refused.
TEST(StoreDrive, RandomSkinsCostByTheSkinsOwnedAndAreNeverChargedWhenNoneIsLeft) {
  TemporaryFolder data;
  // Each reward popup is closed before the next press on the store panel beneath it.
  const DriveRun run = Drive(data,
                             "set coin 1000\n"
                             "tap OnStoreClicked\nsettle\nstate\n"
                             "tap StorePanelController/RandomOnClick\nsettle\nstate\n"
                             "close PopupSkinRewardController\nwait 0.5\n"
                             "tap StorePanelController/RandomOnClick\nsettle\nstate\n"
                             "close PopupSkinRewardController\nwait 0.5\n"
                             "tap StorePanelController/RandomOnClick\nwait 0.3\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 4u) << run.out;
  EXPECT_TRUE(Contains(run.states[0]["texts"], "300")) << "one car skin owned: the first price";
  EXPECT_EQ(run.states[1]["record"]["coin"], 700);
  EXPECT_EQ(run.states[1]["popups"], json::array({"StorePanelController", "PopupSkinRewardController"}));
  EXPECT_TRUE(Contains(run.states[1]["texts"], "400")) << "the next one costs the second price";
  EXPECT_EQ(run.states[2]["record"]["coin"], 300);
  EXPECT_EQ(run.states[3]["record"]["coin"], 300) << "500 is more than 300";
  EXPECT_TRUE(Contains(run.states[3]["texts"], kNotEnoughCoins)) << run.states[3]["texts"];

  StoreSaveData store = SavedStore(data.path);
  std::set<int32_t> won;
  for (int32_t id : store.unlockedProductsIds) {
    // Leaves out the two defaults, so the set holds just what the two presses won.
    if (id != 1 && id != 101) won.insert(id);
  }
  // A set drops repeats, so a size of 2 also shows that the second draw did not give the first
  // skin again.
  ASSERT_EQ(won.size(), 2u);
  // The draw is random, so the test can only require one of the three skins sold this way. Candy,
  // Police and Sport are built from pieces instead.
  for (int32_t id : won) EXPECT_TRUE(id == kRetro || id == kTaxi || id == kNeon) << id << " is not won in the store";
  EXPECT_TRUE(won.count(store.selectedCharacterSkinId)) << "the skin just won is worn";

  // Every store skin owned: a press takes nothing.
  TemporaryFolder full;
  ASSERT_NO_FATAL_FAILURE(WriteRecord(full.path, DataManager{}));  // without a record the garage starts afresh
  ASSERT_TRUE(StoreOwning({kRetro, kTaxi, kNeon}).Save(full.path));
  const DriveRun none = Drive(full,
                              "set coin 5000\ntap OnStoreClicked\nsettle\n"
                              "tap StorePanelController/RandomOnClick\nsettle\nstate\n");
  ASSERT_EQ(none.exitCode, 0) << none.err;
  ASSERT_EQ(none.states.size(), 1u);
  EXPECT_EQ(none.states[0]["record"]["coin"], 5000);
  // No PopupSkinRewardController on top means no skin was handed out, just as the unchanged 5000
  // shows that nothing was charged.
  EXPECT_EQ(none.states[0]["popups"], json::array({"StorePanelController"}));
}

TEST(StoreDrive, CoinsForAVideoWaitTwelveHoursWithTheCountdownOnTheCover) {
  TemporaryFolder data;
  // Videos are ready a few seconds after the start; `settle` waits out the video itself.
  const DriveRun run = Drive(data,
                             "wait 4.5\ntap OnStoreClicked\nsettle\n"
                             "tap StorePanelController/WatchAdOnClick\nsettle\nstate\n"
                             "wait 30\nstate\n"
                             "clock 43200\nwait 0.1\nstate\n"
                             "tap StorePanelController/WatchAdOnClick\nsettle\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 4u) << run.out;
  EXPECT_EQ(run.states[0]["record"]["coin"], 50 + 50) << "the day's reward and the video's coins";
  EXPECT_NE(run.states[0]["record"]["lastTimeWatchAdGetGold"], "01/01/0001 00:00:00");
  // Thirty seconds after the video the cover should read about 11:59:30. The pattern takes
  // 11:59:20 to 11:59:39, which leaves room for the time spent settling.
  const std::regex countdown("11:59:(2|3)[0-9]");
  bool shown = false;
  for (const json& text : run.states[1]["texts"]) shown = shown || std::regex_match(text.get<std::string>(), countdown);
  EXPECT_TRUE(shown) << "half a minute later the cover counts down from 12 hours: " << run.states[1]["texts"];
  // The script moved the clock on by 43200 seconds, which is twelve hours, so no text of the form
  // 00:00:00 may remain on screen.
  for (const json& text : run.states[2]["texts"])
    EXPECT_FALSE(std::regex_match(text.get<std::string>(), std::regex("\\d\\d:\\d\\d:\\d\\d"))) << text;
  EXPECT_EQ(run.states[3]["record"]["coin"], 50 + 100) << "twelve hours on, the offer is back";

  // Within the twelve hours the cover takes the press: the video button cannot be reached.
  const DriveRun early = Drive(data, "tap OnStoreClicked\nsettle\ntap StorePanelController/WatchAdOnClick\n");
  // The tap cannot reach its button, so the script itself fails, and the error names the widget in
  // the way.
  EXPECT_EQ(early.exitCode, 2);
  EXPECT_NE(early.err.find("adButtonCover"), std::string::npos) << early.err;
  // Still 150: the blocked press paid nothing, and the restart brought no second daily reward.
  EXPECT_EQ(SavedRecord(data.path).coin, 50 + 100);
}

TEST(StoreDrive, TheStoreRecordSurvivesARestartAndASaveKilledHalfWay) {
  TemporaryFolder data;
  // 300 coins pay for exactly one random skin, so the balance must still be 0 at the end.
  ASSERT_EQ(Drive(data, "set coin 300\ntap OnStoreClicked\nsettle\ntap StorePanelController/RandomOnClick\nsettle\n")
                .exitCode,
            0);
  const StoreSaveData first = SavedStore(data.path);
  // The two defaults and the skin just won.
  ASSERT_EQ(first.unlockedProductsIds.size(), 3u);
  // A later save that died before its rename leaves only a partial temporary file.
  std::ofstream(data.path / StoreSaveData::kTemporaryFileName) << "{\"unlockedProductsIds\":[1,";

  // Starts on the same folder with the broken temporary file beside the good store record; the
  // game must read the latter.
  const DriveRun again = Drive(data, "tap OnStoreClicked\nsettle\nstate\n");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(Contains(again.states.at(0)["texts"], "400")) << "two car skins owned after the restart";
  const StoreSaveData second = SavedStore(data.path);
  // Nothing is bought in the second run, so the list must match in both content and order.
  EXPECT_EQ(second.unlockedProductsIds, first.unlockedProductsIds);
  EXPECT_EQ(second.selectedCharacterSkinId, first.selectedCharacterSkinId);
  EXPECT_EQ(SavedRecord(data.path).coin, 0);
}

// The example of docs/drive/ plays to its end (its photographs left out: they need GL).
TEST(GarageDrive, TheDocumentedGarageAndStoreScriptPlaysToItsEnd) {
  std::ifstream file(std::string(GRIDLOT_SOURCE_DIR) + "/docs/drive/garage_and_store.txt");
  ASSERT_TRUE(file.is_open());
  std::string script;
  for (std::string line; std::getline(file, line);) {
    // rfind with position 0 can match only at the start of the line, so this drops the photograph
    // commands and keeps lines that merely contain the word.
    if (line.rfind("shot ", 0) != 0) script += line + "\n";
  }
  TemporaryFolder data;
  const DriveRun run = Drive(data, script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The script has to contain exactly two state commands; changing them in the documentation
  // breaks the checks below.
  ASSERT_EQ(run.states.size(), 2u) << run.out;
  EXPECT_EQ(MissionField(run.states[0], "isReceived"), (std::vector<int>{1, 0, 0, 0})) << "the first piece claimed";
  EXPECT_EQ(run.states[1]["popups"], json::array());
  const StoreSaveData store = SavedStore(data.path);
  EXPECT_EQ(store.unlockedProductsIds.size(), 3u);
  // Relies on a won skin being added at the end of the list, after the defaults 1 and 101.
  EXPECT_EQ(store.selectedCharacterSkinId, store.unlockedProductsIds.back()) << "the skin won is worn";
}

}  // namespace
}  // namespace gridlot
