/*
 * Drives the headless game through a list of swipes and reports how it ended. PlayPlan is the
 * core: for each step it waits for the car, swipes, waits for the field to come to rest, then has
 * the puzzle model replay the same prefix and compares the car positions. It stops early when the
 * level ends, a swipe is refused or the field does not settle, and PlayOutcome then reads the
 * result off the screens. PlanToPlay chooses the plan beforehand, because a tutorial may accept
 * nothing but its own swipes.
 */
#include "main/plan_playback.h"

#include <optional>

#include "content/level.h"
#include "content/tutorial_database.h"
#include "field/movable_controller.h"
#include "scenes/game_scene.h"
#include "scenes/headless_play.h"
#include "session/game_controller.h"
#include "session/tutorial_controller.h"
#include "ui/hit_robot_panel_controller.h"
#include "ui/out_of_move_panel_controller.h"
#include "ui/out_of_time_panel_controller.h"
#include "ui/popup_win_controller.h"

namespace gridlot {

namespace {

// Longest wait for the field to come to rest after one swipe, in game seconds.
constexpr double kQuietCapSeconds = 30.0;
// A win shows its popup a second later; a VIP win first sweeps the other cars off, 0.3 s each.
// A robot's loss sequence ends in its panel about 1.5 s after the hit.
constexpr double kOutcomeWaitSeconds = 60.0;
// After a refused swipe no new move is under way, so a short wait is enough to catch an outcome
// already on its way.
constexpr double kRefusedOutcomeWaitSeconds = 3.0;
// A running tutorial hands the next car over once its pointer has faded (half a second).
constexpr double kCarReadySeconds = 5.0;

bool GameEnded() { return GameController::instance && GameController::instance->counters.isGameEnded; }

// Where the model has every car after the first `steps` swipes; none if the model refuses them.
std::optional<std::vector<uint8_t>> ModelCodesAfter(const Puzzle& puzzle, const std::vector<PlanStep>& plan,
                                                    size_t steps) {
  // Replays from the start for each call, so the prediction rests on the plan alone and not on
  // where the real cars ended up.
  const std::vector<PlanStep> prefix(plan.begin(), plan.begin() + std::ptrdiff_t(steps));
  Result<PlanReplay> replay = ReplayPlan(puzzle, prefix);
  if (!replay) return std::nullopt;
  return replay.Value().finalCodes;
}

// The first car that stands elsewhere than the model says, as text; empty when all agree.
std::string FieldDifference(const HeadlessPlay& play, const Puzzle& puzzle, const std::vector<uint8_t>& codes) {
  std::string first;
  int others = 0;
  for (size_t index = 0; index < puzzle.cars.size(); ++index) {
    const PuzzleCar& car = puzzle.cars[index];
    // `codes` runs parallel to puzzle.cars, and cars are looked up by their starting cell. An
    // empty optional means the car has left, on the real side as on the model's, so two empty ones
    // agree.
    const std::optional<Vector2Int> real = play.CarCell(car.placement);
    std::optional<Vector2Int> expected;
    if (codes[index] != kGone) expected = car.AnchorAt(car.ShiftOf(codes[index]));
    if (real == expected) continue;
    if (!first.empty()) {
      ++others;
      continue;
    }
    const std::string should = expected ? "should stand at " + CellText(*expected) : "should have left";
    const std::string does = real ? "stands at " + CellText(*real) : "has left";
    first = "car " + CellText(car.placement) + " " + should + " but " + does;
  }
  // The first car is told in full and the rest are counted: with three cars off, the text ends in
  // "(and 2 other cars)".
  if (others > 0) first += " (and " + std::to_string(others) + (others == 1 ? " other car)" : " other cars)");
  return first;
}

Direction DirectionOf(TutorialInfo::SwipeDirection direction) {
  switch (direction) {
    case TutorialInfo::SwipeDirection::Left: return Direction::left;
    case TutorialInfo::SwipeDirection::Top: return Direction::up;
    case TutorialInfo::SwipeDirection::Right: return Direction::right;
    case TutorialInfo::SwipeDirection::Down: return Direction::down;
  }
  // Reached only by a value outside the enum.
  return Direction::left;
}

// Why the game would not take the swipe, when a running tutorial wants another one.
std::string TutorialWantsOther(const PlanStep& step) {
  // An empty answer means there is nothing to add: no tutorial is running, its step is out of
  // range, its car is gone, or it wants this very swipe.
  if (!TutorialController::Active || TutorialController::CurrentStepId < 0 ||
      TutorialController::CurrentStepId >= int(TutorialController::steps.size())) {
    return "";
  }
  const TutorialController::TutorialStep& wanted = TutorialController::steps[size_t(TutorialController::CurrentStepId)];
  const MovableController* car = wanted.movable.get();
  if (!car) return "";
  const PlanStep shown{car->Data.position, DirectionOf(wanted.direction)};
  if (shown == step) return "";
  return " (the tutorial shows car " + CellText(shown.car) + " " + std::string(DirectionName(shown.direction)) + ")";
}

}  // namespace

std::vector<PlanStep> TutorialScript(const TutorialInfo& tutorial, const Level& level) {
  std::vector<PlanStep> script;
  for (const TutorialInfo::TutorialStep& step : tutorial.steps) {
    // `carId` is an index into the level's movable objects. One bad id voids the whole script,
    // since a script with a hole in it could not be played.
    if (step.carId < 0 || step.carId >= int(level.movableObjects.size())) return {};
    script.push_back({level.movableObjects[size_t(step.carId)].position, DirectionOf(step.direction)});
  }
  return script;
}

std::vector<PlanStep> PlanToPlay(const TutorialDatabase& tutorials, const Level& level, const Puzzle& puzzle,
                                 const std::vector<PlanStep>& optimalPlan) {
  const TutorialInfo* tutorial = tutorials.GetTutorial(&level);
  if (!tutorial) return optimalPlan;
  std::vector<PlanStep> script = TutorialScript(*tutorial, level);
  // Cheap tests come before the replay. With an optimal plan of 5 swipes, a script of 6 is turned
  // down here, while a different script of 5 goes on and must still reach the goal in the model.
  if (script.empty() || script == optimalPlan || script.size() > optimalPlan.size()) return optimalPlan;
  Result<PlanReplay> replay = ReplayPlan(puzzle, script);
  return replay && replay.Value().reachesGoal ? script : optimalPlan;
}

std::string CellText(Vector2Int cell) { return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")"; }

std::string SwipeText(int index, int count, const PlanStep& step) {
  return "swipe " + std::to_string(index + 1) + " of " + std::to_string(count) + " (car " + CellText(step.car) + " " +
         std::string(DirectionName(step.direction)) + ")";
}

std::string PlayOutcome(const GameScene& scene) {
  const SessionScreens& screens = scene.screens;
  // Loss panels are tested before the win, so a visible one decides the result. The strings
  // returned are compared elsewhere, as in PlaybackReport::Won, and have to stay in step with
  // those places.
  if (screens.outOfMove && screens.outOfMove->IsShowing()) {
    return screens.outOfMove->ambulanceFail ? "out_of_ambulance_moves" : "out_of_moves";
  }
  if (screens.outOfTime && screens.outOfTime->IsShowing()) return "out_of_time";
  if (screens.hitRobot && screens.hitRobot->IsShowing()) return "hit_robot";
  // A won challenge may skip the win popup and run the after-win flow at once.
  if (GameEnded() && ((screens.win && screens.win->IsShowing()) || GameController::WinStage)) return "won";
  return "playing";
}

std::string PlaybackReport::FailureText() const {
  std::string text = result == "playing" ? (GameEnded() ? "the level ended without the win popup"
                                                        : "the plan did not finish the level")
                                         : result;
  // `lastSwipe` holds the last swipe the game took, so a plan refused at its very first step reads
  // "before the first swipe".
  text += lastSwipe.empty() ? " before the first swipe" : " after " + lastSwipe;
  if (!divergence.empty()) text += "; the game went another way at " + divergence;
  return text;
}

PlaybackReport PlayPlan(HeadlessPlay& play, const Puzzle& puzzle, const std::vector<PlanStep>& plan) {
  PlaybackReport report;
  report.planSwipes = int(plan.size());
  const double started = play.GameTime();
  bool refused = false;
  for (size_t index = 0; index < plan.size(); ++index) {
    if (GameEnded() || PlayOutcome(play.scene()) != "playing") break;
    const PlanStep& step = plan[index];
    const std::string swipe = SwipeText(int(index), int(plan.size()), step);
    // The result is ignored on purpose: if the car is not ready in time, the swipe is tried anyway
    // and its refusal gets recorded below.
    play.RunUntil(
        [&play, &step] {
          const MovableController* car = play.Car(step.car);
          return car && car->IsInteractable;
        },
        kCarReadySeconds);
    if (!play.Swipe(step.car, step.direction)) {
      if (report.divergence.empty()) {
        // The tutorial's wish is added because it is a common reason for a refusal that the field
        // itself does not show.
        report.divergence = swipe + ": the game did not take the swipe" + TutorialWantsOther(step);
      }
      refused = true;
      break;
    }
    report.swipesPlayed += 1;
    report.lastSwipe = swipe;
    // Once the level is won the game moves on by itself (the popup, the next level): stop there.
    if (!play.RunUntil([] { return HeadlessPlay::IsQuietNow() || GameEnded(); }, kQuietCapSeconds)) {
      if (report.divergence.empty()) {
        report.divergence = swipe + ": the field was still moving " + std::to_string(int(kQuietCapSeconds)) + " s later";
      }
      break;
    }
    // Only the first divergence is kept, as later differences may just follow from it. The plan
    // still goes on, since the level may be won all the same. After the end the cars no longer
    // have to match the model.
    if (!report.divergence.empty() || GameEnded()) continue;
    if (std::optional<std::vector<uint8_t>> codes = ModelCodesAfter(puzzle, plan, index + 1)) {
      const std::string difference = FieldDifference(play, puzzle, *codes);
      if (!difference.empty()) report.divergence = swipe + ": " + difference;
    }
  }
  // A field that never settled gets the long wait too; just a refusal shortens it.
  const double wait = refused ? kRefusedOutcomeWaitSeconds : kOutcomeWaitSeconds;
  play.RunUntil([&play] { return PlayOutcome(play.scene()) != "playing"; }, wait);
  // Read again after the wait, so a timeout leaves "playing", which FailureText puts into words.
  report.result = PlayOutcome(play.scene());
  // Includes the wait for the outcome screen, not just the swipes.
  report.gameSeconds = play.GameTime() - started;
  return report;
}

}  // namespace gridlot
