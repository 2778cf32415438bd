/*
 * Holds one replaceable pointer for each of the three reward screens, with a do-little default
 * behind it, so callers of Instance need no null check. The pointers are not owned: whoever
 * installs a screen must clear it before destroying it.
 */
#include "ui/reward_popups.h"

namespace gridlot {

namespace {
RewardPopup* g_reward_popup = nullptr;
PowerUpVideoOffer* g_power_up_offer = nullptr;
DailyRewardPopup* g_daily_reward = nullptr;
}  // namespace

RewardPopup& RewardPopup::Instance() {
  static TakenRewardPopup taken;
  return g_reward_popup ? *g_reward_popup : taken;
}
void RewardPopup::Use(RewardPopup* popup) { g_reward_popup = popup; }
// Tests the pointer itself, since Instance returns an object even when nothing is installed.
bool RewardPopup::IsUsed() { return g_reward_popup != nullptr; }

PowerUpVideoOffer& PowerUpVideoOffer::Instance() {
  static NoPowerUpVideoOffer none;
  return g_power_up_offer ? *g_power_up_offer : none;
}
void PowerUpVideoOffer::Use(PowerUpVideoOffer* offer) { g_power_up_offer = offer; }
bool PowerUpVideoOffer::IsUsed() { return g_power_up_offer != nullptr; }

DailyRewardPopup& DailyRewardPopup::Instance() {
  static NoDailyRewardPopup none;
  return g_daily_reward ? *g_daily_reward : none;
}
void DailyRewardPopup::Use(DailyRewardPopup* popup) { g_daily_reward = popup; }
bool DailyRewardPopup::IsUsed() { return g_daily_reward != nullptr; }

}  // namespace gridlot
