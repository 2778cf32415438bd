#pragma once
// The invitation between normal levels to try the first open challenge. Its two answers are
// what the session set: play the next normal level, or switch to the challenge. One answer per
// opening: a second press while the popup hides does nothing. It is the game's
// ChallengeInvitation while it exists.
//
// The back key answers "play the level" while the invitation is open: the level behind it has
// been finished without loading the next one, so closing it without an answer would leave the
// player on an empty lot. After "play the challenge" the popup is hidden, not closed, and its
// back-key entry stays, as a temporary hide keeps it; a back press then just drops that entry.
#include <functional>

#include "platform/engine/object.h"
#include "platform/ui/text.h"
#include "ui/challenge_popups.h"
#include "ui/popup_base_controller.h"

namespace gridlot {

class GameInformation;

class PopupAskToPlayChallenge : public PopupBaseController, public ChallengeInvitation {
 public:
  std::function<void()> onPlayLevelClicked;
  std::function<void()> onPlayChallengeClicked;
  Ref<Text> txtChallenge;
  Ref<Text> txtGoldReward;
  int levelIndex = 0;
  int challengeIndex = 0;
  bool useChallengeEasy = false;

  const GameInformation* gameInformation = nullptr;  // challengeGoldRewardPerLevel; unset: 0

  void Show(int levelIndex, int challengeIndex, bool useChallengeEasy);
  using PopupBaseController::Show;
  // The session's call: the answers, then the popup.
  void Show(Request request, std::function<void()> play_level, std::function<void()> play_challenge) override;
  void Refresh();
  void OnPlayLevelClicked();
  void OnPlayChallengeClicked();
  void OnCloseClicked() override;
  void Awake() override;
  void OnDestroy() override;

  // Shown and not yet answered.
  bool IsAsking() const { return asking_; }

 private:
  void LogAnswer(bool play_challenge) const;

  bool asking_ = false;
};

}  // namespace gridlot
