#include "app/zr_mobile_ads_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/full_screen_ad_flag.h"
#include "platform/engine/game_object.h"
#include "platform/engine/keep_one_instance.h"
#include "platform/engine/invoke.h"

namespace gridlot {

ZrMobileAdsManager* ZrMobileAdsManager::instance_ = nullptr;
AdListenerList ZrMobileAdsManager::onRewardedVideoAdLoaded;
AdListenerList ZrMobileAdsManager::onRewardedVideoAdRewarded;
AdListenerList ZrMobileAdsManager::onRewardedVideoAdClosed;

AdListenerList::Id AdListenerList::Add(std::function<void()> listener) {
  const Id id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void AdListenerList::Remove(Id id) {
  for (auto entry = listeners_.begin(); entry != listeners_.end(); ++entry) {
    if (entry->first == id) {
      listeners_.erase(entry);
      return;
    }
  }
}

void AdListenerList::Invoke() const {
  const auto snapshot = listeners_;
  for (const auto& [id, listener] : snapshot) {
    if (listener) listener();
  }
}

ZrMobileAdsManager* ZrMobileAdsManager::Instance() {
  if (instance_) return instance_;
  if (auto* found = Engine::Current().FindObjectOfType<ZrMobileAdsManager>(true)) {
    found->Awake();  // registers it (a no-op when its own Awake already did)
    return instance_;
  }
  GameObject::Create("ZrMobileAdsManager")->AddComponent<ZrMobileAdsManager>();
  return instance_;
}

bool ZrMobileAdsManager::isShowingFullScreenAds() { return FullScreenAdFlag::IsShowing(); }

void ZrMobileAdsManager::SetShowingFullScreenAds(bool showing) { FullScreenAdFlag::Set(showing); }

void ZrMobileAdsManager::Awake() { KeepOneInstance(this, instance_, registered_); }

void ZrMobileAdsManager::OnDestroy() {
  if (instance_ != this) return;
  instance_ = nullptr;
  onRewardedVideoAdLoaded.Clear();
  onRewardedVideoAdRewarded.Clear();
  onRewardedVideoAdClosed.Clear();
  FullScreenAdFlag::Set(false);
}

void ZrMobileAdsManager::ShowRewardedVideo(std::function<void()> onAdRewarded2, const std::string& placement,
                                           std::optional<std::string> theme_name) {
  rewardedPlacement_ = placement;
  rewardedThemeName_ = std::move(theme_name);
  InvokeRealtime(this, [reward = std::move(onAdRewarded2)] {
    if (reward) reward();
    onRewardedVideoAdRewarded.Invoke();
    onRewardedVideoAdClosed.Invoke();
  }, kRewardDelayWithoutMediation);
}

}  // namespace gridlot
