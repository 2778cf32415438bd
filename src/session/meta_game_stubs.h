#pragma once
// Stand-ins for calls into parts of the game that later issues build: the missions record, the
// HUD's interactable switch, the skin store, the reward popups, the daily reward, the rate
// prompt and the network check. Each keeps the name the real call has, inside
// the namespace stand_in, does the least the session needs of it and records what it was asked,
// so the session can be played and tested now. The issues that build the real parts replace
// this file and drop the namespace at the call sites.
//
// A popup that would wait for the player answers at once unless a test holds it
// (`holdForPlayer`): the reward popup pays as its Okay would. Without the real screen nobody
// could press it.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "content/help_item_type.h"
#include "content/mission_type.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "progress/store_save_data.h"

namespace gridlot {

class CanvasGroup;
class CarSkinProduct;
class EnvironmentSkinProduct;
class GameInformation;
class ProductDatabase;

namespace stand_in {

// The player record's missions: MissionData.AddValueToMission and CheckAndGenerateMissions.
class MissionData {
 public:
  static void AddValueToMission(MissionType type, int value);
  static void CheckAndGenerateMissions() { ++generationChecks_; }
  static int ValueOf(MissionType type);  // everything added since the last Reset
  static int GenerationChecks() { return generationChecks_; }
  static void Reset();

 private:
  static std::array<int, kMissionTypeCount> values_;
  static int generationChecks_;
};

// The in-game HUD's interactable switch (its canvas group) and mission red dot. The scene
// attaches the real HUD's canvas group and red-dot refresh; the flag and count are kept either way.
class GameUIController {
 public:
  static inline std::function<void()> onRefreshMissionRedDot;
  static void RefreshMissionRedDot() {
    ++missionRedDotRefreshes_;
    if (onRefreshMissionRedDot) onRefreshMissionRedDot();
  }
  static void SetInteractable(bool interactable);
  static bool IsInteractable() { return interactable_; }
  static void AttachCanvasGroup(CanvasGroup* group);
  static int MissionRedDotRefreshes() { return missionRedDotRefreshes_; }
  static void Reset();

 private:
  static bool interactable_;
  static int missionRedDotRefreshes_;
  static Ref<CanvasGroup> canvasGroup_;
};

// The skin store's selection: the default skins of the product database.
class SkinSelection {
 public:
  static const CarSkinProduct* SelectedCarSkin(const ProductDatabase& products);
  static const EnvironmentSkinProduct* SelectedEnvironmentSkin(const ProductDatabase& products);
};

// The skin store's record as a fresh install has it (the default skins owned and looked at),
// kept in memory. Use sets the product database; without one the store owns nothing.
class SkinStore {
 public:
  static void Use(const ProductDatabase* products);
  static StoreSaveData& Record();
  // skinPrices[min(owned − 1, entries − 1)]; 0 without prices.
  static int GetCurrentSkinPrice(const GameInformation& information);
  // A skin built from pieces that is still locked.
  static bool HasLockedPieceBuiltCarSkin();
  static bool HasNotSelectedProduct() { return !Record().notSelectedProductIds.empty(); }
  static void Reset();

 private:
  static const ProductDatabase* products_;
  static std::optional<StoreSaveData> record_;
};

// The shared reward popup (PopupRewardController) with its video doubling.
class PopupRewardController {
 public:
  struct Request {
    int quantity = 0;
    HelpItemType itemType = HelpItemType::DestroyCar;
    int coin = 0;
    bool showDoubleReward = false;
  };
  static inline bool holdForPlayer = false;

  static void Show(Request request, std::function<void()> onOkayClicked, std::function<void()> onX2Clicked);
  static void OnOkayClicked();
  // Asks the ad manager for a video; its reward doubles the popup, runs onX2Clicked, then Okay.
  static void OnDoubleRewardClicked();
  static bool IsShown() { return shown_; }
  static const std::vector<Request>& Requests() { return requests_; }
  static void Reset();

 private:
  static bool shown_;
  static std::vector<Request> requests_;
  static std::function<void()> onOkayClicked_, onX2Clicked_;
};

// The power-up for a video (PopupWatchVideoForRewardController): only its opening is recorded.
class PopupWatchVideoForRewardController {
 public:
  struct Request {
    int quantity = 0;
    HelpItemType helpItemType = HelpItemType::DestroyCar;
  };
  static void Show(int quantity, HelpItemType helpItemType) { requests_.push_back({quantity, helpItemType}); }
  static const std::vector<Request>& Requests() { return requests_; }
  static void Reset() { requests_.clear(); }

 private:
  static std::vector<Request> requests_;
};

// The daily reward popup (DailyPremiumRewardController): only its opening is recorded.
class DailyPremiumRewardController {
 public:
  static void Show() { ++shows_; }
  static int Shows() { return shows_; }
  static void Reset() { shows_ = 0; }

 private:
  static int shows_;
};

// The rate prompt (RateUsManager): only the checks are counted.
class RateUsManager {
 public:
  static void CheckIfPromptRateDialogue() { ++checks_; }
  static int Checks() { return checks_; }
  static void Reset() { checks_ = 0; }

 private:
  static int checks_;
};

// Whether the network is reachable; this build has no way to ask, so it says yes.
class NetworkReachability {
 public:
  static bool IsReachable() { return true; }
};

// Clears every stand-in's record (a fresh game in a test).
void ResetAll();

}  // namespace stand_in
}  // namespace gridlot
