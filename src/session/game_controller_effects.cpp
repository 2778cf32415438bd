// The flying icons and the confetti of a won level.
#include "content/game_information.h"
#include "content/help_item_info.h"
#include "platform/engine/game_object.h"
#include "platform/engine/invoke.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "session/camera_picking.h"
#include "session/flying_icons.h"
#include "session/game_controller.h"
#include "ui/reward_popups.h"
#include "session/session_feedback.h"
#include "ui/popup_challenge_win_controller.h"

namespace gridlot {

namespace {

// Sends star, coin and item icons flying from a canvas position to their place on the HUD, and
// runs the confetti. Each of the three effects fills in only what sets it apart (kind,
// destination, parent and sprite) and passes the request to one shared launcher, which adds the
// rest and starts the flight as a routine. When the flight reports its end, the caller's callback
// runs first and the HUD refresh follows. The confetti is separate: a canvas switched on, then off
// by a delayed call whose handle is kept so that a new burst can cancel it.
RectTransform* RectOf(const Component* widget) {
  return widget ? widget->gameObject()->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

// Without a canvas the raw screen point is returned, so the result is in canvas units only when
// theCanvas is set and belongs to a canvas.
Vector2 GameController::ScreenToGameCanvas(Vector3 world) const {
  const Vector2 screen = MainCameraScreenPoint(world);
  RectTransform* canvasRect = screens_.theCanvas.get();
  Canvas* canvas = canvasRect ? canvasRect->canvas() : nullptr;
  return canvas ? canvas->ScreenToCanvas(screen) : screen;
}

// The order of the checks is the priority: a shown reward popup comes before the challenge popup,
// and the game canvas is the fallback.
RectTransform* GameController::FlightParent() const {
  if (RewardPopup::Instance().IsShown() && screens_.rewardPopupCanvas) return screens_.rewardPopupCanvas.get();
  // Over the coin popup of a challenge, whose coins they are.
  if (PopupChallengeWinController* popup = screens_.popupChallengeWinController.get(); popup && popup->IsShowing()) {
    if (Canvas* canvas = popup->gameObject()->GetComponent<RectTransform>()->canvas()) return RectOf(canvas);
  }
  return screens_.theCanvas.get();
}

void GameController::LaunchFlyingIcons(FlyingIconRequest request, int count, Vector2 fromPosition,
                                       Vector3 overideScale, float delay, std::function<void()> onFinished) {
  Ref<GameController> self = this;
  request.count = count;
  request.fromPosition = fromPosition;
  request.overideScale = overideScale;
  request.delay = delay;
  // The caller's callback comes before the refresh, so counts it changes are already in place when
  // the HUD is redrawn. It runs even if the controller is gone by then; only the refresh needs
  // self.
  request.onFinished = [self, onFinished = std::move(onFinished)] {
    if (onFinished) onFinished();
    if (self) self->RefreshUI(false);
  };
  StartRoutine(FlyingIcons::Fly(std::move(request)));
}

void GameController::ShowEffectStarFlying(int count, Vector2 fromPosition, Vector3 overideScale, float delay,
                                          std::function<void()> onFinished) {
  FlyingIconRequest request;
  request.kind = FlyingIconKind::Star;
  request.destination = RectOf(screens_.starText.get());
  // Stars stay on the game canvas even while a popup is up, unlike coins and items, which ask
  // FlightParent.
  request.parent = screens_.theCanvas.get();
  request.sprite = screens_.imgStar ? screens_.imgStar->sprite : "";
  LaunchFlyingIcons(std::move(request), count, fromPosition, overideScale, delay, std::move(onFinished));
}

void GameController::ShowEffectCoinFlying(int count, Vector2 fromPosition, Vector3 overideScale, float delay,
                                          std::function<void()> onFinished) {
  FlyingIconRequest request;
  request.kind = FlyingIconKind::Coin;
  request.destination = screens_.coinEffectTarget.get();
  request.parent = FlightParent();
  request.sprite = content_.gameInformation ? content_.gameInformation->coinSprite : "";
  LaunchFlyingIcons(std::move(request), count, fromPosition, overideScale, delay, std::move(onFinished));
}

void GameController::ShowEffectItemFlying(HelpItemType type, int count, Vector2 fromPosition, Vector3 overideScale,
                                          float delay, std::function<void()> onFinished) {
  FlyingIconRequest request;
  request.kind = FlyingIconKind::Item;
  // Every type other than Hint flies to the destroy-car button.
  request.destination = type == HelpItemType::Hint ? screens_.hintBtn.get() : screens_.destroyCarBtn.get();
  request.parent = FlightParent();
  const HelpItemInfo* info = content_.gameInformation ? content_.gameInformation->FindHelpItemInfo(type) : nullptr;
  request.sprite = info ? info->sprite : "";
  LaunchFlyingIcons(std::move(request), count, fromPosition, overideScale, delay, std::move(onFinished));
}

void GameController::Confetti() {
  SessionFeedback::Play(SessionSound::Fireworks);
  GameObject* confetti = screens_.confettiCanvas.get();
  if (!confetti) return;
  confetti->SetActive(true);
  // Cancels the hide of an earlier burst. With a second call 2 s after the first, the old hide
  // would end the new burst after 1 s instead of 3 s.
  StopRoutine(confettiHide_);
  Ref<GameObject> shown = confetti;
  confettiHide_ = Invoke(
      this,
      [shown] {
        if (GameObject* object = shown.get()) object->SetActive(false);
      },
      kConfettiSeconds);
}

}  // namespace gridlot
