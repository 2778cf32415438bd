/*
 * Plays a timed reel and reports its progress through the rewarded-video events. Init stores those
 * events and must run before a show is accepted; ShowRewardedVideo sets the clock, and Update
 * counts it down, turns the cards and ends the video at zero. The close button and the back key
 * end it early through the same Finish, and playing_ keeps a second video from starting over a
 * running one.
 */
#include "ui/house_video_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/firebase_init.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/keep_one_instance.h"
#include "platform/services/log.h"
#include "platform/ui/rect_transform.h"
#include "ui/back_key_callback.h"
#include "ui/press_back_key_controller.h"

namespace gridlot {

HouseVideoPanel* HouseVideoPanel::instance_ = nullptr;

namespace {

constexpr float kCardSlide = 0.25f;     // seconds a card takes to slide in
constexpr float kCardTravel = 1100.0f;  // canvas pixels it slides from

std::string CountryOfLocale() {
  // "en_GB.UTF-8" -> "GB"; the desktop knows no more of where the player is.
  const char* lang = std::getenv("LANG");
  if (!lang) return {};
  const std::string text(lang);
  const size_t underscore = text.find('_');
  // Two characters must follow the underscore: "de_DE" passes with 2 + 3 = 5, while "de_D" or a
  // plain "C" gives an empty country.
  if (underscore == std::string::npos || underscore + 3 > text.size()) return {};
  return text.substr(underscore + 1, 2);
}

}  // namespace

HouseVideoPanel* HouseVideoPanel::Instance() {
  if (!instance_) {
    if (auto* found = Engine::Current().FindObjectOfType<HouseVideoPanel>(true)) found->Awake();
  }
  return instance_;
}

float HouseVideoPanel::LengthFromRemoteText(const std::string& text) {
  char* end = nullptr;
  const float seconds = std::strtof(text.c_str(), &end);
  // The whole text must parse, so "12s" falls back to 8 seconds, as do "inf", zero and negatives;
  // "90" is cut to 60. An empty text takes the default without a warning.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds <= 0) {
    if (!text.empty())
      Log::Warning("HouseVideoSeconds \"{}\" is not a number of seconds; the video plays {} s", text, kDefaultSeconds);
    return kDefaultSeconds;
  }
  return std::min(seconds, kMaximumSeconds);
}

void HouseVideoPanel::Awake() { KeepOneInstance(this, instance_, registered_); }

void HouseVideoPanel::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the panel that stays.
  if (instance_ == this) instance_ = nullptr;
}

void HouseVideoPanel::Init(const RewardedVideoSettings& settings, RewardedVideoEvents events) {
  settings_ = settings;
  events_ = std::move(events);
  initialised_ = true;
  if (events_.sdkInitialised) events_.sdkInitialised();
  if (events_.availabilityChanged) events_.availabilityChanged(true);
}

void HouseVideoPanel::ShowRewardedVideo(const std::string& placement) {
  // A refused request leaves a running video and its clock untouched.
  if (!initialised_ || playing_ || !panel) {
    if (events_.showFailed)
      events_.showFailed(playing_ ? "a video is already playing" : "the video panel is not ready");
    return;
  }
  length_ = LengthFromRemoteText(FirebaseInit::GetValueRemoteConfig(FireBaseRemoteConfigKey::kHouseVideoSeconds));
  secondsLeft_ = length_;
  playing_ = true;
  Log::Info("house video for {}: {} s", placement, length_);
  panel->SetActive(true);
  ShowCard(0);
  // The back key closes the video as its close button does.
  if (PressBackKeyController* back_key = PressBackKeyController::instance())
    back_key->RegisterNewCallback(BackKeyCallback::Bind(this, "OnCloseClicked", [this] { OnCloseClicked(); }));
  if (events_.opened) events_.opened();
  if (events_.started) events_.started();
  if (events_.impression) {
    events_.impression(AdImpressionData{"house", "rewarded_video", "house_reel", CountryOfLocale(), 0.0});
  }
}

void HouseVideoPanel::ShowCard(size_t index) {
  // Keeps the unwrapped number, because Update compares it with the elapsed card count. With three
  // cards, 6.5 s played gives 6.5 / 1.6 = card 4, which shows reel[1].
  card_ = index;
  if (reel.empty()) return;
  const ReelCard& card = reel[index % reel.size()];
  if (Text* title = reelTitle.get()) title->text = card.title;
  if (Text* caption = reelCaption.get()) caption->text = card.caption;
  if (Image* icon = reelIcon.get()) icon->sprite = card.icon;
}

void HouseVideoPanel::Update() {
  if (!playing_) return;
  if (paused_) return;
  // Unscaled time keeps the countdown running when the game's time scale is zero.
  secondsLeft_ -= Time::unscaledDeltaTime();
  const float played = length_ - secondsLeft_;
  const size_t card = size_t(std::max(0.0f, played) / kSecondsPerCard);
  if (card != card_) ShowCard(card);
  if (RectTransform* rect = reelCard.get()) {
    // Each card slides in from the right with an ease-out, then holds.
    const float into_card = std::fmod(std::max(0.0f, played), kSecondsPerCard);
    const float t = std::min(1.0f, into_card / kCardSlide);
    // Cubic ease-out: 0.125 s into a card t is 0.5, so it stands 1100 * 0.125 = 137.5 pixels out.
    rect->anchoredPosition.x = kCardTravel * (1 - t) * (1 - t) * (1 - t);
  }
  if (Text* countdown = txtCountdown.get())
    countdown->text = std::to_string(int(std::ceil(std::max(0.0f, secondsLeft_))));
  if (secondsLeft_ <= 0) Finish(true);
}

void HouseVideoPanel::OnCloseClicked() {
  if (playing_) Finish(false);
}

void HouseVideoPanel::OnReelClicked() {
  if (playing_ && events_.clicked) events_.clicked();
}

void HouseVideoPanel::Finish(bool rewarded) {
  // Cleared before the events go out, so a handler that asks already finds the next video
  // available. A full play sends ended and rewarded before closed; an early close sends closed
  // alone.
  playing_ = false;
  if (PressBackKeyController* back_key = PressBackKeyController::instance())
    back_key->RemoveCurrentCallback(BackKeyCallback::Bind(this, "OnCloseClicked", {}));
  if (rewarded) {
    if (events_.ended) events_.ended();
    if (events_.rewarded) events_.rewarded();
  }
  if (GameObject* shown = panel.get()) shown->SetActive(false);
  if (events_.closed) events_.closed();
  if (events_.availabilityChanged) events_.availabilityChanged(true);
}

}  // namespace gridlot
