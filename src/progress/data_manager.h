#pragma once
// The player's whole persistent progress, one record per process, reached through Instance().
// Every subsystem reads and writes the public fields directly. The record is kept as compact
// JSON text under the preferences key "Data", written by SaveProgress after every change the
// player must not lose (a won level, a purchase, a claim, a reward), by the pause handler and
// by ResetToDefault. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/preferences_store.h"
#include "platform/services/result.h"
#include "progress/cached_impression_count_data.h"
#include "progress/challenge_data.h"
#include "progress/date_time.h"
#include "progress/energy_data.h"
#include "progress/mission_data.h"

namespace gridlot {

// The lengths of the level database's two challenge lists, which the record's lists follow.
struct AuthoredChallengeCounts {
  int challenges = 0;
  int challengeEasys = 0;
};

// What the record reaches outside itself; set by the application before the first Instance().
struct DataManagerServices {
  PreferencesStore* preferences = nullptr;
  std::filesystem::path dataFolder;  // holds the skin store's StoreData.dat
  std::function<AuthoredChallengeCounts()> authoredChallengeCounts;  // none: both lists 0
};

class DataManager {
 public:
  static constexpr const char* kJsonTypeName = "DataManager";
  static constexpr const char* kPreferencesKey = "Data";
  // Unreadable text under "Data" is kept here (then "Data.corrupt.1", …) before a fresh start.
  static constexpr const char* kCorruptPreferencesKey = "Data.corrupt";
  // The skin store file that belonged to an unreadable record is kept under this name.
  static constexpr const char* kRescuedStoreFileName = "StoreData.dat.rescued";

  int32_t CurrentLevelId = 0;  // normal levels cleared; shown as the level number
  int32_t ActualLevelId = 0;  // level database index of the next normal level
  std::vector<ChallengeData> challengeDatas;  // same index as the authored challenges
  std::vector<ChallengeData> challengeEasyDatas;  // same index as the authored easy challenges
  std::optional<MissionData> missionData;  // none until Init
  bool didShowChallengeTutorial = false;
  bool needShowChallengeTutorialInChallengePanel = false;  // true only in a ResetToDefault record
  EnergyData energyData;
  int64_t lastReceivePremiumRewardDate = 0;  // day of the last daily reward, 64-bit binary date form
  int32_t countSessionPlayed = 0;
  int32_t coin = 0;
  DateTime lastTimeWatchAdGetGold;  // device local time of the last coins-for-a-video
  // Interstitial and banner counters: no such ad is shown, so they stay 0.
  int32_t numberOfInterstialRequest = 0;
  int32_t numberOfInterstialRequestFailed = 0;
  int32_t numberOfInterstialShow = 0;
  int32_t numberOfInterstialShowFailed = 0;
  int32_t numberOfInterstialReady = 0;
  int32_t numberOfInterstialNotReady = 0;
  int32_t numberOfInterstialRequestSuccess = 0;
  int32_t numberOfInterstialAdClicked = 0;
  int32_t numberOfBannerRequest = 0;
  int32_t numberOfBannerRequestFailed = 0;
  int32_t numberOfBannerShow = 0;
  int32_t numberOfBannerClick = 0;
  // Rewarded-video counters, sent along with the ad events.
  int32_t numberOfRewardedVideoShow = 0;
  int32_t numberOfRewardedVideoShowFailed = 0;
  int32_t numberOfRewardedVideoFinish = 0;
  int32_t numberOfRewardedVideoClicked = 0;
  int32_t numberOfRewardedVideoReady = 0;
  int32_t numberOfRewardedVideoNotReady = 0;
  int32_t numberOfBannerReady = 0;
  int32_t countGamePlayed = 0;  // levels begun
  int32_t countStarForReward = 0;  // stars toward the next chest
  double cachedImpressionValue2 = 0.0;  // ad revenue since the last daily-impression event
  std::optional<std::vector<CachedImpressionCountData>> cachedImpressionCounts;
  int32_t numberOfChestReceived = 0;
  int32_t hintItemCount = 0;
  int32_t destroyCarItemCount = 0;
  int32_t destroyObstacleItemCount = 0;  // no feature uses it
  int32_t removeAmbulanceClockItemCount = 0;  // no feature uses it
  bool didShowMoveLeftTutorialNormal = false;
  bool didShowMoveLeftTutorialChallenge = false;
  bool didShowAmbulanceTutorial = false;
  bool didShowRedGreenBollardTutorial = false;
  bool didShowTimeTutorial = false;
  bool didShowSpecificCarTypeTutorial = false;  // no feature sets it
  bool didShowVIPTutorial = false;
  bool didShowRobotTutorial = false;
  bool didShowRedirectingArrowTutorial = false;
  bool didShowTutorialSkin = false;  // no feature sets it
  bool didOpenSkinPanel = false;

