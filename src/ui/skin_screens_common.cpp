/*
 * Backs both skin screens with calls on shared singletons and keeps no state of its own. The
 * player and store records are saved as a pair, and a skin change reaches the field only through
 * the registered SkinScreenCalls.
 */
#include "ui/skin_screens_common.h"

#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "progress/data_manager.h"
#include "progress/store_module.h"
#include "ui/play_session_calls.h"
#include "ui/skin_screen_calls.h"
#include "ui/toast_manager.h"

namespace gridlot::skin_screens {

void ShowNotEnoughCoins() {
  if (ToastManager* toast = ToastManager::Instance()) toast->ShowToast("金币不足！  ", 2.0f);
}

void KeepProgress() {
  (void)DataManager::SaveProgress();
  (void)StoreModule::Save();
}

void FadePanel(CanvasGroup* group, bool shown, float seconds, bool animated) {
  if (!group) return;
  // Stops an unfinished fade first; a fade-out still running could otherwise switch the object off
  // after it was shown again.
  Tween::Kill(group);
  GameObject* object = group->gameObject();
  if (shown) object->SetActive(true);
  if (!animated) {
    group->alpha = shown ? 1.0f : 0.0f;
    if (!shown) object->SetActive(false);
    return;
  }
  Ref<GameObject> target = object;
  TweenHandle fade = Tween::Fade(
      group, [group] { return group->alpha; }, [group](float alpha) { group->alpha = alpha; }, shown ? 1.0f : 0.0f,
      seconds);
  if (!shown) {
    fade.OnComplete([target] {
      if (target) target->SetActive(false);
    });
  }
}

int LevelForAnalytics() {
  if (PlayedGameMode() != GameMode::NormalLevel) return PlayedChallengeId();
  return DataManager::Instance().CurrentLevelId;
}

std::string ModeForAnalytics() { return PlayedGameMode() == GameMode::NormalLevel ? "normal" : "challenge"; }

void RebuildFieldWithSelectedSkin(bool unlessEnded) {
  SkinScreenCalls* calls = SkinScreenCalls::Instance();
  if (!calls) return;
  // Pools go first, even when the level is over and no reload follows: cars made later then come
  // in the selected skin.
  calls->ResetMovableSkinPools();
  if (unlessEnded && calls->IsLevelEnded()) return;
  calls->ReloadLevelWithTransition();
}

}  // namespace gridlot::skin_screens
