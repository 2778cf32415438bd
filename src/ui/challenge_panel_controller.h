#pragma once
// The challenge list: a popup with two tabs (1 = the challenges, 0 = the easy challenges), one
// cell per challenge of the tab, the hearts with the countdown to the next one and a button
// for a heart from a video.
//
//   Show()        opens on the tab of the mode being played (the easy tab in an easy
//                 challenge, else the challenges), starts the heart countdown and, on the first
//                 opening after the challenges unlock, points the tutorial hand at the first
//                 cell's play control (the record's flag is cleared only when the hand shows).
//   Refresh()     fills the cells of the current tab; cells are made from the template as the
//                 list needs them and kept for the panel's life, spare ones hidden.
//   countdown     once a second (scaled time) while the panel is on: the hearts are brought up
//                 to date with the clock and their texts refreshed.
//   a cell's play the session's SwitchToChallengeMode, then the panel hides while it plays; it comes
//                 back after the challenge.
//
// The mode being played and the switch to a challenge go through PlaySessionCalls.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/challenge_panel_cell_controller.h"
#include "ui/popup_base_controller.h"
#include "ui/popup_watch_video_for_heart_controller.h"

namespace gridlot {

class GameInformation;
class LevelDatabase;

class ChallengePanelController : public PopupBaseController {
 public:
  static constexpr float kCountdownStepSeconds = 1.0f;
  static constexpr int kChallengesTab = 1;
  static constexpr int kEasyChallengesTab = 0;
  static constexpr int kHeartsForAVideo = 1;

  // Makes one more cell like the template under the container (the authored template's copy).
  using CellFactory = std::function<ChallengePanelCellController*(RectTransform* container)>;

  const LevelDatabase* levelDatabase = nullptr;
  const GameInformation* gameInformation = nullptr;  // the cells' coin reward
  Ref<RectTransform> tutorialHand;
  Ref<PopupWatchVideoForHeartController> popupWatchVideoForHeart;
  Ref<Text> txtEnergy;
  Ref<Text> txtEnergyCountdown;
  std::vector<Ref<GameObject>> tabImages;  // the highlight of tab i at position i
  Ref<ChallengePanelCellController> cellTemplate;
  Ref<RectTransform> cellContainer;
  CellFactory instantiateCell;

  void Show();
  using PopupBaseController::Show;
  void Refresh();
  void RefreshTextEnergy();
  void RefreshTextEnergyTimeLeft(int timeLeft);
  void OnCellClicked(ChallengePanelCellController* cell);
  void OnButtonMoreHeartClicked();
  void OnTabClicked(int tabIndex);
  void Update() override;

  // "{0:00}:{1:00}" of whole minutes (past 59 if need be) and seconds; empty for 0.
  static std::string TimeLeftText(int timeLeft);

  int currentTab() const { return currentTab_; }
  const std::vector<Ref<ChallengePanelCellController>>& cellControllers() const { return cellControllers_; }

 private:
  Routine HeartCountdown();
  // The hand tracks the first cell's play control.
  void PlaceTutorialHand();

  int currentTab_ = kChallengesTab;
  std::vector<Ref<ChallengePanelCellController>> cellControllers_;
  RoutineHandle countdown_;
};

}  // namespace gridlot
