/*
 * Stands in for the parts of the game that run around a level: calls are noted in public fields,
 * and the popups either answer inside Show or, with holdForPlayer set, wait for their button
 * methods. One InUse object owns all the recorders; Install replaces it and registers the new
 * recorders with the game's interfaces, and the accessors read from that same object. The closing
 * callbacks are moved out of their members before they run, so a callback may open the same popup
 * again.
 */
#include "support/recorded_meta_game.h"

#include <memory>
#include <utility>

#include "app/zr_mobile_ads_manager.h"

namespace gridlot::recorded {

void Missions::AddValueToMission(MissionType type, int value) {
  const int index = int(type);
  // A type outside the table is not counted here but still goes on to the player record.
  if (index >= 0 && index < kMissionTypeCount) values[size_t(index)] += value;
  record_.AddValueToMission(type, value);
}

void Missions::CheckAndGenerateMissions() {
  ++generationChecks;
  record_.CheckAndGenerateMissions();
}

int Missions::ValueOf(MissionType type) const {
  const int index = int(type);
  return index >= 0 && index < kMissionTypeCount ? values[size_t(index)] : 0;
}

void Rewards::Show(Request request, std::function<void()> onOkayClicked, std::function<void()> onX2Clicked) {
  requests.push_back(request);
  shown = true;
  if (onOkayClicked) onOkayClicked_ = std::move(onOkayClicked);  // as the popup: an absent one keeps the last
  onX2Clicked_ = std::move(onX2Clicked);
  if (!holdForPlayer) OnOkayClicked();
}

void Rewards::OnOkayClicked() {
  if (!shown) return;
  shown = false;
  std::function<void()> action = std::exchange(onOkayClicked_, nullptr);
  onX2Clicked_ = nullptr;
  if (action) action();
}

void Rewards::OnDoubleRewardClicked() {
  if (!shown) return;
  const bool coins = !requests.empty() && requests.back().coin > 0;
  ZrMobileAdsManager::Instance()->ShowRewardedVideo(
      [this] {
        // The popup may have been closed before the video pays; the reward is then dropped.
        if (!shown) return;
        if (!requests.empty()) {
          requests.back().quantity *= 2;
          requests.back().coin *= 2;
        }
        // Run from a copy, because OnOkayClicked or Show called inside it would overwrite the
        // member while it is executing. A request of quantity 3 and coin 50 already reads 6 and
        // 100 here.
        std::function<void()> doubled = onX2Clicked_;
        if (doubled) doubled();
        OnOkayClicked();
      },
      coins ? "challenge_coin_earned" : "double_reward");
}

void Invitations::Show(Request request, std::function<void()> playLevel, std::function<void()> playChallenge) {
  requests.push_back(request);
  shown = true;
  playLevel_ = std::move(playLevel);
  playChallenge_ = std::move(playChallenge);
  if (!holdForPlayer) OnPlayLevelClicked();
}

void Invitations::OnPlayLevelClicked() {
  if (!shown) return;
  shown = false;
  std::function<void()> action = std::exchange(playLevel_, nullptr);
  playChallenge_ = nullptr;
  if (action) action();
}

void Invitations::OnPlayChallengeClicked() {
  if (!shown) return;
  shown = false;
  std::function<void()> action = std::exchange(playChallenge_, nullptr);
  playLevel_ = nullptr;
  if (action) action();
}

void ChallengeWins::Show(int, std::function<void()> onClosed) {
  ++shows;
  // IsShown compares onClosed_ with null, so an absent callback becomes an empty lambda and a held
  // popup still counts as shown.
  onClosed_ = onClosed ? std::move(onClosed) : [] {};
  if (!holdForPlayer) Close();
}

void ChallengeWins::Close() {
  std::function<void()> action = std::exchange(onClosed_, nullptr);
  if (action) action();
}

namespace {

struct InUse {
  Missions missions;
  Rating rating;
  DailyReward dailyReward;
  VideoOffers videoOffers;
  Rewards rewards;
  Invitations invitations;
  ChallengeWins challengeWins;
};

std::unique_ptr<InUse>& Current() {
  // Built on first use, so the accessors also work before Install.
  static std::unique_ptr<InUse> current = std::make_unique<InUse>();
  return current;
}

}  // namespace

Missions& MissionsInUse() { return Current()->missions; }
Rating& RatingInUse() { return Current()->rating; }
DailyReward& DailyRewardInUse() { return Current()->dailyReward; }
VideoOffers& VideoOffersInUse() { return Current()->videoOffers; }
Rewards& RewardsInUse() { return Current()->rewards; }
Invitations& InvitationsInUse() { return Current()->invitations; }
ChallengeWins& ChallengeWinsInUse() { return Current()->challengeWins; }

void Install() {
  // The interfaces hold raw pointers into the old object, so they must let go before the next line
  // destroys it.
  Uninstall();
  Current() = std::make_unique<InUse>();
  InUse& fresh = *Current();
  MissionProgress::Use(&fresh.missions);
  RatePrompt::Use(&fresh.rating);
  DailyRewardPopup::Use(&fresh.dailyReward);
  PowerUpVideoOffer::Use(&fresh.videoOffers);
  RewardPopup::Use(&fresh.rewards);
  ChallengeInvitation::Use(&fresh.invitations);
  ChallengeWinPopup::Use(&fresh.challengeWins);
}

// The InUse object itself stays, so its records can still be read afterwards.
void Uninstall() {
  MissionProgress::Use(nullptr);
  RatePrompt::Use(nullptr);
  DailyRewardPopup::Use(nullptr);
  PowerUpVideoOffer::Use(nullptr);
  RewardPopup::Use(nullptr);
  ChallengeInvitation::Use(nullptr);
  ChallengeWinPopup::Use(nullptr);
}

}  // namespace gridlot::recorded
