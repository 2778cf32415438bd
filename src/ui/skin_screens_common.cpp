#include "ui/skin_screens_common.h"

#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"
#include "progress/data_manager.h"
#include "progress/skin_store.h"
#include "ui/skin_screen_calls.h"
#include "ui/toast_manager.h"

namespace gridlot::skin_screens {

void ShowNotEnoughCoins() {
  if (ToastManager* toast = ToastManager::Instance()) toast->ShowToast("金币不足！  ", 2.0f);
}

void KeepProgress() {
  (void)DataManager::Save();
  (void)SkinStore::Save();
}

void FadePanel(CanvasGroup* group, bool shown, float seconds, bool animated) {
  if (!group) return;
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

GameMode CurrentGameMode() {
  SkinScreenCalls* calls = SkinScreenCalls::Instance();
  return calls ? calls->CurrentGameMode() : GameMode::NormalLevel;
}

int LevelForAnalytics() {
  SkinScreenCalls* calls = SkinScreenCalls::Instance();
  if (calls && calls->CurrentGameMode() != GameMode::NormalLevel) return calls->CurrentChallengeId();
  return DataManager::Instance().CurrentLevelId;
}

std::string ModeForAnalytics() { return CurrentGameMode() == GameMode::NormalLevel ? "normal" : "challenge"; }

void RebuildFieldWithSelectedSkin(bool unlessEnded) {
  SkinScreenCalls* calls = SkinScreenCalls::Instance();
  if (!calls) return;
  calls->ResetMovableSkinPools();
  if (unlessEnded && calls->IsLevelEnded()) return;
  calls->ReloadLevelWithTransition();
}

}  // namespace gridlot::skin_screens
