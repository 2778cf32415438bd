/*
 * Runs a toast in three timed parts: the fade-in with its pop, a wait started with Invoke, and a
 * fade-out that ends by switching the object off. ShowToast clears what is left of an earlier run
 * before starting its own.
 */
#include "ui/toast_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/keep_one_instance.h"
#include "platform/engine/invoke.h"
#include "platform/engine/tween.h"
#include "platform/services/log.h"

namespace gridlot {

ToastManager* ToastManager::instance_ = nullptr;

ToastManager* ToastManager::Instance() {
  if (instance_) return instance_;
  if (Engine::HasCurrent()) {
    if (ToastManager* found = Engine::Current().FindObjectOfType<ToastManager>(true)) return found;
  }
  Log::Warning("ToastManager not found");
  return nullptr;
}

void ToastManager::Awake() { KeepOneInstance(this, instance_, registered_); }

void ToastManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

bool ToastManager::IsToastShown() const {
  CanvasGroup* group = canvasGroup.get();
  return group && group->gameObject()->activeInHierarchy();
}

void ToastManager::ShowToast(const std::string& msg, float time) {
  CanvasGroup* group = canvasGroup.get();
  if (!group) {
    Log::Warning("ToastManager: no toast to show \"{}\" on", msg);
    return;
  }
  // An earlier toast may be waiting for its hide or already fading out. This stops the wait; the
  // kill below stops the fade, whose completion would switch the new toast off.
  StopRoutine(pendingHide_);
  Tween::Kill(group);
  // The pop of an earlier toast too, or its second half would fight the new one.
  Tween::Kill(group->transform());
  group->gameObject()->SetActive(true);
  if (Text* text = txtToast.get()) text->text = msg;
  group->alpha = 0;
  // A pop killed midway may have left the scale at, say, 1.06.
  group->transform()->SetLocalScale({1, 1, 1});
  Tween::Fade(group, [group] { return group->alpha; }, [group](float alpha) { group->alpha = alpha; }, 1.0f,
              kFadeSeconds);
  Transform* toast = group->transform();
  Tween::Scale(toast, kPopScale, kPopSeconds).OnComplete([toast] { Tween::Scale(toast, 1.0f, kPopSeconds); });
  // The wait runs from this call and includes the fade-in: a time of 2 starts the fade-out at 2.0
  // s and ends it at 2.2 s.
  pendingHide_ = Invoke(this, [group] {
    Tween::Fade(group, [group] { return group->alpha; }, [group](float alpha) { group->alpha = alpha; }, 0.0f,
                kFadeSeconds)
        .OnComplete([group] { group->gameObject()->SetActive(false); });
  }, time);
}

}  // namespace gridlot
