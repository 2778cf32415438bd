// The player record: its stored text, what reading keeps and skips, the fresh record, the
// padding of the challenge lists, and what happens to text that cannot be read.
#include "progress/data_manager.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <string>

#include "platform/services/log.h"
#include "progress/record_counts.h"
#include "progress/record_json_conversions.h"
#include "progress/store_save_data.h"
#include "progress_test_support.h"

namespace gridlot {
namespace {

using testing_support::PlayerRecordTest;

// Written out member by member from the record's field table: compact, declaration order,
// 0 → 0.0 for the double, the date-time zero value as 01/01/0001 00:00:00, null for the
// missions record that only Init creates.
const std::string kFreshRecordText =
    "{\"CurrentLevelId\":0,\"ActualLevelId\":0,\"challengeDatas\":[],\"challengeEasyDatas\":[],"
    "\"missionData\":null,\"didShowChallengeTutorial\":false,"
    "\"needShowChallengeTutorialInChallengePanel\":true,"
    "\"energyData\":{\"energy\":5,\"timeToRegainEnergy\":\"01/01/0001 00:00:00\"},"
    "\"lastReceivePremiumRewardDate\":0,\"countSessionPlayed\":0,\"coin\":0,"
    "\"lastTimeWatchAdGetGold\":\"01/01/0001 00:00:00\","
    "\"numberOfInterstialRequest\":0,\"numberOfInterstialRequestFailed\":0,\"numberOfInterstialShow\":0,"
    "\"numberOfInterstialShowFailed\":0,\"numberOfInterstialReady\":0,\"numberOfInterstialNotReady\":0,"
    "\"numberOfInterstialRequestSuccess\":0,\"numberOfInterstialAdClicked\":0,"
    "\"numberOfBannerRequest\":0,\"numberOfBannerRequestFailed\":0,\"numberOfBannerShow\":0,\"numberOfBannerClick\":0,"
    "\"numberOfRewardedVideoShow\":0,\"numberOfRewardedVideoShowFailed\":0,\"numberOfRewardedVideoFinish\":0,"
    "\"numberOfRewardedVideoClicked\":0,\"numberOfRewardedVideoReady\":0,\"numberOfRewardedVideoNotReady\":0,"
    "\"numberOfBannerReady\":0,\"countGamePlayed\":0,\"countStarForReward\":0,"
    "\"cachedImpressionValue2\":0.0,\"cachedImpressionCounts\":null,"
    "\"numberOfChestReceived\":0,\"hintItemCount\":0,\"destroyCarItemCount\":0,\"destroyObstacleItemCount\":0,"
    "\"removeAmbulanceClockItemCount\":0,"
    "\"didShowMoveLeftTutorialNormal\":false,\"didShowMoveLeftTutorialChallenge\":false,"
    "\"didShowAmbulanceTutorial\":false,\"didShowRedGreenBollardTutorial\":false,\"didShowTimeTutorial\":false,"
    "\"didShowSpecificCarTypeTutorial\":false,\"didShowVIPTutorial\":false,\"didShowRobotTutorial\":false,"
    "\"didShowRedirectingArrowTutorial\":false,\"didShowTutorialSkin\":false,\"didOpenSkinPanel\":false}";

// Every member away from its fresh value; numbers chosen to exercise the number forms.
DataManager FilledRecord() {
  // Must stay in step with kFilledRecordText, which is the text expected for exactly these values.
  // The advertising counters run from 1 to 19 in the order they are written, so two members
  // swapped in the writer show up as a difference in the text.
  DataManager record;
  record.CurrentLevelId = 42;
  record.ActualLevelId = 37;
  // Three states of an entry: cleared in 12 moves, played but not cleared, and untouched. Only the
  // first counts as cleared, because a move count of 0 means no clear even when the entry was
  // played.
  record.challengeDatas = {{12, true}, {0, true}, {0, false}};
  record.challengeEasyDatas = {{7, true}};
  MissionData missions;
  missions.currentMissionIndex = 3;
  missions.currentMission = MissionDataItem(2);
  missions.timeReset = DateTime::FromParts(2024, 2, 29, 23, 59, 58);
  missions.missions = std::vector<MissionDataItem>{MissionDataItem(4), MissionDataItem(5)};
  (*missions.missions)[0].currentValue = 10;
  (*missions.missions)[0].isReceived = true;
  (*missions.missions)[1].currentValue = 3;
  record.missionData = missions;
  record.didShowChallengeTutorial = true;
  record.needShowChallengeTutorialInChallengePanel = false;
  record.energyData.energy = -1;
  // The extra 0.75 seconds must not appear in the text, which ends in 09:05:00.
  record.energyData.timeToRegainEnergy = DateTime::FromParts(2024, 7, 1, 9, 5, 0).AddSeconds(0.75);
  record.lastReceivePremiumRewardDate = -8585213412854775808;  // a local-kind binary date
  record.countSessionPlayed = 9;
  record.coin = 2147483647;
  record.lastTimeWatchAdGetGold = DateTime::FromParts(2023, 12, 31, 13, 4, 5);
  record.numberOfInterstialRequest = 1;
  record.numberOfInterstialRequestFailed = 2;
  record.numberOfInterstialShow = 3;
  record.numberOfInterstialShowFailed = 4;
  record.numberOfInterstialReady = 5;
  record.numberOfInterstialNotReady = 6;
  record.numberOfInterstialRequestSuccess = 7;
  record.numberOfInterstialAdClicked = 8;
  record.numberOfBannerRequest = 9;
  record.numberOfBannerRequestFailed = 10;
  record.numberOfBannerShow = 11;
  record.numberOfBannerClick = 12;
  record.numberOfRewardedVideoShow = 13;
  record.numberOfRewardedVideoShowFailed = 14;
  record.numberOfRewardedVideoFinish = 15;
  record.numberOfRewardedVideoClicked = 16;
  record.numberOfRewardedVideoReady = 17;
  record.numberOfRewardedVideoNotReady = 18;
  record.numberOfBannerReady = 19;
  record.countGamePlayed = 120;
  record.countStarForReward = 14;
  // Small enough to be written with an exponent, as 1E-05. The quotes inside the unit name on the
  // next line exercise string escaping.
  record.cachedImpressionValue2 = 0.00001;
  record.cachedImpressionCounts = std::vector<CachedImpressionCountData>{{"rewarded \"main\"", 3}, {"banner", 0}};
  record.numberOfChestReceived = 2;
  record.hintItemCount = 3;
  record.destroyCarItemCount = -2;
  record.didShowMoveLeftTutorialNormal = true;
  record.didShowAmbulanceTutorial = true;
  record.didShowTimeTutorial = true;
  record.didShowVIPTutorial = true;
  record.didShowRedirectingArrowTutorial = true;
  record.didOpenSkinPanel = true;
  return record;
}

// Expected output for FilledRecord() and also the input of SaveAndLoadChangeNothing, which
// searches it for the coin member, so a change to that value has to be made there too. Date-times
// are month first on a 24-hour clock: 1 July 2024, 9:05 is 07/01/2024 09:05:00.
const std::string kFilledRecordText =
    "{\"CurrentLevelId\":42,\"ActualLevelId\":37,"
    "\"challengeDatas\":[{\"moveUsed\":12,\"playedForFirstTime\":true},{\"moveUsed\":0,\"playedForFirstTime\":true},"
    "{\"moveUsed\":0,\"playedForFirstTime\":false}],"
    "\"challengeEasyDatas\":[{\"moveUsed\":7,\"playedForFirstTime\":true}],"
    "\"missionData\":{\"currentMissionIndex\":3,\"currentMission\":{\"index\":2,\"currentValue\":0,\"isReceived\":false},"
    "\"timeReset\":\"02/29/2024 23:59:58\",\"missions\":[{\"index\":4,\"currentValue\":10,\"isReceived\":true},"
    "{\"index\":5,\"currentValue\":3,\"isReceived\":false}]},"
    "\"didShowChallengeTutorial\":true,\"needShowChallengeTutorialInChallengePanel\":false,"
    "\"energyData\":{\"energy\":-1,\"timeToRegainEnergy\":\"07/01/2024 09:05:00\"},"
    "\"lastReceivePremiumRewardDate\":-8585213412854775808,\"countSessionPlayed\":9,\"coin\":2147483647,"
    "\"lastTimeWatchAdGetGold\":\"12/31/2023 13:04:05\","
    "\"numberOfInterstialRequest\":1,\"numberOfInterstialRequestFailed\":2,\"numberOfInterstialShow\":3,"
    "\"numberOfInterstialShowFailed\":4,\"numberOfInterstialReady\":5,\"numberOfInterstialNotReady\":6,"
    "\"numberOfInterstialRequestSuccess\":7,\"numberOfInterstialAdClicked\":8,"
    "\"numberOfBannerRequest\":9,\"numberOfBannerRequestFailed\":10,\"numberOfBannerShow\":11,\"numberOfBannerClick\":12,"
    "\"numberOfRewardedVideoShow\":13,\"numberOfRewardedVideoShowFailed\":14,\"numberOfRewardedVideoFinish\":15,"
    "\"numberOfRewardedVideoClicked\":16,\"numberOfRewardedVideoReady\":17,\"numberOfRewardedVideoNotReady\":18,"
    "\"numberOfBannerReady\":19,\"countGamePlayed\":120,\"countStarForReward\":14,"
    "\"cachedImpressionValue2\":1E-05,"
    "\"cachedImpressionCounts\":[{\"adUnitName\":\"rewarded \\\"main\\\"\",\"count\":3},{\"adUnitName\":\"banner\",\"count\":0}],"
    "\"numberOfChestReceived\":2,\"hintItemCount\":3,\"destroyCarItemCount\":-2,\"destroyObstacleItemCount\":0,"
    "\"removeAmbulanceClockItemCount\":0,"
    "\"didShowMoveLeftTutorialNormal\":true,\"didShowMoveLeftTutorialChallenge\":false,"
    "\"didShowAmbulanceTutorial\":true,\"didShowRedGreenBollardTutorial\":false,\"didShowTimeTutorial\":true,"
    "\"didShowSpecificCarTypeTutorial\":false,\"didShowVIPTutorial\":true,\"didShowRobotTutorial\":false,"
    "\"didShowRedirectingArrowTutorial\":true,\"didShowTutorialSkin\":false,\"didOpenSkinPanel\":true}";

// A failed conversion is reported as a test failure and gives an empty string, so the caller
// carries on without taking the value of a failed result.
std::string TextOf(const DataManager& record) {
  Result<std::string> text = record.ToJson();
  EXPECT_TRUE(text) << text.ErrorMessage();
  return text ? text.Value() : std::string();
}

// The stream is a temporary, destroyed at the end of the statement, so the contents are flushed
// and the file closed before the caller goes on. Binary mode keeps the bytes as given.
void WriteFile(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

using DataManagerTest = PlayerRecordTest;

// The preferences store has no record yet, but a store file with products 1 and 5 is planted
// first. A garage without a record must not carry over into a new game, so the first Instance()
// call has to remove it.
TEST_F(DataManagerTest, FirstStartSavesTheFreshRecordAtOnceAndStartsAFreshGarage) {
  WriteFile(StoreFile(), "{\"unlockedProductsIds\":[1,5]}");
  counts_ = {4, 2};

  DataManager& record = DataManager::Instance();

  // The stored text still has empty lists and a null missionData, while the record in memory
  // already has 4 and 2 entries and a missions record. What Init adds reaches the store only with
  // a later save.
  EXPECT_EQ(StoredText(), kFreshRecordText);  // saved before Init repaired anything
  EXPECT_FALSE(std::filesystem::exists(StoreFile()));
  EXPECT_TRUE(record.needShowChallengeTutorialInChallengePanel);
  EXPECT_EQ(record.challengeDatas.size(), 4u);
  EXPECT_EQ(record.challengeEasyDatas.size(), 2u);
  ASSERT_TRUE(record.missionData.has_value());
  // Init creates the missions record but leaves its list unset, so code that reads the list has to
  // check for it first.
  EXPECT_FALSE(record.missionData->missions.has_value());
  EXPECT_EQ(record.missionData->timeReset, DateTime());

  Restart();  // the fresh record was flushed, not only set
  EXPECT_EQ(StoredText(), kFreshRecordText);
}

TEST_F(DataManagerTest, FilledRecordIsWrittenInTheFixedTextForm) {
  // The assignment replaces the record after Instance() has loaded and repaired it, so the lists
  // go out with 3 and 1 entries as given. The coin count is also written at the int32 maximum: the
  // count limit is applied when loading, not when saving.
  DataManager::Instance() = FilledRecord();
  ASSERT_TRUE(DataManager::Save());
  EXPECT_EQ(StoredText(), kFilledRecordText);
}

TEST_F(DataManagerTest, SaveAndLoadChangeNothing) {
  // The text goes into the store directly, before the first Instance() call, so that call takes
  // the loading path and not the first-start path.
  store_->SetString(DataManager::kPreferencesKey, kFilledRecordText);
  ASSERT_TRUE(store_->Flush());
  counts_ = {3, 1};  // as long as the stored lists: nothing to pad

  // Everything comes back as written, except the int32 edge, which loading keeps within the
  // record's count limit.
  std::string expected = kFilledRecordText;
  // The 17 characters replaced are the quoted name, the colon and the ten digits (6 + 1 + 10). The
  // new value also has ten digits, and the rest of the text stays as it was.
  expected.replace(expected.find("\"coin\":2147483647"), 17, "\"coin\":1000000000");
  (void)DataManager::Instance();
  ASSERT_TRUE(DataManager::Save());
  EXPECT_EQ(StoredText(), expected);

  // A second round trip starts from the text just saved. It has to give the same text again, which
  // shows that the limit changes a value once and then leaves it alone.
  Restart();
  EXPECT_EQ(TextOf(DataManager::Instance()), expected);
  const DataManager& record = DataManager::Instance();
  EXPECT_EQ(record.lastReceivePremiumRewardDate, -8585213412854775808);
  EXPECT_EQ(record.cachedImpressionValue2, 0.00001);
  ASSERT_TRUE(record.cachedImpressionCounts.has_value());
  EXPECT_EQ((*record.cachedImpressionCounts)[0].adUnitName, "rewarded \"main\"");
  // The entry with 12 moves is cleared; the one with 0 moves is not, although its
  // playedForFirstTime is true.
  EXPECT_TRUE(record.challengeDatas[0].IsCleared());
  EXPECT_FALSE(record.challengeDatas[1].IsCleared());
}

TEST_F(DataManagerTest, SavedDateTimesLoseTheirFractionOfASecond) {
  DataManager& record = DataManager::Instance();
  const DateTime whole = DateTime::FromParts(2025, 1, 2, 3, 4, 5);
  // The fraction is cut off, not rounded: 03:04:05.999 comes back as 03:04:05 and not as 03:04:06.
  record.lastTimeWatchAdGetGold = whole.AddSeconds(0.999);
  ASSERT_TRUE(DataManager::Save());

  Restart();
  EXPECT_EQ(DataManager::Instance().lastTimeWatchAdGetGold, whole);
}

TEST_F(DataManagerTest, EmptyObjectGivesTheConstructorValues) {
  // An empty object is readable text, so neither the rescue nor the fresh start applies. The
  // members keep what the constructor gives them, and Init then pads the lists to 2 and 3 and adds
  // the missions record.
  store_->SetString(DataManager::kPreferencesKey, "{}");
  counts_ = {2, 3};

  const DataManager& record = DataManager::Instance();

  EXPECT_FALSE(record.needShowChallengeTutorialInChallengePanel);  // true belongs to ResetToDefault only
  EXPECT_EQ(record.energyData.energy, 5);
  EXPECT_EQ(record.energyData.timeToRegainEnergy, DateTime());
  EXPECT_EQ(record.coin, 0);
  EXPECT_EQ(record.lastTimeWatchAdGetGold, DateTime());
  EXPECT_FALSE(record.cachedImpressionCounts.has_value());
  EXPECT_EQ(record.challengeDatas.size(), 2u);
  EXPECT_EQ(record.challengeEasyDatas.size(), 3u);
  EXPECT_TRUE(record.missionData.has_value());
  EXPECT_EQ(StoredText(), "{}");  // loading writes nothing
}

// The rule holds at each depth: energyData gives only its energy and keeps the zero date, and the
// mission item gives only its index and keeps a current value of 0.
TEST_F(DataManagerTest, MembersMissingFromTheTextKeepTheirConstructorValues) {
  store_->SetString(DataManager::kPreferencesKey,
                    "{\"coin\":12,\"energyData\":{\"energy\":2},\"missionData\":{\"missions\":[{\"index\":7}]}}");

  const DataManager& record = DataManager::Instance();

  EXPECT_EQ(record.coin, 12);
  EXPECT_EQ(record.energyData.energy, 2);
  EXPECT_EQ(record.energyData.timeToRegainEnergy, DateTime());
  // Both optionals are checked with ASSERT because the lines below dereference them; EXPECT would
  // let the test run on into an unset one.
  ASSERT_TRUE(record.missionData && record.missionData->missions);
  ASSERT_EQ(record.missionData->missions->size(), 1u);
  EXPECT_EQ((*record.missionData->missions)[0].index, 7);
  EXPECT_EQ((*record.missionData->missions)[0].currentValue, 0);
  EXPECT_FALSE(record.missionData->currentMission.has_value());
  EXPECT_EQ(record.CurrentLevelId, 0);
  EXPECT_FALSE(record.needShowChallengeTutorialInChallengePanel);
}

// The skipped object contains a coin of 99 of its own, which must not reach the record's coin.
// IsCleared is computed by a method and is not a stored member, so as a key it is unknown too,
// both at the top level and inside a challenge entry.
TEST_F(DataManagerTest, UnknownMembersAreSkippedWithTheirWholeValue) {
  store_->SetString(DataManager::kPreferencesKey,
                    "{\"oldFeature\":{\"a\":[1,{\"b\":null}],\"coin\":99},\"coin\":5,"
                    "\"energyData\":{\"energy\":3,\"maxEnergy\":\"x\",\"extra\":[[]]},"
                    "\"IsCleared\":true,\"challengeDatas\":[{\"moveUsed\":4,\"IsCleared\":false}],\"tail\":1.5}");

  const DataManager& record = DataManager::Instance();

  EXPECT_EQ(record.coin, 5);
  EXPECT_EQ(record.energyData.energy, 3);
  ASSERT_EQ(record.challengeDatas.size(), 1u);
  EXPECT_EQ(record.challengeDatas[0].moveUsed, 4);
  // Unknown members are not carried along, so the next save drops them from the stored text.
  EXPECT_EQ(TextOf(record).find("oldFeature"), std::string::npos);
}

// A null list counts as an empty one and is then padded, and a null energyData ends up with the
// default 5. cachedImpressionCounts is different: null is a proper value for it, so it stays unset
// and is written back as null.
TEST_F(DataManagerTest, NullListsAndRecordsAreRepairedByInit) {
  store_->SetString(DataManager::kPreferencesKey,
                    "{\"challengeDatas\":null,\"challengeEasyDatas\":null,\"missionData\":null,\"energyData\":null,"
                    "\"cachedImpressionCounts\":null}");
  counts_ = {2, 1};

  const DataManager& record = DataManager::Instance();

  EXPECT_EQ(record.challengeDatas.size(), 2u);
  EXPECT_EQ(record.challengeEasyDatas.size(), 1u);
  EXPECT_EQ(record.energyData.energy, 5);
  ASSERT_TRUE(record.missionData.has_value());
  EXPECT_FALSE(record.cachedImpressionCounts.has_value());
  ASSERT_TRUE(DataManager::Save());
  EXPECT_NE(StoredText().find("\"cachedImpressionCounts\":null"), std::string::npos);
}

// A stored record's lists grow with the authored lists and never shrink.
TEST_F(DataManagerTest, ChallengeListsArePaddedToTheAuthoredCounts) {
  struct Case {
    int authored;
    size_t expected;
  };
  // Twelve entries are stored each time. With 15 authored, three are added; with 10 the surplus
  // two are kept, so a shorter authored list costs the player no results; with 12 nothing changes.
  for (const Case& test_case : {Case{15, 15}, Case{10, 12}, Case{12, 12}}) {
    SCOPED_TRACE(test_case.authored);
    DataManager stored;
    // Move counts run from 1 to 12 in one list and from 20 to 31 in the other, so the entry at
    // index 11 tells both its position and its list: 12 or 31.
    for (int index = 0; index < 12; ++index) {
      stored.challengeDatas.push_back({index + 1, true});
      stored.challengeEasyDatas.push_back({index + 20, true});
    }
    store_->SetString(DataManager::kPreferencesKey, TextOf(stored));
    counts_ = {test_case.authored, test_case.authored};
    // Instance() keeps one record for the whole process, so the record of the previous case has to
    // be dropped before the new text can be loaded. The services are handed over again afterwards,
    // with a callback that reads the current counts_.
    DataManager::ClearStatics();
    DataManager::UseServices({store_.get(), folder_.Path(), [this] { return counts_; }});

    const DataManager& record = DataManager::Instance();

    for (const auto* list : {&record.challengeDatas, &record.challengeEasyDatas}) {
      ASSERT_EQ(list->size(), test_case.expected);
      EXPECT_EQ((*list)[11].moveUsed, list == &record.challengeDatas ? 12 : 31);  // kept
      // Runs only in the case with 15 authored entries, for indexes 12 to 14; the padding must
      // look like challenges not yet played.
      for (size_t index = 12; index < list->size(); ++index) {
        EXPECT_EQ((*list)[index].moveUsed, 0);
        EXPECT_FALSE((*list)[index].playedForFirstTime);
      }
    }
  }
}

// Reading rule: integers are int32 when they fit, else int64; numbers with ".", "e" or "E" are
// doubles; a token fills a field of another type only through a known conversion.
TEST(DataManagerReadingTest, TokensReachFieldsThroughTheConversionTable) {
  // The first case needs the registered int32 to int64 conversion. Registration is shared by the
  // whole process, so the test clears it at its end to keep it from leaking into others.
  DataManager::RegisterJsonImporter();
  struct Case {
    const char* text;
    bool readable;
  };
  // The form of a number decides, not its value: 1e2 equals 100 but is a double, so it cannot fill
  // coin. 3000000000 is above 2147483647 and so becomes an int64, which has no way into a double
  // field, while 3 does. Null is refused for a number but accepted for a string such as
  // adUnitName.
  const Case cases[] = {
      {"{\"lastReceivePremiumRewardDate\":0}", true},  // int32 → int64, registered
      {"{\"lastReceivePremiumRewardDate\":-8585213412854775808}", true},
      {"{\"lastReceivePremiumRewardDate\":1.0}", false},
      {"{\"lastReceivePremiumRewardDate\":9223372036854775808}", false},  // beyond int64
      {"{\"cachedImpressionValue2\":3}", true},  // int32 → double, built in
      {"{\"cachedImpressionValue2\":2E3}", true},
      {"{\"cachedImpressionValue2\":3000000000}", false},  // int64 → double is no conversion
      {"{\"coin\":3000000000}", false},
      {"{\"coin\":-2147483648}", true},
      {"{\"coin\":1.0}", false},
      {"{\"coin\":1e2}", false},
      {"{\"coin\":\"5\"}", false},
      {"{\"coin\":null}", false},
      {"{\"didOpenSkinPanel\":1}", false},
      {"{\"lastTimeWatchAdGetGold\":\"3/5/2024 10:20:30 PM\"}", true},
      {"{\"lastTimeWatchAdGetGold\":\"2024-03-05T10:20:30.5\"}", true},
      {"{\"lastTimeWatchAdGetGold\":\"yesterday\"}", false},
      {"{\"lastTimeWatchAdGetGold\":0}", false},
      {"{\"challengeDatas\":{}}", false},
      {"{\"challengeDatas\":[{\"moveUsed\":true}]}", false},
      {"{\"energyData\":[]}", false},
      {"{\"cachedImpressionCounts\":[{\"adUnitName\":null,\"count\":1}]}", true},
  };
  for (const Case& test_case : cases) {
    Result<DataManager> read = DataManager::FromJson(test_case.text);
    EXPECT_EQ(read.IsOk(), test_case.readable) << test_case.text << " → " << read.ErrorMessage();
  }
  // Being readable is not enough, so two converted values are checked as well. 3/5/2024 is read
  // month first, as 5 March, and 10 PM becomes hour 22.
  Result<DataManager> read = DataManager::FromJson("{\"cachedImpressionValue2\":3,\"lastTimeWatchAdGetGold\":\"3/5/2024 10:20:30 PM\"}");
  ASSERT_TRUE(read);
  EXPECT_EQ(read.Value().cachedImpressionValue2, 3.0);
  EXPECT_EQ(read.Value().lastTimeWatchAdGetGold, DateTime::FromParts(2024, 3, 5, 22, 20, 30));
  RecordJsonConversions::ClearRegistered();
}

TEST(DataManagerReadingTest, AnInt32ReachesTheInt64FieldOnlyOnceTheImporterIsRegistered) {
  // An earlier test may have left the conversion registered, which would make the first read
  // succeed, so the test begins by clearing it.
  RecordJsonConversions::ClearRegistered();
  Result<DataManager> before = DataManager::FromJson("{\"lastReceivePremiumRewardDate\":0}");
  ASSERT_FALSE(before);
  EXPECT_NE(before.ErrorMessage().find("lastReceivePremiumRewardDate"), std::string::npos) << before.ErrorMessage();

  DataManager::RegisterJsonImporter();
  DataManager::RegisterJsonImporter();  // again: harmless
  EXPECT_TRUE(DataManager::FromJson("{\"lastReceivePremiumRewardDate\":0}"));
  RecordJsonConversions::ClearRegistered();
}

TEST(DataManagerReadingTest, ErrorsNameTheKeyAndTheMember) {
  DataManager::RegisterJsonImporter();
  // The first entry is empty and valid, so the path in the message has to carry index 1, the
  // position of the entry that failed.
  Result<DataManager> read = DataManager::FromJson("{\"challengeDatas\":[{},{\"moveUsed\":\"x\"}]}");
  ASSERT_FALSE(read);
  EXPECT_NE(read.ErrorMessage().find("\"Data\""), std::string::npos) << read.ErrorMessage();
  EXPECT_NE(read.ErrorMessage().find("challengeDatas[1].moveUsed"), std::string::npos) << read.ErrorMessage();
  RecordJsonConversions::ClearRegistered();
}

// Unreadable text under "Data" is kept aside before the fresh start, never over an earlier rescue.
TEST_F(DataManagerTest, UnreadableTextIsKeptAsideBeforeAFreshRecord) {
  // Broken syntax is only one way to be unreadable. The list also has valid JSON that is no
  // object, a member of the wrong type, a date with month 13, and a complete object with text
  // after it, which shows that the reader has to consume the whole string.
  const char* unreadable[] = {
      "{\"coin\":12,",  // cut off
      "",
      "null",
      "[1,2]",
      "{\"coin\":\"twelve\"}",
      "{\"energyData\":{\"timeToRegainEnergy\":\"13/40/2024 00:00:00\"}}",
      "{\"coin\":1} trailing",
  };
  for (const char* text : unreadable) {
    SCOPED_TRACE(text);
    // Removes the rescue of the previous case as well. Otherwise the plain rescue key would be
    // taken, and this text would go under a numbered one.
    store_->DeleteAll();
    store_->SetString(DataManager::kPreferencesKey, text);
    DataManager::ClearStatics();
    DataManager::UseServices({store_.get(), folder_.Path(), [this] { return counts_; }});
    // The capture has to be in place before Instance(), because the load inside that call writes
    // the error.
    ScopedLogCapture log;

    const DataManager& record = DataManager::Instance();

    EXPECT_EQ(StoredText(DataManager::kCorruptPreferencesKey), text);
    EXPECT_EQ(StoredText(), kFreshRecordText);
    EXPECT_TRUE(record.needShowChallengeTutorialInChallengePanel);
    EXPECT_EQ(log.Count(LogLevel::Error, "Data.corrupt"), 1u);
  }
}

// Another program may have stored the record as something other than text.
TEST_F(DataManagerTest, ARecordStoredAsANumberBlobOrNullIsKeptAsideToo) {
  // Each case gives the SQL literal to store, the text expected under the rescue key, and the
  // words the log uses for the stored type.
  struct Case {
    const char* sqlValue;
    const char* kept;
    const char* kind;
  } cases[] = {
      {"X'7B22636F696E223A31327D'", "{\"coin\":12}", "a BLOB"},
      {"NULL", "", "NULL"},
      {"42", "42", "an integer"},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.kind);
    // The store is closed before its file is removed, so no open connection holds on to the
    // deleted database. A new file for each case also means that no earlier rescue is in the way.
    store_.reset();
    std::filesystem::remove(folder_.Path() / SqlitePreferencesStore::kFileName);
    {
      // The inner scope closes this store again once the table exists, before the test opens the
      // same file through SQLite itself.
      auto created = SqlitePreferencesStore::Open(folder_.Path());  // makes the table
      ASSERT_TRUE(created) << created.ErrorMessage();
    }
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((folder_.Path() / SqlitePreferencesStore::kFileName).c_str(), &database), SQLITE_OK);
    // The value is spliced in as a literal because the store's SetString can only write text, and
    // the point is a value of another type.
    const std::string insert =
        std::string("INSERT OR REPLACE INTO preferences (key, value) VALUES ('Data', ") + test_case.sqlValue + ")";
    EXPECT_EQ(sqlite3_exec(database, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(database);
    ScopedLogCapture log;
    Restart();

    const DataManager& record = DataManager::Instance();

    // The stored type decides, not the contents: the bytes of the BLOB spell a readable record
    // with 12 coins, yet the game starts fresh with 0.
    EXPECT_EQ(record.coin, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, std::string("the key holds ") + test_case.kind), 1u);
    Restart();  // the rescue and the fresh record were flushed together
    EXPECT_EQ(StoredText(DataManager::kCorruptPreferencesKey), test_case.kept);
    EXPECT_EQ(StoredText(), kFreshRecordText);
  }
}

TEST_F(DataManagerTest, ASecondCorruptionKeepsTheFirstRescue) {
  DataManager::Instance().coin = 700;
  ASSERT_TRUE(DataManager::Save());
  StoreSaveData garage;
  garage.UnlockProduct(3);
  ASSERT_TRUE(garage.Save(folder_.Path()));
  // The same record cut off in the middle of a member name, as if only part of it had been
  // written.
  store_->SetString(DataManager::kPreferencesKey, "{\"coin\":700,\"hintIt");
  ASSERT_TRUE(store_->Flush());

  Restart();
  // Instance() does the loading, so the rescue of the record and of the garage happens inside this
  // line and the file checks have to come after it.
  EXPECT_EQ(DataManager::Instance().coin, 0);
  // The garage that went with the lost record is kept beside it, not deleted.
  EXPECT_FALSE(std::filesystem::exists(StoreFile()));
  EXPECT_TRUE(std::filesystem::exists(folder_.Path() / DataManager::kRescuedStoreFileName));

  store_->SetString(DataManager::kPreferencesKey, "garbage");
  ASSERT_TRUE(store_->Flush());
  // The first rescue moved the store file away, so a new one is needed for the second rescue to
  // have something to keep.
  ASSERT_TRUE(garage.Save(folder_.Path()));
  Restart();
  (void)DataManager::Instance();

  Restart();  // both rescues were flushed with the fresh record
  // The first rescue keeps the plain name and the later one gets the suffix .1. The store file
  // follows the same numbering, so an older rescue is not overwritten.
  EXPECT_EQ(StoredText("Data.corrupt"), "{\"coin\":700,\"hintIt");
  EXPECT_EQ(StoredText("Data.corrupt.1"), "garbage");
  EXPECT_EQ(StoredText(), kFreshRecordText);
  EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "StoreData.dat.rescued"));
  EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "StoreData.dat.rescued.1"));
}

