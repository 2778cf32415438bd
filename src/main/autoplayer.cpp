/*
 * Drives the running game through its touch input: it leaves the home screen, then for each level
 * solves the puzzle, plays the plan and presses Next on the win popup. Run sets that order, and
 * each step leaves a standing level for the one after it. Waiting is done by running the game
 * until a condition holds or a time limit passes. The steps share the game's global state, chiefly
 * GameController::instance, and report trouble by returning false with a failure text, which ends
 * the run.
 */
#include "main/autoplayer.h"

#include "content/content.h"
#include "content/level.h"
#include "field/level_objects_spawner.h"
#include "main/plan_playback.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "progress/data_manager.h"
#include "scenes/headless_play.h"
#include "session/game_controller.h"
#include "session/level_controller.h"
#include "solver/full_solver.h"
#include "solver/puzzle.h"
#include "ui/popup_reward_controller.h"
#include "ui/popup_win_controller.h"

namespace gridlot {

namespace {

// These are upper limits: a wait ends as soon as its condition holds.
constexpr double kStartSeconds = 10.0;
constexpr double kNextButtonSeconds = 10.0;  // the popup's show, its star count and a chest
constexpr double kTransitionBeginSeconds = 5.0;
constexpr double kNextLevelSeconds = 20.0;   // the old level bounces out, the new one in
constexpr double kPanelSeconds = 3.0;

// An object without a RectTransform gives {0, 0}. A rect at x 100 with width 80 gives x 140.
Vector2 CentreOf(const GameObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return {0, 0};
  const Rect screen = rect->ScreenRect();
  return {screen.x + screen.width / 2, screen.y + screen.height / 2};
}

// Walks up the parents from the object itself, so an object counts as inside itself; null is
// inside nothing.
bool IsInside(const GameObject* object, const GameObject& ancestor) {
  for (const Transform* current = object ? &object->transform() : nullptr; current; current = current->parent()) {
    if (current->gameObject() == &ancestor) return true;
  }
  return false;
}

GameObject* WidgetAt(Vector2 point) {
  EventSystem* events = EventSystem::current();
  return events ? events->WidgetAt(point) : nullptr;
}

std::string LevelLabel(const AutoplayLevel& played) {
  return "level " + std::to_string(played.number) + " (" + played.file + ", ActualLevelId " +
         std::to_string(played.actualLevelId) + ")";
}

// The level the game plays has all its cars placed, standing still, and input is on.
bool LevelStands() {
  // A won level can still be loaded behind its popup, so having a level is not enough: the end
  // flag and the win stage must be clear too.
  const GameController* game = GameController::instance;
  if (!game || !game->level() || game->counters.isGameEnded || GameController::WinStage) return false;
  // The counts must be equal, so a car still missing and one too many both mean that the level is
  // not ready.
  if (LevelObjectsSpawner::MovablesCount() != int(game->level()->movableObjects.size())) return false;
  return HeadlessPlay::IsLevelReadyNow();
}

}  // namespace

// Each event gets a frame of its own, so the game sees the press before the release.
void Autoplayer::TapAt(float x, float y) {
  Input::InjectPointerDown(x, y);
  play_.Frame();
  Input::InjectPointerUp(x, y);
  play_.Frame();
}

bool Autoplayer::StartFromHomeScreen(std::string& failure) {
  if (!GameController::StartStage) {
    failure = "the game did not show its home screen";
    return false;
  }
  // The first touch anywhere on the lot leaves the home screen; the widgets keep theirs.
  const float x = float(Screen::width()) / 2;
  // Tries the middle first, then points ever further from it: on a height of 960 these are 480,
  // 384, 576, 288 and 672. Only the first point free of widgets is tapped; if the level then does
  // not stand, the others are not tried.
  for (float fraction : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f}) {
    const float y = float(Screen::height()) * fraction;
    if (WidgetAt({x, y})) continue;
    TapAt(x, y);
    if (play_.RunUntil([] { return !GameController::StartStage && LevelStands(); }, kStartSeconds)) return true;
    failure = "the first level did not stand " + std::to_string(int(kStartSeconds)) + " s after the first touch";
    return false;
  }
  failure = "the home screen has widgets over the whole middle of the lot";
  return false;
}

void Autoplayer::AnswerWaitingPanels() {
  // The challenge-unlocked notice waits for a press anywhere and lies over the lot.
  GameController* game = GameController::instance;
  CanvasGroup* panel = game ? game->screens().challengeUnlockedPanel.get() : nullptr;
  if (!panel || !panel->gameObject()->activeInHierarchy()) return;
  const Vector2 centre = CentreOf(*panel->gameObject());
  TapAt(centre.x, centre.y);
  // The result is not used: a panel that stays open is not reported here.
  play_.RunUntil([panel] { return !panel->gameObject()->activeInHierarchy(); }, kPanelSeconds);
}

