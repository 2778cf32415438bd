#pragma once
// What the ad manager needs of a rewarded-video provider: set-up, availability, show, the
// pause state, and the events it raises (possibly off the main thread). The desktop game's
// provider is the house reel (ui/house_video_panel.h); tests may install their own.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace gridlot {

// One ad impression as the provider reports it.
struct AdImpressionData {
  std::string adNetwork;     // the network that filled the impression
  std::string adUnit;        // "rewarded_video"
  std::string instanceName;  // the provider's instance of that unit
  std::string country;       // two letters, or empty when unknown
  std::optional<double> revenue;
};

struct RewardedVideoEvents {
  std::function<void()> sdkInitialised;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(bool available)> availabilityChanged;
  std::function<void()> started;
  std::function<void()> ended;
  std::function<void()> rewarded;
  std::function<void()> clicked;
  std::function<void(const std::string& description)> showFailed;
  std::function<void(const std::optional<AdImpressionData>&)> impression;
};

struct RewardedVideoSettings {
  std::map<std::string, std::string> metaData;  // "do_not_sell", "is_child_directed", ...
  bool clientSideCallbacks = false;
  bool consent = false;
  std::string userId;
  std::string appKey;
  bool trackNetworkState = false;
};

class RewardedVideoProvider {
 public:
  virtual ~RewardedVideoProvider() = default;
  virtual std::string Name() const = 0;  // reported as "ad_platform"
  // Starts the provider; it answers with events.sdkInitialised once it can show videos.
  virtual void Init(const RewardedVideoSettings& settings, RewardedVideoEvents events) = 0;
  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowRewardedVideo(const std::string& placement) = 0;
  virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace gridlot
