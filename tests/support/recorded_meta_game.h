#pragma once
// Recording versions of the parts the session reports to and opens around a level: the mission
// progress, the rate prompt, the daily reward, the power-up video offer and the reward and
// challenge popups. Install() puts fresh ones in use, so a test reads what the game asked of
// them; Uninstall() puts the defaults back.
//
// The popups answer at once as their defaults do (the invitation declines, the reward popup pays
// as its Okay, the challenge win popup closes) unless a test holds them (`holdForPlayer`) and
// presses their buttons itself.
#include <array>
#include <functional>
#include <vector>

#include "content/help_item_type.h"
#include "content/mission_type.h"
#include "progress/mission_progress.h"
#include "ui/challenge_popups.h"
#include "ui/rate_prompt.h"
#include "ui/reward_popups.h"

namespace gridlot::recorded {

// Records what is reported and passes it on to the player record's missions.
class Missions final : public MissionProgress {
 public:
  void AddValueToMission(MissionType type, int value) override;
  void CheckAndGenerateMissions() override;
  int ValueOf(MissionType type) const;  // everything added since Install

  std::array<int, kMissionTypeCount> values{};
  int generationChecks = 0;

 private:
  RecordMissionProgress record_;
};

class Rating final : public RatePrompt {
 public:
  void CheckIfPromptRateDialogue() override { ++checks; }
  int checks = 0;
};

// Received at once, as a player pressing Receive: the session's day is spent.
class DailyReward final : public DailyRewardPopup {
 public:
  void Show(std::function<void()> onReceived) override {
    ++shows;
    if (onReceived) onReceived();
  }
  int shows = 0;
};

class VideoOffers final : public PowerUpVideoOffer {
 public:
  struct Request {
    int quantity = 0;
    HelpItemType helpItemType = HelpItemType::DestroyCar;
  };
  void Show(int quantity, HelpItemType helpItemType) override { requests.push_back({quantity, helpItemType}); }
  std::vector<Request> requests;
};

class Rewards final : public RewardPopup {
 public:
  void Show(Request request, std::function<void()> onOkayClicked, std::function<void()> onX2Clicked) override;
  bool IsShown() const override { return shown; }
  void OnOkayClicked();
  // Asks the ad manager for a video; its reward doubles the popup, runs onX2Clicked, then Okay.
  void OnDoubleRewardClicked();

  bool holdForPlayer = false;
  bool shown = false;
  std::vector<Request> requests;

 private:
  std::function<void()> onOkayClicked_, onX2Clicked_;
};

class Invitations final : public ChallengeInvitation {
 public:
  void Show(Request request, std::function<void()> playLevel, std::function<void()> playChallenge) override;
  void OnPlayLevelClicked();
  void OnPlayChallengeClicked();

  bool holdForPlayer = false;
  bool shown = false;
  std::vector<Request> requests;

 private:
  std::function<void()> playLevel_, playChallenge_;
};

class ChallengeWins final : public ChallengeWinPopup {
 public:
  void Show(int gold, std::function<void()> onClosed) override;
  void Close();
  bool IsShown() const { return onClosed_ != nullptr; }

  bool holdForPlayer = false;
  int shows = 0;

 private:
  std::function<void()> onClosed_;
};

// The ones in use since the last Install.
Missions& MissionsInUse();
Rating& RatingInUse();
DailyReward& DailyRewardInUse();
VideoOffers& VideoOffersInUse();
Rewards& RewardsInUse();
Invitations& InvitationsInUse();
ChallengeWins& ChallengeWinsInUse();

void Install();
void Uninstall();

}  // namespace gridlot::recorded
