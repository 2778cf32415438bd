#pragma once
// Stand-ins for calls into parts of the game that later issues build: the missions record, the
// HUD, the tutorials and the skin store. Each keeps the name the real call has, inside the
// namespace stand_in, and records what it was asked so the field and the lifecycle can be
// played and tested now. The issues that build the real parts replace this file and drop the
// namespace at the call sites.
#include <array>
#include <vector>

#include "content/mission_type.h"
#include "platform/engine/math.h"

namespace gridlot {

class CarSkinProduct;
class EnvironmentSkinProduct;
class Level;
class ProductDatabase;

namespace stand_in {

// The player record's missions: MissionData.AddValueToMission.
class MissionData {
 public:
  static void AddValueToMission(MissionType type, int value);
  static int ValueOf(MissionType type);  // everything added since the last Reset
  static void Reset();

 private:
  static std::array<int, kMissionTypeCount> values_;
};

// The in-game HUD (GameUIController): the mission red dot and the interactable flag of its
// canvas group.
class GameUIController {
 public:
  static void RefreshMissionRedDot() { ++missionRedDotRefreshes_; }
  static void SetInteractable(bool interactable) { interactable_ = interactable; }
  static bool IsInteractable() { return interactable_; }
  static int MissionRedDotRefreshes() { return missionRedDotRefreshes_; }
  static void Reset();

 private:
  static bool interactable_;
  static int missionRedDotRefreshes_;
};

// The first-time tutorials (TutorialController): none is ever active here.
class TutorialController {
 public:
  static void Init(const Level& level) { ++inits_; }
  static bool Active() { return false; }
  static bool Approve(Vector2 swipe) { return true; }
  static void NextStep() {}
  static int Inits() { return inits_; }
  static void Reset() { inits_ = 0; }

 private:
  static int inits_;
};

// The skin store's selection: the default skins of the product database.
class SkinSelection {
 public:
  static const CarSkinProduct* SelectedCarSkin(const ProductDatabase& products);
  static const EnvironmentSkinProduct* SelectedEnvironmentSkin(const ProductDatabase& products);
};

// Clears every stand-in's record (a fresh game in a test).
void ResetAll();

}  // namespace stand_in
}  // namespace gridlot