  // The record; the first call runs Init.
  static DataManager& Instance();
  // Load, then repair: pad the challenge lists to the authored counts, create missionData.
  static void Init();
  // From the preferences store, or a fresh record (saved at once) when there is none. Text that
  // cannot be read is kept under "Data.corrupt" (first free suffix) and logged before the fresh
  // start, and its skin store file is kept as "StoreData.dat.rescued".
  static void Load();
  // A fresh record becomes the instance and is saved; the skin store file is deleted.
  static void ResetToDefault();
  // Writes the instance under "Data" and flushes the store.
  static Status Save();
  // Save, durably, at once: call it right after a change the player must not lose (a won level,
  // a purchase, a claim, a reward), so that a crash or a power cut costs at most the level being
  // played. A failure is logged and handed to the save-failure listener (the game tells the
  // player); the tools exit non-zero once any save of the run has failed.
  static Status SaveProgress();
  // Called with the error of every failed SaveProgress; none clears it.
  static void SetSaveFailureListener(std::function<void(const std::string& error)> listener);
  // Whether a SaveProgress of this run has failed (kept across ClearStatics, so a tool can ask
  // after its teardown); ForgetSaveFailures starts counting afresh.
  static bool SaveHasFailed();
  static void ForgetSaveFailures();
  // Lets the reader put a double into a float field and an int32 into an int64 field (such as
  // lastReceivePremiumRewardDate stored as 0). Run by Load and Save; running it again is harmless.
  static void RegisterJsonImporter();

  static void UseServices(DataManagerServices services);
  // Application teardown and tests: forget the record, the services and the importers.
  static void ClearStatics();
  // Whether Instance() has a record already (without loading one).
  static bool HasInstance();

  // The stored text form, and reading it back (source names the text in the error).
  Result<std::string> ToJson() const;
  static Result<DataManager> FromJson(std::string_view text, std::string_view source = "preferences key \"Data\"");

  template <typename Self, typename Visit>
  static void JsonFields(Self& self, Visit&& visit);
};

template <typename Self, typename Visit>
void DataManager::JsonFields(Self& self, Visit&& visit) {
  visit("CurrentLevelId", self.CurrentLevelId);
  visit("ActualLevelId", self.ActualLevelId);
  visit("challengeDatas", self.challengeDatas);
  visit("challengeEasyDatas", self.challengeEasyDatas);
  visit("missionData", self.missionData);
  visit("didShowChallengeTutorial", self.didShowChallengeTutorial);
  visit("needShowChallengeTutorialInChallengePanel", self.needShowChallengeTutorialInChallengePanel);
  visit("energyData", self.energyData);
  visit("lastReceivePremiumRewardDate", self.lastReceivePremiumRewardDate);
  visit("countSessionPlayed", self.countSessionPlayed);
  visit("coin", self.coin);
  visit("lastTimeWatchAdGetGold", self.lastTimeWatchAdGetGold);
  visit("numberOfInterstialRequest", self.numberOfInterstialRequest);
  visit("numberOfInterstialRequestFailed", self.numberOfInterstialRequestFailed);
  visit("numberOfInterstialShow", self.numberOfInterstialShow);
  visit("numberOfInterstialShowFailed", self.numberOfInterstialShowFailed);
  visit("numberOfInterstialReady", self.numberOfInterstialReady);
  visit("numberOfInterstialNotReady", self.numberOfInterstialNotReady);
  visit("numberOfInterstialRequestSuccess", self.numberOfInterstialRequestSuccess);
  visit("numberOfInterstialAdClicked", self.numberOfInterstialAdClicked);
  visit("numberOfBannerRequest", self.numberOfBannerRequest);
  visit("numberOfBannerRequestFailed", self.numberOfBannerRequestFailed);
  visit("numberOfBannerShow", self.numberOfBannerShow);
  visit("numberOfBannerClick", self.numberOfBannerClick);
  visit("numberOfRewardedVideoShow", self.numberOfRewardedVideoShow);
  visit("numberOfRewardedVideoShowFailed", self.numberOfRewardedVideoShowFailed);
  visit("numberOfRewardedVideoFinish", self.numberOfRewardedVideoFinish);
  visit("numberOfRewardedVideoClicked", self.numberOfRewardedVideoClicked);
  visit("numberOfRewardedVideoReady", self.numberOfRewardedVideoReady);
  visit("numberOfRewardedVideoNotReady", self.numberOfRewardedVideoNotReady);
  visit("numberOfBannerReady", self.numberOfBannerReady);
  visit("countGamePlayed", self.countGamePlayed);
  visit("countStarForReward", self.countStarForReward);
  visit("cachedImpressionValue2", self.cachedImpressionValue2);
  visit("cachedImpressionCounts", self.cachedImpressionCounts);
  visit("numberOfChestReceived", self.numberOfChestReceived);
  visit("hintItemCount", self.hintItemCount);
  visit("destroyCarItemCount", self.destroyCarItemCount);
  visit("destroyObstacleItemCount", self.destroyObstacleItemCount);
  visit("removeAmbulanceClockItemCount", self.removeAmbulanceClockItemCount);
  visit("didShowMoveLeftTutorialNormal", self.didShowMoveLeftTutorialNormal);
  visit("didShowMoveLeftTutorialChallenge", self.didShowMoveLeftTutorialChallenge);
  visit("didShowAmbulanceTutorial", self.didShowAmbulanceTutorial);
  visit("didShowRedGreenBollardTutorial", self.didShowRedGreenBollardTutorial);
  visit("didShowTimeTutorial", self.didShowTimeTutorial);
  visit("didShowSpecificCarTypeTutorial", self.didShowSpecificCarTypeTutorial);
  visit("didShowVIPTutorial", self.didShowVIPTutorial);
  visit("didShowRobotTutorial", self.didShowRobotTutorial);
  visit("didShowRedirectingArrowTutorial", self.didShowRedirectingArrowTutorial);
  visit("didShowTutorialSkin", self.didShowTutorialSkin);
  visit("didOpenSkinPanel", self.didOpenSkinPanel);
}

}  // namespace gridlot
