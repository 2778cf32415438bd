#pragma once
// The coins of a first challenge clear: "+N", then, once the popup is fully shown, N coins fly
// from the gold image to the coin counter and the popup closes itself when they land. The
// coins were added to the record before the popup opened; the flight only shows them.
//
// The flight is the session's coin effect, reached through `flyCoins`; unset, the popup closes
// as soon as it is shown. It closes once per opening, whichever of the landing and the back key
// comes first. It is the game's ChallengeWinPopup while it exists.
#include <functional>

#include "platform/engine/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/challenge_popups.h"
#include "ui/popup_base_controller.h"

namespace gridlot {

class GameInformation;

class PopupChallengeWinController : public PopupBaseController, public ChallengeWinPopup {
 public:
  using FlyCoins = std::function<void(int count, RectTransform* from, std::function<void()> landed)>;

  Ref<Text> txtGold;
  Ref<Image> imgGold;

  const GameInformation* gameInformation = nullptr;  // challengeGoldRewardPerLevel; unset: 0
  FlyCoins flyCoins;

  // Shows the catalogue's reward.
  void Show();
  using PopupBaseController::Show;
  // The session's call: what the clear paid, and what runs once the popup has closed.
  void Show(int gold, std::function<void()> onClosed) override;
  void OnCloseClicked() override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowReward(int reward);
  void FlyAndClose(int reward);

  bool closed_ = true;
};

}  // namespace gridlot
