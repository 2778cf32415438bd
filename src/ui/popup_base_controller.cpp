/*
 * Runs a popup's show and hide as coroutines over tweens, with one animation at a time. Show, Hide
 * and HideTemporary set the state flags first and then start an animation; a hide ends in
 * OnHideFinished, which reads those flags to decide which callbacks run. Callbacks are moved out
 * of their fields before being called, so they can open or close the popup again.
 */
#include "ui/popup_base_controller.h"

#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "platform/services/log.h"
#include "ui/press_back_key_controller.h"
#include "ui/ui_audio.h"

namespace gridlot {

namespace {

void SetVerticalScale(Transform& transform, float y) {
  Vector3 scale = transform.localScale();
  scale.y = y;
  transform.SetLocalScale(scale);
}

TweenHandle FadeGroup(CanvasGroup* group, float to, float seconds) {
  return Tween::Fade(
      group, [group] { return group->alpha; }, [group](float alpha) { group->alpha = alpha; }, to, seconds);
}

// Waits for each started tween in turn; one that already ended is skipped.
Routine WaitForTweens(std::vector<TweenHandle> tweens) {
  // The tweens run side by side, so the wait lasts as long as the longest, not the sum: two of
  // 0.22 s take about 0.22 s.
  for (const TweenHandle& tween : tweens) {
    if (tween.IsActive()) co_await WaitWhile{[tween] { return tween.IsActive(); }};
  }
}

}  // namespace

BackKeyCallback PopupBaseController::CloseClickedCallback() {
  // Show and Hide build equal entries from the same target and name. The lambda calls a virtual
  // method, so a derived popup's own close handling runs.
  return BackKeyCallback::Bind(this, "OnCloseClicked", [this] { OnCloseClicked(); });
}

bool PopupBaseController::IsShowing() const { return gameObject()->activeInHierarchy(); }

void PopupBaseController::Show(std::function<void()> onFinished) {
  // A hide cut short by this show still reports that it ended, so the answer it carried
  // (a notice's OK, say) is not lost; onClosed stays for the real close.
  std::function<void()> interruptedHide;
  // Taken before StartAnimation stops the hide routine, which would otherwise have called it from
  // OnHideFinished.
  if (hiding_) interruptedHide = std::exchange(onHideFinished_, nullptr);
  hiding_ = false;
  isTemporaryHide_ = false;
  gameObject()->SetActive(true);
  StartAnimation(ShowAnimation(std::move(onFinished)));
  if (backButtonHandle) {
    if (PressBackKeyController* backKey = PressBackKeyController::instance()) {
      backKey->RegisterNewCallback(CloseClickedCallback());
    } else {
      Log::Warning("popup {}: no back-key dispatcher to register with", gameObject()->name);
    }
  }
  // Last, so the callback finds the popup fully set up as showing and may hide it again.
  if (interruptedHide) interruptedHide();
}

void PopupBaseController::Hide(std::function<void()> onFinished, bool hideImeadiately) {
  isTemporaryHide_ = false;
  onHideFinished_ = std::move(onFinished);
  if (hideImeadiately) {
    hiding_ = false;
    // The routine must stop too, or it would go on to OnHideFinished and fire onClosed.
    StopRoutine(animation_);
    KillAnimationTweens();
    gameObject()->SetActive(false);
    std::function<void()> finished = std::move(onHideFinished_);
    onHideFinished_ = nullptr;
    if (finished) finished();
  } else if (gameObject()->activeInHierarchy()) {
    hiding_ = true;
    StartAnimation(HideAnimation());
  } else {
    OnHideFinished();  // already off: nothing to animate, the completion still runs
  }
  if (!backButtonHandle) return;
  if (PressBackKeyController* backKey = PressBackKeyController::instance()) {
    backKey->RemoveCurrentCallback(CloseClickedCallback());
  }
}

void PopupBaseController::HideTemporary(std::function<void()> onFinished) {
  onHideFinished_ = std::move(onFinished);
  // Set before either branch, since OnHideFinished reads it to keep onClosed for the later full
  // hide.
  isTemporaryHide_ = true;
  if (gameObject()->activeInHierarchy()) {
    hiding_ = true;
    StartAnimation(HideAnimation());
  } else {
    OnHideFinished();
  }
}

void PopupBaseController::OnCloseClicked() {
  std::function<void()> clicked = onCloseClicked;  // the action may clear or replace the field
  if (clicked) clicked();
  UiAudio::PlayButtonSound();
  // A virtual call: a derived Hide, such as the garage's, takes part in the close.
  Hide(nullptr, false);
}

void PopupBaseController::OnCloseClickedWithAction(std::function<void()> onFinished) {
  Hide(std::move(onFinished), false);
}

void PopupBaseController::OnOpenClicked() { Show(nullptr); }

void PopupBaseController::OnHideFinished() {
  // Cleared before the callbacks, so a Show made from onClosed does not treat this hide as
  // interrupted; onHideFinished_ still runs below.
  hiding_ = false;
  gameObject()->SetActive(false);
  if (!isTemporaryHide_ && onClosed) {
    std::function<void()> closed = std::move(onClosed);
    onClosed = nullptr;
    closed();
  }
  if (onHideFinished_) {
    std::function<void()> finished = std::move(onHideFinished_);
    onHideFinished_ = nullptr;
    finished();
  }
}

void PopupBaseController::StartAnimation(Routine animation) {
  // Stopping the routine does not end the tweens it started. Left running, they would drive the
  // same scale and alpha as the new animation. A show stopped here drops its onFinished.
  StopRoutine(animation_);
  KillAnimationTweens();
  animation_ = StartRoutine(std::move(animation));
}

void PopupBaseController::KillAnimationTweens() {
  if (RectTransform* content = panelContent.get()) Tween::Kill(content->transform());
  if (CanvasGroup* backdrop = imgBackground.get()) Tween::Kill(backdrop);
}

Routine PopupBaseController::ShowAnimation(std::function<void()> onFinished) {
  std::vector<TweenHandle> tweens;
  CanvasGroup* backdrop = imgBackground.get();
  RectTransform* content = panelContent.get();
  // Starts from the hidden state even if a hide was cut short halfway; HideAnimation likewise
  // starts from fully open.
  if (backdrop) backdrop->alpha = 0;
  if (content) SetVerticalScale(*content->transform(), kClosedScale);
  if (content) tweens.push_back(Tween::ScaleAxis(content->transform(), Axis::Y, 1.0f, kShowSeconds).SetEase(Ease::OutQuart));
  if (backdrop) tweens.push_back(FadeGroup(backdrop, 1.0f, kShowSeconds).SetEase(Ease::OutQuart));
  co_await WaitForTweens(std::move(tweens));
  co_await WaitForNextFrame{};
  if (onFinished) onFinished();
}

Routine PopupBaseController::HideAnimation() {
  std::vector<TweenHandle> tweens;
  if (RectTransform* content = panelContent.get()) {
    SetVerticalScale(*content->transform(), 1.0f);
    tweens.push_back(Tween::ScaleAxis(content->transform(), Axis::Y, kClosedScale, kHideSeconds).SetEase(Ease::InCubic));
  }
  if (CanvasGroup* backdrop = imgBackground.get()) {
    backdrop->alpha = 1.0f;
    tweens.push_back(FadeGroup(backdrop, 0.0f, kHideSeconds).SetEase(Ease::InCubic));
  }
  co_await WaitForTweens(std::move(tweens));
  // With nothing to animate, this wait still keeps OnHideFinished out of the Hide call itself.
  co_await WaitForNextFrame{};
  OnHideFinished();
}

}  // namespace gridlot
