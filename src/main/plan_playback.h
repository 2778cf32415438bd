#pragma once
// Plays a full-solver plan in the headless game (the real scene with its screens and physics),
// one swipe at a time through the touch path, and compares the field after each swipe with the
// puzzle model's prediction. Used by `gridlot check` (one level per worker process) and
// `gridlot autoplay` (the level the game chose).
#include <string>
#include <vector>

#include "solver/puzzle.h"

namespace gridlot {

struct GameScene;
class HeadlessPlay;
class Level;
class TutorialDatabase;
class TutorialInfo;

// What the screens show: "won" once the win popup is up, the loss panel on screen
// ("out_of_moves", "out_of_ambulance_moves", "out_of_time", "hit_robot"), else "playing".
std::string PlayOutcome(const GameScene& scene);

struct PlaybackReport {
  std::string result = "playing";  // PlayOutcome once the plan has been played
  int swipesPlayed = 0;            // swipes the game took
  int planSwipes = 0;
  std::string lastSwipe;           // the last swipe the game took, as SwipeText writes it
  // The first swipe after which the field differed from the model ("swipe 3 of 9 (car (2, 5)
  // up): car (4, 1) should stand at (4, 3) but stands at (4, 2)"); empty when none did.
  std::string divergence;
  double gameSeconds = 0;          // game time the plan took, to the outcome

  bool Won() const { return result == "won"; }
  // For a plan that did not win: the outcome, the swipe it came at, and the divergence.
  std::string FailureText() const;
};

// `play` must stand on the puzzle's level with its objects settled and input on.
PlaybackReport PlayPlan(HeadlessPlay& play, const Puzzle& puzzle, const std::vector<PlanStep>& plan);

// The swipes a level's scripted tutorial asks for, by placement; empty if it names a car the
// level does not have.
std::vector<PlanStep> TutorialScript(const TutorialInfo& tutorial, const Level& level);
// The plan a player can play: while a tutorial runs the game takes only its swipes, so a level
// whose tutorial script wins in the model in no more swipes than the optimum is played by the
// script; otherwise (no tutorial, or one that is not a winning plan) by the optimal plan.
std::vector<PlanStep> PlanToPlay(const TutorialDatabase& tutorials, const Level& level, const Puzzle& puzzle,
                                 const std::vector<PlanStep>& optimalPlan);

// "(x, y)" and "swipe 3 of 9 (car (2, 5) up)", as the reports write them.
std::string CellText(Vector2Int cell);
std::string SwipeText(int index, int count, const PlanStep& step);

}  // namespace gridlot
