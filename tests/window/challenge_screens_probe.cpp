/*
 * Opens, measures and hides the challenge popups of the running game for the photographs. The list
 * and its cells are looked up anew on each call, from the global game controller through the HUD,
 * so those calls do nothing or return an empty result while no game is built. The invitation and
 * the win popup are reached through global instances of their own.
 */
#include "challenge_screens_probe.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "session/game_controller.h"
#include "ui/challenge_panel_controller.h"
#include "ui/challenge_popups.h"
#include "ui/game_ui_controller.h"
#include "ui/popup_ask_to_play_challenge.h"
#include "ui/popup_challenge_win_controller.h"

namespace gridlot::testing_window {

namespace {

ChallengePanelController* Panel() {
  GameUIController* hud = GameController::instance ? GameController::instance->screens().gameUI.get() : nullptr;
  return hud ? hud->challengePanelController.get() : nullptr;
}

// The index has to be zero or more. One at or past the cell count gives null, as index 3 does with
// three cells.
Button* PlayOf(int index) {
  ChallengePanelController* panel = Panel();
  if (!panel || index >= int(panel->cellControllers().size())) return nullptr;
  ChallengePanelCellController* cell = panel->cellControllers()[size_t(index)].get();
  return cell ? cell->buttonPlay.get() : nullptr;
}

}  // namespace

void OpenChallengeList() {
  if (GameUIController* hud = GameController::instance ? GameController::instance->screens().gameUI.get() : nullptr) {
    hud->OnChallengeClicked();
  }
}

Rect CellPlayRect(int index) {
  Button* play = PlayOf(index);
  return play ? play->gameObject()->GetComponent<RectTransform>()->ScreenRect() : Rect{};
}

bool CellPlayShown(int index) {
  Button* play = PlayOf(index);
  return play && play->gameObject()->activeInHierarchy();
}

// Without a panel nothing is hidden, the invitation and the win popup included.
void HideChallengeScreens() {
  ChallengePanelController* panel = Panel();
  if (!panel) return;
  panel->Hide(nullptr, true);
  if (PopupWatchVideoForHeartController* offer = panel->popupWatchVideoForHeart.get()) offer->Hide(nullptr, true);
  // The global instance is known here only by its interface. The pointer cast gives null when
  // another implementation is installed, and that one is passed over.
  if (auto* ask = dynamic_cast<PopupAskToPlayChallenge*>(&ChallengeInvitation::Instance())) ask->Hide(nullptr, true);
  if (auto* win = dynamic_cast<PopupChallengeWinController*>(&ChallengeWinPopup::Instance())) win->Hide(nullptr, true);
}

void OpenHeartOffer() {
  if (ChallengePanelController* panel = Panel()) panel->OnButtonMoreHeartClicked();
}

void OpenInvitation() {
  ChallengeInvitation::Instance().Show(
      {15, 1, false}, [] {}, [] {});
}

void OpenChallengeWin() {
  ChallengeWinPopup::Instance().Show(50, [] {});
}

}  // namespace gridlot::testing_window