// A record edited or damaged at the int32 edge would wrap negative on the next level or star.
TEST_F(DataManagerTest, StoredCountsAreKeptWithinWhatTheGameCountsWith) {
  // Five of these values lie outside the range from -kRecordCountLimit to kRecordCountLimit, and
  // each must give one warning. The energy of -7 is inside it: negative values are allowed, so the
  // limit works on both sides and not as a floor at 0.
  store_->SetString(DataManager::kPreferencesKey,
                    "{\"CurrentLevelId\":2147483647,\"countStarForReward\":2147483647,\"coin\":-2147483648,"
                    "\"challengeDatas\":[{\"moveUsed\":2147483647}],\"energyData\":{\"energy\":-7},"
                    "\"missionData\":{\"missions\":[{\"index\":1,\"currentValue\":2000000000}]}}");
  ScopedLogCapture log;

  const DataManager& record = DataManager::Instance();

  EXPECT_EQ(record.CurrentLevelId, kRecordCountLimit);
  EXPECT_EQ(record.countStarForReward, kRecordCountLimit);
  EXPECT_EQ(record.coin, -kRecordCountLimit);
  EXPECT_EQ(record.challengeDatas[0].moveUsed, kRecordCountLimit);
  EXPECT_EQ(record.energyData.energy, -7);  // within the range: untouched
  EXPECT_EQ((*record.missionData->missions)[0].currentValue, kRecordCountLimit);
  EXPECT_EQ(log.Count(LogLevel::Warning, "beyond what the game counts with"), 5u);

  // The game's own steps from there stay put instead of wrapping.
  EXPECT_EQ(AddToCount(record.CurrentLevelId, 1), kRecordCountLimit);
  // The lower end holds in the same way: a step of -5 from the negative limit stays there.
  EXPECT_EQ(AddToCount(record.coin, -5), -kRecordCountLimit);
  EXPECT_EQ(AddToCount(7, 3), 10);
  // The step is 1099511627776, far beyond int32, so it has to be added and limited in 64 bits
  // before the result is narrowed.
  EXPECT_EQ(AddToCount(0, int64_t{1} << 40), kRecordCountLimit);
}