bool Autoplayer::PlayCurrentLevel(int number, AutoplayLevel& played, std::string& failure) {
  GameController* game = GameController::instance;
  const Level* level = game ? game->level() : nullptr;
  if (!level) {
    failure = "level " + std::to_string(number) + ": the game has no level to play";
    return false;
  }
  // Filled in before the steps below, whose failure texts name the level through LevelLabel.
  played.number = number;
  played.file = level->name;
  played.actualLevelId = DataManager::Instance().ActualLevelId;
  AnswerWaitingPanels();

  Result<Puzzle> puzzle = Puzzle::FromLevel(*level, game->turn());
  if (!puzzle) {
    failure = LevelLabel(played) + ": the full solver cannot hold it: " + puzzle.ErrorMessage();
    return false;
  }
  const FullSolveResult solution = SolveFully(puzzle.Value());
  if (solution.solvable != Solvability::Solvable) {
    failure = LevelLabel(played) + (solution.solvable == Solvability::Unsolvable
                                        ? ": the full solver finds no plan that wins within the level's limits"
                                        : ": the full solver gave up");
    return false;
  }
  // PlanToPlay also gets the tutorial database, so the swipes are counted from the playback
  // report, not from the solver's plan.
  const PlaybackReport report =
      PlayPlan(play_, puzzle.Value(), PlanToPlay(content_.tutorialDatabase, *level, puzzle.Value(), solution.plan));
  played.swipes = report.swipesPlayed;
  played.gameSeconds = report.gameSeconds;
  if (!report.Won()) {
    failure = LevelLabel(played) + ": " + report.FailureText();
    return false;
  }
  played.stars = game->counters.star;
  return true;
}

bool Autoplayer::MoveOnFromWinPopup(std::string& failure) {
  PopupWinController* popup = play_.scene().screens.win;
  // Kept only to compare addresses later; it is not dereferenced, so the game may replace the
  // level meanwhile.
  const Level* finished = GameController::instance ? GameController::instance->level() : nullptr;
  if (!popup || !popup->nextButton) {
    failure = "the scene has no win popup with a Next button";
    return false;
  }
  Button* next = popup->nextButton.get();
  // A filled star bar opens the chest first; its reward is taken as it stands (Close, no video),
  // and the popup then moves on by itself.
  play_.RunUntil(
      [popup, next] {
        PopupRewardController* reward = PopupRewardController::Instance();
        if (reward && reward->IsShowing()) reward->OnOkayClicked();
        return !popup->IsShowing() || next->IsInteractable();
      },
      kNextButtonSeconds);
  // Asked again because the wait may have ended by timeout or with the popup gone; in both cases
  // nothing is pressed and the waits below decide.
  if (popup->IsShowing() && next->IsInteractable()) {
    const Vector2 centre = CentreOf(*next->gameObject());
    // The widget hit may be a child of the button, so being inside it is enough.
    if (!IsInside(WidgetAt(centre), *next->gameObject())) {
      failure = "something lies over the win popup's Next button";
      return false;
    }
    TapAt(centre.x, centre.y);
  }
  // Any one sign that the change has begun ends this wait. A timeout is not a failure yet; the
  // wait for a standing level settles that.
  play_.RunUntil(
      [finished] {
        const GameController* game = GameController::instance;
        return LevelController::isFinishingLevel || !game || game->level() != finished || !game->counters.isGameEnded;
      },
      kTransitionBeginSeconds);
  if (!play_.RunUntil([] { return LevelStands(); }, kNextLevelSeconds)) {
    failure = "the next level did not stand " + std::to_string(int(kNextLevelSeconds)) + " s after Next";
    return false;
  }
  return true;
}

// A level counts as won before Next is pressed, but onWon is called only once the following level
// stands. If Next fails after the second win, levelsWon is 2 and onWon has run once.
AutoplayReport Autoplayer::Run(int levels, const std::function<void(const AutoplayLevel&)>& onWon) {
  AutoplayReport report;
  if (!StartFromHomeScreen(report.failure)) return report;
  for (int number = 1; number <= levels; ++number) {
    AutoplayLevel played;
    if (!PlayCurrentLevel(number, played, report.failure)) return report;
    report.levelsWon += 1;
    report.swipes += played.swipes;
    report.stars += played.stars;
    report.gameSeconds += played.gameSeconds;
    if (!MoveOnFromWinPopup(report.failure)) {
      // The popup's failure texts do not name the level, so it is put in front here.
      report.failure = LevelLabel(played) + " was won, then " + report.failure;
      return report;
    }
    if (onWon) onWon(played);
  }
  return report;
}

}  // namespace gridlot
