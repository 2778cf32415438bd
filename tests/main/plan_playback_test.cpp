// Plans played in the real scene and compared with the puzzle model after every swipe.
#include <gtest/gtest.h>

#include "content/tutorial_database.h"
#include "main/plan_playback.h"
#include "solver/full_solver.h"
#include "solver/puzzle.h"
#include "support/game_harness.h"

namespace gridlot {
namespace {

// For levels the puzzle model accepts. A refusal is recorded as a failure of the calling test,
// with the model's own message.
Puzzle ModelOf(const Level& level) {
  Result<Puzzle> puzzle = Puzzle::FromLevel(level, 0);
  EXPECT_TRUE(puzzle.IsOk()) << puzzle.ErrorMessage();
  return std::move(puzzle).Value();
}

// The solver works only on the model, so a win here shows that a plan found there also holds in
// the scene, swipe for swipe.
TEST(PlanPlayback, TheOptimalPlanWinsAndTheFieldFollowsTheModel) {
  GameHarness game;
  const Level& level =
      game.Keep(LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).Car("Car1x2", {2, 3}, 0).Car("Car1x2", {4, 6}, 90).Build());
  const Puzzle puzzle = ModelOf(level);
  const FullSolveResult solution = SolveFully(puzzle);
  ASSERT_EQ(solution.solvable, Solvability::Solvable);
  game.play().withScreens = true;
  game.Play(level);

  const PlaybackReport report = PlayPlan(game.play(), puzzle, solution.plan);
  EXPECT_EQ(report.result, "won");
  // An empty divergence means the field matched the model after every swipe, not just at the end.
  EXPECT_EQ(report.divergence, "");
  EXPECT_EQ(report.swipesPlayed, solution.swipes);
  EXPECT_GT(report.gameSeconds, 1.0) << "the win popup comes a second after the last car";
}

// The scene has a cone the model does not know of. The first car drives out in both, so the
// difference must be pinned on the second swipe and not on the first.
TEST(PlanPlayback, NamesTheFirstSwipeAfterWhichTheFieldDiffersFromTheModel) {
  GameHarness game;
  const Level& played = game.Keep(
      LevelBuilder({6, 8}).Car("Car1x2", {4, 5}, 0).Car("Car1x2", {2, 5}, 0).Obstacle("Cone1x1", {2, 1}, 0).Build());
  // The plan was made for a lot without the cone, where the second car drives out.
  const Puzzle withoutCone = ModelOf(LevelBuilder({6, 8}).Car("Car1x2", {4, 5}, 0).Car("Car1x2", {2, 5}, 0).Build());
  game.play().withScreens = true;
  game.Play(played);

  const PlaybackReport report = PlayPlan(game.play(), withoutCone, {{{4, 5}, Direction::up}, {{2, 5}, Direction::up}});
  EXPECT_EQ(report.result, "playing");
  // A swipe that the game took counts as played even when its outcome differs from the model.
  EXPECT_EQ(report.swipesPlayed, 2);
  // Up lowers y: the car goes from (2, 5) through 4 and 3 and stops at (2, 2), because the cone
  // holds (2, 1).
  EXPECT_EQ(report.divergence, "swipe 2 of 2 (car (2, 5) up): car (2, 5) should have left but stands at (2, 2)");
  EXPECT_EQ(report.FailureText(),
            "the plan did not finish the level after swipe 2 of 2 (car (2, 5) up); the game went another way at " +
                report.divergence);
}

// The plan has a good third step, which must not be played: once a swipe is refused, the steps
// after it no longer start from the position they were planned for.
TEST(PlanPlayback, ASwipeTheGameRefusesEndsThePlayback) {
  GameHarness game;
  const Level& level = game.Keep(LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).Car("Car1x2", {4, 5}, 0).Build());
  game.play().withScreens = true;
  game.Play(level);
  // Across the car's axis: the touch handler takes no move.
  const PlaybackReport report =
      PlayPlan(game.play(), ModelOf(level), {{{2, 5}, Direction::up}, {{4, 5}, Direction::left}, {{4, 5}, Direction::up}});
  // The refused swipe is not counted, so only the first one is.
  EXPECT_EQ(report.swipesPlayed, 1);
  EXPECT_EQ(report.divergence, "swipe 2 of 3 (car (4, 5) left): the game did not take the swipe");
  EXPECT_EQ(report.result, "playing");
}

// A tutorial's script replaces the solver's plan only if it can be played in full, empties the lot
// and needs no more swipes. In all other cases the optimal plan comes back unchanged.
TEST(PlanPlayback, ATutorialsScriptIsPlayedWhenItWinsInAsFewSwipes) {
  const Level level =
      LevelBuilder({6, 8}).Car("Car1x2", {1, 5}, 0).Car("Car1x2", {3, 5}, 0).Car("Car1x2", {5, 5}, 0).Build();
  const Puzzle puzzle = ModelOf(level);
  // Three cars side by side with free lanes, so one swipe each is the least possible.
  const std::vector<PlanStep> optimal{{{1, 5}, Direction::up}, {{3, 5}, Direction::up}, {{5, 5}, Direction::up}};
  using Swipe = TutorialInfo::SwipeDirection;
  struct Case {
    const char* name;
    // The first number of a step is the car's index in the order the level lists them: 2 is the
    // car at (5, 5), which is how the first case's expected plan is derived.
    std::vector<TutorialInfo::TutorialStep> steps;
    std::vector<PlanStep> expected;
  } cases[] = {
      {"another order that empties the lot",
       {{2, Swipe::Down}, {1, Swipe::Top}, {0, Swipe::Top}},
       {{{5, 5}, Direction::down}, {{3, 5}, Direction::up}, {{1, 5}, Direction::up}}},
      {"a script that leaves cars behind", {{2, Swipe::Down}}, optimal},
      {"a script naming a car the level lacks", {{7, Swipe::Top}, {1, Swipe::Top}, {0, Swipe::Top}}, optimal},
      {"a script across a car's axis", {{0, Swipe::Left}, {1, Swipe::Top}, {2, Swipe::Top}}, optimal},
  };
  for (const Case& test : cases) {
    TutorialDatabase tutorials;
    tutorials.tutorials.push_back({});
    // The tutorial is tied to its level by pointer, so it has to point at the very object passed
    // to PlanToPlay.
    tutorials.tutorials.back().level = &level;
    tutorials.tutorials.back().steps = test.steps;
    EXPECT_EQ(PlanToPlay(tutorials, level, puzzle, optimal), test.expected) << test.name;
  }
  EXPECT_EQ(PlanToPlay(TutorialDatabase{}, level, puzzle, optimal), optimal) << "no tutorial";
}

}  // namespace
}  // namespace gridlot
