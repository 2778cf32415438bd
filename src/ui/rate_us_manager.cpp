/*
 * Counts wins in the preferences store, opens the rating panel when enough have been played, and
 * turns the answer into a review or a refusal. CheckIfPromptRateDialogue either raises the count
 * or calls Show; a submitted rating then branches in OnButtonSubmitClicked to RateApp or
 * RateLater. Hide closes the panel and, through reviewGeneration_, voids review answers still to
 * come. A played count of -1 is the lasting mark that ends the prompting.
 */
#include "ui/rate_us_manager.h"

#include <exception>
#include <string>

#include "app/app_services.h"
#include "app/firebase_init.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/keep_one_instance.h"
#include "platform/services/log.h"
#include "platform/services/preferences_store.h"
#include "ui/back_key_callback.h"
#include "ui/press_back_key_controller.h"
#include "ui/review_service.h"

namespace gridlot {

RateUsManager* RateUsManager::instance_ = nullptr;

namespace {

// Without a store (tools with no record) the counters are not kept.
int64_t ReadCounter(const char* key) {
  PreferencesStore* preferences = AppServices::Current().preferences;
  return preferences ? preferences->GetInt(key, 0) : 0;
}

void WriteCounter(const char* key, int64_t value) {
  if (PreferencesStore* preferences = AppServices::Current().preferences) preferences->SetInt(key, value);
}

void Flush() {
  PreferencesStore* preferences = AppServices::Current().preferences;
  if (!preferences) return;
  if (Status flushed = preferences->Flush(); !flushed)
    Log::Error("rate prompt counters not saved: {}", flushed.ErrorMessage());
}

}  // namespace

void RateAppStarController::SetData(int star_index, bool enabled) {
  index = star_index;
  if (Image* filled = foreground.get()) filled->gameObject()->SetActive(enabled);
}

void RateAppStarController::OnClick() {
  if (onClick) onClick(index);
}

RateUsManager* RateUsManager::Instance() {
  if (!instance_) {
    // Awake is called by hand because it is what fills instance_; an object found before its own
    // Awake would otherwise leave the slot empty.
    if (auto* found = Engine::Current().FindObjectOfType<RateUsManager>(true)) found->Awake();
  }
  return instance_;
}

void RateUsManager::Awake() {
  backButtonHandle = false;
  if (KeepOneInstance(this, instance_, registered_)) RatePrompt::Use(this);
}

void RateUsManager::OnDestroy() {
  // A copy that never held the slot must not take the working prompt out of use when it is
  // destroyed.
  if (instance_ != this) return;
  instance_ = nullptr;
  RatePrompt::Use(nullptr);
}

bool RateUsManager::IsShowing() const {
  GameObject* shown = panel.get();
  return shown && shown->activeInHierarchy();
}

void RateUsManager::CheckIfPromptRateDialogue() {
  const int64_t played = ReadCounter(kNumberOfLevelPlayed);
  if (played == -1) return;
  const int64_t refused = ReadCounter(kNumberOfTimePlayerRefused);
  // With a base of 15 the threshold is 15 with no refusals, 45 after one and 75 after two. The
  // comparison is strict, so a fresh count of 0 reaches Show on the 16th call.
  const int64_t threshold = int64_t(NumberOfLevelPlayedToShowRateUs) * (1 + 2 * refused);
  Log::Info("count: {} level to show: {}", played + 1, threshold);
  if (played + 1 > threshold) {
    // The count is not raised here. If Show returns early because the remote switch is off, the
    // next win tries again.
    Show();
  } else {
    WriteCounter(kNumberOfLevelPlayed, played + 1);
  }
  Flush();
}

void RateUsManager::Show() {
  if (FirebaseInit::GetValueRemoteConfig(FireBaseRemoteConfigKey::kPrePopupRateApp) != "1") return;
  try {
    PressBackKeyController* back_key = PressBackKeyController::instance();
    if (!back_key) throw std::runtime_error("no back-key dispatcher");
    back_key->RegisterNewCallback(
        BackKeyCallback::Bind(this, "OnButtonBackClicked", [this] { OnButtonBackClicked(); }));
  } catch (const std::exception&) {
    // The panel still opens without a dispatcher; it just has no back-key handler.
    Log::Warning("Error on PressBackKeyController");
  }
  if (GameObject* shown = panel.get()) shown->SetActive(true);
  star_ = 0;
  isInAppReview_ = false;
  Refresh();
}

void RateUsManager::Refresh() {
  if (Button* rate = btnRate.get()) rate->interactable = star_ > 0;
  for (int i = 0; i < int(stars.size()); ++i) {
    RateAppStarController* each = stars[size_t(i)].get();
    if (!each) continue;
    each->SetData(i, i < star_);
    each->onClick = [this](int index) {
      star_ = index + 1;
      Refresh();
      OnButtonSubmitClicked();
    };
  }
}

void RateUsManager::OnButtonSubmitClicked() {
  // RateApp sets this flag, so further submits during a running review are ignored until Show
  // clears it.
  if (isInAppReview_) return;
  if (star_ < 5) {
    RateLater();
    Hide();
    return;
  }
  RateApp();
  if (onRateApp) onRateApp();
}

void RateUsManager::RateApp() {
  isInAppReview_ = true;
  ReviewService& review = ReviewService::Instance();
  // The default service reports version 0 and so takes the store-page branch.
  if (review.ApiLevel() > 20) {
    StartInAppReview();
  } else {
    review.OpenStorePage();
    Hide();
  }
  // Written without waiting for the review's outcome, so a failed or abandoned flow does not bring
  // the prompt back.
  WriteCounter(kNumberOfLevelPlayed, -1);
  Flush();
}

bool RateUsManager::ReviewStillWanted(unsigned generation) const {
  return instance_ == this && generation == reviewGeneration_;
}

void RateUsManager::StartInAppReview() {
  // Both callbacks keep the number from the start of the review. If it was 3 and Hide has since
  // made it 4, a late answer is dropped and cannot open the store page or hide a newer prompt.
  const unsigned generation = reviewGeneration_;
  ReviewService::Instance().RequestReviewFlow([this, generation](int request_error) {
    if (!ReviewStillWanted(generation)) return;
    if (request_error != 0) {
      ReviewService::Instance().OpenStorePage();
      Hide();
      Log::Info("Request Flow Error: {}", request_error);
      return;
    }
    ReviewService::Instance().LaunchReviewFlow([this, generation](int launch_error) {
      if (!ReviewStillWanted(generation)) return;
      Hide();
      if (launch_error != 0) Log::Info("Launch Review Flow Error: {}", launch_error);
      else Log::Info("Launch Review Flow Success");
    });
  });
}

void RateUsManager::RateLater() {
  Log::Info("Rate Later");
  // The refusal raises the next threshold and the reset below restarts the count, so the longer
  // wait begins from zero.
  WriteCounter(kNumberOfTimePlayerRefused, ReadCounter(kNumberOfTimePlayerRefused) + 1);
  WriteCounter(kNumberOfLevelPlayed, 0);
  Flush();
}

void RateUsManager::OnButtonBackClicked() {
  RateLater();
  Hide();
}

void RateUsManager::DontRateAgain() {
  WriteCounter(kNumberOfLevelPlayed, -1);
  Flush();
}

void RateUsManager::Hide() {
  Log::Info("Rate US Hide");
  ++reviewGeneration_;
  StopAllRoutines();
  // Removal matches on target and method name, so the handler can be left empty; the name must
  // equal the one registered in Show.
  if (PressBackKeyController* back_key = PressBackKeyController::instance())
    back_key->RemoveCurrentCallback(BackKeyCallback::Bind(this, "OnButtonBackClicked", {}));
  if (GameObject* shown = panel.get()) shown->SetActive(false);
}

}  // namespace gridlot
