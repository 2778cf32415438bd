#pragma once
// The game's gateway to rewarded videos. A popup asks it to show a video for a named placement
// and passes the action that grants the reward. It starts the provider 4 s after creation once
// attribution and analytics are up, keeps the full-screen flag while a video is on screen,
// counts every rewarded-video event in the player record and logs it ("rv_*"), and forwards
// each impression's revenue ("ad_impression", then the daily accounting).
//
// Without a provider (tools, tests that install none) every video is available and the reward
// action, then the rewarded and closed listeners, run 0.1 s of real time after the request.
//
// One instance, kept across scene changes; a later copy destroys itself on creation.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/rewarded_video_provider.h"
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
  static constexpr float kStartDelay = 4.0f;                   // game seconds after creation
  static constexpr double kMinimumSecondsBeforeReward = 5.0;   // a reward sooner is dropped
  static constexpr float kCloseHandlingDelay = 0.5f;           // real seconds

  // The instance; found in the scene, or made on a kept object when there is none.
  static ZrMobileAdsManager* Instance();

  // The provider used from the next Init on; nullptr: none (see above). Not owned.
  static void UseProvider(RewardedVideoProvider* provider);
  static RewardedVideoProvider* Provider();
  // The device's model and name, lower-cased and joined by a space (for the exclusion list);
  // the desktop reads the machine's product name and host name. Tests replace it.
  static inline std::function<std::string()> deviceModelAndName;
  // Pauses (true) or resumes (false) the game audio while a video plays; set by the scene.
  static inline std::function<void(bool paused)> pauseGameAudio;
  // The attribution tracker's app-tracking authorisation status (3: authorised). The desktop
  // has no such prompt and reports 0, not determined.
  static inline std::function<int()> trackingAuthorizationStatus;

  // A video is on screen.
  static bool isShowingFullScreenAds();
  static void SetShowingFullScreenAds(bool showing);
  // Devices on which ads stay off for the whole run.
  static bool IsExcludedDevice(const std::string& model_and_name);

  static AdListenerList onRewardedVideoAdLoaded;
  static AdListenerList onRewardedVideoAdRewarded;
  static AdListenerList onRewardedVideoAdClosed;

  std::string appIdAndroid = "gridlot-house-android";
  std::string appIdIos = "gridlot-house-ios";
  bool isInitialized = false;

  // False until initialised; then the provider's availability.
  bool IsRewardedVideoReady() const;
  // `onAdRewarded2` runs when the reward is earned. Callers pass no theme.
  void ShowRewardedVideo(std::function<void()> onAdRewarded2, const std::string& placement,
                         std::optional<std::string> theme_name = std::nullopt);
  // Runs once: after the exclusion check, starts the provider.
  void Init();
  bool isInitializing() const { return isInitializing_; }

  // The placement and theme of the current request (cleared when its video closes).
  const std::string& rewardedPlacement() const { return rewardedPlacement_; }
  const std::optional<std::string>& rewardedThemeName() const { return rewardedThemeName_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  Routine StartUp();
  RewardedVideoEvents MakeEvents();
  void OnOpened();
  void OnClosed();
  void OnRewarded();
  void OnClicked();
  void OnShowFailed(const std::string& description);
  void OnImpression(const std::optional<AdImpressionData>& impression);
  void LogCounted(const char* event_name, int count, bool with_theme, const std::string* log = nullptr);

  static ZrMobileAdsManager* instance_;
  std::function<void()> onAdRewarded2_;
  std::chrono::system_clock::time_point startVideoTime_{};
  std::string rewardedPlacement_;
  std::optional<std::string> rewardedThemeName_;
  bool isInitializing_ = false;
  bool registered_ = false;
  bool started_ = false;
};

// Starts the provider's ad-quality service: a user id and log level "info", consent given,
// the platform's key. On the desktop the service only notes its start in the log.
class ZrAdQualityManager : public Component {
 public:
  std::string adQualityAndroid = "3fa9c2d1e";
  std::string adQualityIos = "b74e0a6c5";
  void Awake() override;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

}  // namespace gridlot
