#pragma once
// The game's gateway to rewarded videos.
// Implemented features:
//   [x] ShowRewardedVideo without a mediation service: the reward action, then the rewarded
//       and closed listeners, 0.1 s of real time after the request
//   [x] isShowingFullScreenAds, shared with the engine's ad-aware timers (FullScreenAdFlag)
//   [x] listener lists (loaded, rewarded, closed)
//   [ ] a mediation service, its events, counters and analytics (the rewarded-ads work)
//
// One instance, kept across scene changes; a later copy destroys itself on creation.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace gridlot {

// A multicast action: listeners run in the order added; one added or removed while it runs
// takes effect from the next call.
class AdListenerList {
 public:
  using Id = uint64_t;
  Id Add(std::function<void()> listener);
  void Remove(Id id);
  void Clear() { listeners_.clear(); }
  void Invoke() const;

 private:
  std::vector<std::pair<Id, std::function<void()>>> listeners_;
  Id nextId_ = 1;
};

class ZrMobileAdsManager : public Component {
 public:
  static constexpr float kRewardDelayWithoutMediation = 0.1f;  // real seconds

  // The instance; found in the scene, or made on a kept object when there is none.
  static ZrMobileAdsManager* Instance();

  // A video is on screen.
  static bool isShowingFullScreenAds();
  static void SetShowingFullScreenAds(bool showing);

  static AdListenerList onRewardedVideoAdLoaded;
  static AdListenerList onRewardedVideoAdRewarded;
  static AdListenerList onRewardedVideoAdClosed;

  bool isInitialized = false;

  // Without a mediation service a video is always available.
  bool IsRewardedVideoReady() const { return true; }
  // `onAdRewarded2` runs when the reward is earned. Callers pass no theme.
  void ShowRewardedVideo(std::function<void()> onAdRewarded2, const std::string& placement,
                         std::optional<std::string> theme_name = std::nullopt);

  // The placement and theme of the latest request.
  const std::string& rewardedPlacement() const { return rewardedPlacement_; }
  const std::optional<std::string>& rewardedThemeName() const { return rewardedThemeName_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static ZrMobileAdsManager* instance_;
  std::string rewardedPlacement_;
  std::optional<std::string> rewardedThemeName_;
  bool registered_ = false;
};

}  // namespace gridlot
