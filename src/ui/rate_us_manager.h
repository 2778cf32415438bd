#pragma once
// The rate prompt. After every won level the session calls CheckIfPromptRateDialogue; once
// more levels than N(1 + 2b) have been counted (N the base interval, b the refusals so far)
// the prompt shows five stars. Tapping a star submits at once: five stars start the review
// and stop every later prompt; fewer, the back key or "later" count as a refusal and start the
// count again. The two counters live in the preferences store, outside the player record, and
// are flushed at each change. The panel is kept across scenes and starts hidden.
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui/popup_base_controller.h"
#include "ui/rate_prompt.h"

namespace gridlot {

class RateAppStarController : public Component {
 public:
  int index = 0;
  std::function<void(int)> onClick;
  Ref<Image> foreground;  // the filled star
  Ref<Image> background;

  void SetData(int index, bool enabled);
  void OnClick();
};

// A popup only in name and look: it switches its panel on and off at once and registers its own
// back handler, so the base's animations and registration stay unused.
class RateUsManager : public PopupBaseController, public RatePrompt {
 public:
  static constexpr const char* kNumberOfLevelPlayed = "NUMOFLEVELPLAYED1";  // -1: never again
  static constexpr const char* kNumberOfTimePlayerRefused = "NUMOFTIMEPLAYERREFUSED";

  static RateUsManager* Instance();
  static inline std::function<void()> onRateApp;  // after a five-star rating; the game sets none

  int NumberOfLevelPlayedToShowRateUs = 15;
  std::string iosAppId;
  Ref<GameObject> panel;  // what Show switches on (the popup's own object)
  Ref<Button> btnRate;
  std::vector<Ref<RateAppStarController>> stars;

  void CheckIfPromptRateDialogue() override;
  using PopupBaseController::Hide;
  using PopupBaseController::Show;
  void Show();
  void Hide();
  void Refresh();
  void OnButtonSubmitClicked();
  void OnButtonBackClicked();
  void RateApp();
  void RateLater();
  void DontRateAgain();

  int star() const { return star_; }
  bool isInAppReview() const { return isInAppReview_; }
  bool IsShowing() const override;

  void Awake() override;
  void OnDestroy() override;

 private:
  void StartInAppReview();
  bool ReviewStillWanted(unsigned generation) const;

  static RateUsManager* instance_;
  bool registered_ = false;
  bool isInAppReview_ = false;
  int star_ = 0;
  unsigned reviewGeneration_ = 0;  // Hide stops a review in flight by moving this on
};

}  // namespace gridlot
