#pragma once
// What the out-of-moves, out-of-time and robot-hit panels share: a video button that asks for a
// rewarded video and, once its reward is earned, runs the second chance (onVideoRewarded) and
// hides; and a give-up button that runs onContinueClicked and hides. The game controller sets
// both actions. With no video available the panel stays open. The back key gives up, as the
// give-up button does: closing the panel alone would leave a level that can be neither played
// on nor lost (the countdown at zero, a robot-hit car gone).
#include <functional>
#include <string>

#include "content/game_mode.h"
#include "ui/popup_base_controller.h"

namespace gridlot {

class SecondChancePanelController : public PopupBaseController {
 public:
  std::function<void()> onVideoRewarded;    // the second chance
  std::function<void()> onContinueClicked;  // giving up

  void OnWatchVideoClicked();
  void OnContinueClicked();
  void OnCloseClicked() override;  // the back key

  // The rewarded-video placement for the current game mode.
  virtual std::string RewardedPlacement() const = 0;

 protected:
  // Shows the panel; a new offer may be rewarded once.
  void ShowOffer();
  static bool InChallengeMode();

 private:
  void OnVideoReward();

  bool rewardGranted_ = false;
};

}  // namespace gridlot
