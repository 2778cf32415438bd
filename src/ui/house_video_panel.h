#pragma once
// The game's own rewarded video: a full-screen panel that plays a short reel of the game's
// challenges for a few seconds (its length the remote value "HouseVideoSeconds"), with a
// countdown and a close button. Playing to the end earns the reward; closing early forfeits
// it. It is the rewarded-video provider of the desktop game: the ad manager starts it, asks
// for videos and hears its events as from any provider. Kept across scenes, starts hidden.
#include <string>
#include <vector>

#include "app/rewarded_video_provider.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace gridlot {

class HouseVideoPanel : public Component, public RewardedVideoProvider {
 public:
  static constexpr float kDefaultSeconds = 8.0f;
  static constexpr float kSecondsPerCard = 1.6f;
  static constexpr float kMaximumSeconds = 60.0f;

  // One card of the reel.
  struct ReelCard {
    std::string title;    // shown as it stands ("CHALLENGE 3")
    std::string caption;  // a line about it ("12 cars · 20 moves")
    std::string icon;     // a sprite name
  };

  static HouseVideoPanel* Instance();
  // The length a remote text asks for: a decimal number of seconds, else the default; at most 60.
  static float LengthFromRemoteText(const std::string& text);

  Ref<GameObject> panel;  // the full-screen panel, on while a video plays
  Ref<RectTransform> reelCard;
  Ref<Text> reelTitle;
  Ref<Text> reelCaption;
  Ref<Image> reelIcon;
  Ref<Text> txtCountdown;
  Ref<Button> btnClose;
  std::vector<ReelCard> reel;

  // RewardedVideoProvider
  std::string Name() const override { return "gridlot_house"; }
  void Init(const RewardedVideoSettings& settings, RewardedVideoEvents events) override;
  bool IsRewardedVideoAvailable() const override { return initialised_ && !playing_; }
  void ShowRewardedVideo(const std::string& placement) override;
  void OnApplicationPause(bool paused) override { paused_ = paused; }

  void OnCloseClicked();  // forfeits the reward
  void OnReelClicked();   // the player taps the reel
  bool playing() const { return playing_; }
  float secondsLeft() const { return secondsLeft_; }
  const RewardedVideoSettings& settings() const { return settings_; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void ShowCard(size_t index);
  void Finish(bool rewarded);

  static HouseVideoPanel* instance_;
  RewardedVideoEvents events_;
  RewardedVideoSettings settings_;
  bool registered_ = false;
  bool initialised_ = false;
  bool playing_ = false;
  bool paused_ = false;
  float length_ = kDefaultSeconds;
  float secondsLeft_ = 0;
  size_t card_ = 0;
};

}  // namespace gridlot
