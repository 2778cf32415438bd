#pragma once
// The win popup of a level. After a normal level it shows the level's stars filling the chest
// bar, opens the star chest when the bar is full and then moves on by itself; after a challenge
// it moves on at once. Moving on runs the after-win flow and hides the popup; it happens once
// per Show, whichever of the next button, the back key and the star routine comes first.
//
// The after-win flow is the game controller's TaskDoWhenUserClickNextLevel, which the scene
// wires into the hook of that name. The chest's reward goes through the game's RewardPopup (the
// reward popup with its doubling video), whose Okay and doubling both run the chest's grant.
#include <functional>
#include <string>

#include "content/help_item_type.h"
#include "field/animation_controller.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/popup_base_controller.h"

namespace gridlot {

class GameInformation;

class PopupWinController : public PopupBaseController {
 public:
  static constexpr float kStarFillSeconds = 0.5f;
  static constexpr float kMoveOnDelaySeconds = 0.5f;
  static constexpr const char* kChestIdleClip = "ChestAnimationDefault";
  static constexpr const char* kChestOpeningClip = "ChestAnimation";

  Ref<Button> nextButton;
  Ref<GameObject> starPanel;
  Ref<Text> starText;
  Ref<Slider> scoreBar;
  Ref<Text> scoreProgressText;
  Ref<GameObject> chest;
  Ref<AnimationController> chestAnimation;
  float chestOpeningSeconds = 1.0f;  // length of the "ChestAnimation" clip
  bool didWatchVideo = false;

  const GameInformation* gameInformation = nullptr;  // chestStarCounts

  // Hooks into parts built elsewhere.
  std::function<void(bool showInterstitial)> TaskDoWhenUserClickNextLevel;
  std::function<float()> randomValue;        // uniform in [0, 1]; unset: a generator seeded per run

  void Show();
  using PopupBaseController::Show;
  void NextOnClick(bool hideImeadiately);
  // The back key moves on as the next button would; while a chest opens it does nothing.
  void OnCloseClicked() override;

  bool IsChestOpening() const { return chestOpening_; }

 private:
  Routine StarRoutine(int star);
  Routine ChestOpening();
  void SetNextInteractable(bool interactable);
  float Random01();

  RoutineHandle starRoutine_;
  bool movedOn_ = false;
  bool chestOpening_ = false;
};

}  // namespace gridlot
