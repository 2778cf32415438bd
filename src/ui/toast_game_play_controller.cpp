/*
 * Shows a message by switching its own object on, with a routine to switch it off. pendingHide_
 * holds the running timer; ShowToast and HideToast both stop it before a new one starts, so an
 * older toast's timer cannot cut a newer message short.
 */
#include "ui/toast_game_play_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace gridlot {

ToastGamePlayController* ToastGamePlayController::Instance = nullptr;

ToastGamePlayController* ToastGamePlayController::Find() {
  // Empty until Start has run or another caller assigns it; the scene search covers that gap and
  // its result is not stored.
  if (Instance) return Instance;
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().FindObjectOfType<ToastGamePlayController>(true);
}

bool ToastGamePlayController::IsShown() const { return gameObject()->activeInHierarchy(); }

void ToastGamePlayController::Start() { Instance = this; }

void ToastGamePlayController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ToastGamePlayController::ShowToast(const std::string& msg, float time, bool showToastBackground) {
  StopRoutine(pendingHide_);
  gameObject()->SetActive(true);
  if (Image* background = ToastBackground.get()) {
    background->color = showToastBackground ? Color{0, 0, 0, kBackgroundOpacity} : Color{0, 0, 0, 0};
  }
  if (Text* text = txtToast.get()) text->text = msg;
  HideToast(time);
}

void ToastGamePlayController::HideToast(float time) {
  StopRoutine(pendingHide_);
  pendingHide_ = StartRoutine(HideAfter(time));
}

Routine ToastGamePlayController::HideAfter(float time) {
  if (time > 0) {
    co_await WaitForSeconds{time};
  } else {
    co_await WaitForNextFrame{};
  }
  gameObject()->SetActive(false);
}

}  // namespace gridlot
