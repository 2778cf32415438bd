/*
 * Lists the challenges of the chosen tab and keeps the heart display current while it is used.
 * Show picks the tab, starts the countdown routine and calls Refresh, which grows a pool of cells
 * and binds each one to a level, its result and its lock state. A pressed cell comes back through
 * OnCellClicked, which hands the index and the tab's difficulty to the play session. Both tabs
 * share the one pool, so a cell's meaning depends on currentTab_ at the last Refresh.
 */
#include "ui/challenge_panel_controller.h"

#include <cmath>
#include <string>

#include "app/application_controller.h"
#include "app/firebase_init.h"
#include "content/level.h"
#include "content/level_database.h"
#include "platform/engine/game_object.h"
#include "platform/services/format.h"
#include "platform/services/log.h"
#include "progress/data_manager.h"
#include "ui/play_session_calls.h"

namespace gridlot {

namespace {

// An index outside the results counts as not cleared, so callers need no range check of their own.
bool IsCleared(const std::vector<ChallengeData>& results, int index) {
  return index >= 0 && index < int(results.size()) && results[size_t(index)].IsCleared();
}

// Looks at the first entry alone; an empty record counts as not played.
bool PlayedFirst(const std::vector<ChallengeData>& results) {
  return !results.empty() && results.front().playedForFirstTime;
}

}  // namespace

void ChallengePanelController::Show() {
  PopupBaseController::Show(nullptr);
  if (ChallengePanelCellController* cell = cellTemplate.get()) cell->gameObject()->SetActive(false);
  // The earlier routine is stopped before a new one starts, since its loop has no end of its own
  // and reopening the panel would leave two running.
  StopRoutine(countdown_);
  countdown_ = StartRoutine(HeartCountdown());
  ApplicationController::Instance()->LogEvent("challenge_screen");

  currentTab_ = PlayedGameMode() == GameMode::ChallengeEasy ? kEasyChallengesTab : kChallengesTab;
  // Runs before the tutorial check: it hides the hand and makes the cells, and the hand needs the
  // first cell to find its place.
  Refresh();

  DataManager& record = DataManager::Instance();
  const int unlock_step = levelDatabase ? levelDatabase->getLevelUnlockChallenge() : 0;
  // The hint needs both lists untouched: a first challenge already played in either difficulty
  // keeps the hand away.
  if (record.needShowChallengeTutorialInChallengePanel && !PlayedFirst(record.challengeDatas) &&
      !PlayedFirst(record.challengeEasyDatas) && record.CurrentLevelId >= unlock_step) {
    if (RectTransform* hand = tutorialHand.get()) {
      hand->gameObject()->SetActive(true);
      PlaceTutorialHand();
      record.needShowChallengeTutorialInChallengePanel = false;
    }
  }
}

void ChallengePanelController::Refresh() {
  if (RectTransform* hand = tutorialHand.get()) hand->gameObject()->SetActive(false);
  for (size_t tab = 0; tab < tabImages.size(); ++tab) {
    if (GameObject* image = tabImages[tab].get()) image->SetActive(int(tab) == currentTab_);
  }
  if (!levelDatabase) {
    Log::Warning("ChallengePanelController: no level database to list");
    return;
  }

  const bool easy = currentTab_ == kEasyChallengesTab;
  const std::vector<const Level*>& challenges =
      levelDatabase->LevelsOfMode(easy ? GameMode::ChallengeEasy : GameMode::Challenge);
  DataManager& record = DataManager::Instance();
  // Taken by reference, so the padding below goes into the player's record itself and results[i]
  // exists for each listed challenge.
  std::vector<ChallengeData>& results = easy ? record.challengeEasyDatas : record.challengeDatas;
  // The record is padded to the authored lists when it loads; a list that grew since is padded here.
  if (results.size() < challenges.size()) results.resize(challenges.size());

  while (cellControllers_.size() < challenges.size() && instantiateCell) {
    ChallengePanelCellController* cell = instantiateCell(cellContainer.get());
    // A factory that returns null ends the loop, which would otherwise never reach the wanted
    // size.
    if (!cell) break;
    cellControllers_.push_back(cell);
  }

  const int unlock_step = levelDatabase->getLevelUnlockChallenge();
  int highest_unlocked = -1;
  Ref<ChallengePanelController> self = this;
  for (size_t i = 0; i < cellControllers_.size(); ++i) {
    ChallengePanelCellController* cell = cellControllers_[i].get();
    if (!cell) continue;
    // The pool does not shrink. After a tab with 30 challenges, a tab with 20 leaves cells 20 to
    // 29 hidden here.
    if (i >= challenges.size()) {
      cell->gameObject()->SetActive(false);
      continue;
    }
    cell->gameObject()->SetActive(true);
    const int index = int(i);
    // The first challenge has none before it, so only the level requirement can lock it.
    const bool previous_cleared = index == 0 || IsCleared(results, index - 1);
    const int level_required = LevelDatabase::levelRequiredForChallengeAtIndex(index, unlock_step);
    cell->SetData(index, *challenges[i], results[i], previous_cleared, level_required);
    // The handler keeps a Ref to the panel and tests it, so a press that comes after the panel is
    // gone does nothing.
    cell->onPlayClicked = [self](ChallengePanelCellController* clicked) {
      if (self) self->OnCellClicked(clicked);
    };
    // Both conditions must hold, as in the cell itself. The value reported below stays -1 when
    // nothing in the current tab is open, and is an index, not the number shown on the row.
    if (previous_cleared && record.CurrentLevelId >= level_required) highest_unlocked = index;
  }
  FirebaseInit::SetUserProperty("challenge_level", std::to_string(highest_unlocked));
}

void ChallengePanelController::RefreshTextEnergy() {
  const EnergyData& hearts = DataManager::Instance().energyData;
  if (Text* text = txtEnergy.get())
    text->text = std::to_string(hearts.energy) + "/" + std::to_string(hearts.maxEnergy());
  int time_left = 0;
  // With full hearts, or once the regain time has passed, the time left is 0 and the countdown
  // text is empty.
  if (hearts.energy < hearts.maxEnergy()) {
    const double seconds = DateTime::SecondsBetween(EnergyData::Now(), hearts.timeToRegainEnergy);
    // Part seconds are dropped: 59.9 shows as 00:59.
    time_left = seconds > 0 ? int(std::trunc(seconds)) : 0;
  }
  RefreshTextEnergyTimeLeft(time_left);
}

std::string ChallengePanelController::TimeLeftText(int timeLeft) {
  if (timeLeft == 0) return "";
  // 125 seconds give 02:05, and 3725 give 62:05 because minutes are not carried into hours.
  return FormatComposite("{0:00}:{1:00}", timeLeft / 60, timeLeft % 60);
}

void ChallengePanelController::RefreshTextEnergyTimeLeft(int timeLeft) {
  if (Text* text = txtEnergyCountdown.get()) text->text = TimeLeftText(timeLeft);
}

Routine ChallengePanelController::HeartCountdown() {
  while (true) {
    // Hearts are recalculated before the texts are written, so a heart that has just come due is
    // counted in the same step.
    DataManager::Instance().energyData.ReCaculateEnergy();
    RefreshTextEnergy();
    co_await WaitForSeconds{kCountdownStepSeconds};
  }
}

void ChallengePanelController::OnCellClicked(ChallengePanelCellController* cell) {
  if (!cell) return;
  // The cell's index counts within its tab, so the session needs the difficulty along with it to
  // find the challenge.
  const bool easy = currentTab_ == kEasyChallengesTab;
  if (PlaySessionCalls* session = PlaySessionCalls::Instance()) session->SwitchToChallengeMode(cell->index, easy);
  HideTemporary(nullptr);
}

void ChallengePanelController::OnButtonMoreHeartClicked() {
  PopupWatchVideoForHeartController* popup = popupWatchVideoForHeart.get();
  if (!popup) {
    Log::Warning("ChallengePanelController: no heart popup to open");
    return;
  }
  popup->Show(kHeartsForAVideo);
  // A heart won shows at once rather than at the next step of the countdown.
  Ref<ChallengePanelController> self = this;
  popup->onClosed = [self] {
    // The panel may have been hidden or destroyed by the time the heart popup closes; then the
    // texts are left alone, and the countdown started by the next Show writes them.
    if (self && self->IsShowing()) self->RefreshTextEnergy();
  };
}

void ChallengePanelController::OnTabClicked(int tabIndex) {
  currentTab_ = tabIndex;
  Refresh();
}

void ChallengePanelController::Update() {
  RectTransform* hand = tutorialHand.get();
  // Placed again each frame while visible, so the hand follows the button when the list moves.
  if (hand && hand->gameObject()->activeInHierarchy()) PlaceTutorialHand();
}

void ChallengePanelController::PlaceTutorialHand() {
  RectTransform* hand = tutorialHand.get();
  if (!hand || cellControllers_.empty()) return;
  ChallengePanelCellController* first = cellControllers_.front().get();
  Button* play = first ? first->buttonPlay.get() : nullptr;
  // A missing cell, button or rectangle leaves the hand where it was.
  RectTransform* target = play ? play->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (target) hand->SetCanvasPosition(target->CanvasPosition());
}

}  // namespace gridlot