TEST_F(DataManagerTest, ResetToDefaultReplacesTheRecordAndClearsTheGarage) {
  DataManager& before = DataManager::Instance();
  before.coin = 50;
  before.needShowChallengeTutorialInChallengePanel = false;
  // Planted after the first Instance() call, because that first start would have removed the file
  // itself and the check at the end would prove nothing about the reset.
  WriteFile(StoreFile(), "{}");

  DataManager::ResetToDefault();

  // The record is fetched again and not read through the earlier reference, since the reset
  // replaces it.
  EXPECT_EQ(DataManager::Instance().coin, 0);
  EXPECT_TRUE(DataManager::Instance().needShowChallengeTutorialInChallengePanel);
  EXPECT_EQ(StoredText(), kFreshRecordText);
  EXPECT_FALSE(std::filesystem::exists(StoreFile()));
}

TEST_F(DataManagerTest, NonFiniteNumbersAreWrittenAsZeroSoTheTextStaysReadable) {
  // JSON has no token for NaN, so writing it as it is would make the whole record unreadable at
  // the next start, and the player would lose the progress over one number.
  DataManager::Instance().cachedImpressionValue2 = std::numeric_limits<double>::quiet_NaN();
  ScopedLogCapture log;
  ASSERT_TRUE(DataManager::Save());
  EXPECT_NE(StoredText().find("\"cachedImpressionValue2\":0.0,"), std::string::npos);
  EXPECT_EQ(log.Count(LogLevel::Warning, "non-finite"), 1u);
  // This text holds lastReceivePremiumRewardDate as 0, an int32 token for an int64 field, so the
  // read also depends on the importer being registered by now.
  EXPECT_TRUE(DataManager::FromJson(StoredText()));
}

}  // namespace
}  // namespace gridlot
