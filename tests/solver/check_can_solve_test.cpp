/*
 * Checks how a car's lane is classified when something stands in its way. Each case sketches a
 * small grid, takes the first state from it, looks up the car at (5, 3) and asks `CheckCanSolve`
 * about a swipe to the left. The answer comes back in three parts that are compared separately:
 * the result code, the blocker names and the blocked cells. The bollard phase follows the turn
 * given to the sketch plus the moves recorded in the state, so the same layout can give different
 * answers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "solver/solver_movable.h"
#include "solver/state.h"
#include "solver_test_support.h"

namespace gridlot {
namespace {

using solver_test::LevelSketch;

// Car H (1 × 2, angle 90) at (5, 3) covers (5, 3), (4, 3) on a 7 × 7 grid; its `left` lane is
// row 3 from x = 3 down to 0. Vertical bollard rows at (x, 2), angle 90, cross the lane at (x, 3).
struct LaneCase {
  const char* name;
  // Selects the bollard phase: in these cases red is up at 0, green at 1 and 2.
  int turn;
  std::function<void(LevelSketch&)> fill;
  // Not derivable from the number of blockers: with a green and a red bollard in the lane the
  // result is `BlockByMoreThan2Car`, though only the raised one is listed.
  CarCheckMoveResult result;
  // Ordered outward from H, whatever order `fill` added them in. The position in a name is the
  // object's own anchor, so "M_(2, 2)" blocks lane cell (2, 3).
  std::vector<std::string> blockers;
  // Holds lane cells rather than objects, so it can be longer than `blockers`: the car lying along
  // the lane is one name but gives (2, 3) and (1, 3).
  std::vector<Vector2Int> blockedCells;
};

TEST(CheckCanSolveTest, ClassifiesWhatStandsInTheLane) {
  const LaneCase cases[] = {
      {"empty lane", 0, [](LevelSketch&) {}, CarCheckMoveResult::NotBlock, {}, {}},
      {"one car", 0, [](LevelSketch& l) { l.Car({2, 2}, 0); }, CarCheckMoveResult::BlockByOneCar, {"M_(2, 2)"}, {{2, 3}}},
      {"a car lying along the lane counts once", 0, [](LevelSketch& l) { l.Car({2, 3}, 90); },
       CarCheckMoveResult::BlockByOneCar, {"M_(2, 3)"}, {{2, 3}, {1, 3}}},
      {"a car behind a plain obstacle", 0, [](LevelSketch& l) { l.Obstacle({3, 3}).Car({1, 2}, 0); },
       CarCheckMoveResult::BlockByObstalce, {"O_(3, 3)", "M_(1, 2)"}, {{3, 3}, {1, 3}}},
      {"green bollard up", 1, [](LevelSketch& l) { l.Green({1, 2}, 90); }, CarCheckMoveResult::BlockByOnlyRedGreenBollar,
       {"BollardGreen_3x1(1, 2)"}, {{1, 3}}},
      {"green bollard down", 0, [](LevelSketch& l) { l.Green({1, 2}, 90); }, CarCheckMoveResult::NotBlock, {}, {}},
      {"red bollard up", 0, [](LevelSketch& l) { l.Red({2, 2}, 90); }, CarCheckMoveResult::BlockByOnlyRedGreenBollar,
       {"BollardRed_3x1(2, 2)"}, {{2, 3}}},
      {"green and red, red up", 0, [](LevelSketch& l) { l.Green({3, 2}, 90).Red({1, 2}, 90); },
       CarCheckMoveResult::BlockByMoreThan2Car, {"BollardRed_3x1(1, 2)"}, {{1, 3}}},
      {"green and red, green up", 2, [](LevelSketch& l) { l.Green({3, 2}, 90).Red({1, 2}, 90); },
       CarCheckMoveResult::BlockByMoreThan2Car, {"BollardGreen_3x1(3, 2)"}, {{3, 3}}},
      {"car and bollard up", 1, [](LevelSketch& l) { l.Car({3, 2}, 0).Green({1, 2}, 90); },
       CarCheckMoveResult::BlockByOneCarAndOneBollar, {"M_(3, 2)", "BollardGreen_3x1(1, 2)"}, {{3, 3}, {1, 3}}},
      {"car and bollard down", 0, [](LevelSketch& l) { l.Car({3, 2}, 0).Green({1, 2}, 90); },
       CarCheckMoveResult::BlockByOneCar, {"M_(3, 2)"}, {{3, 3}}},
      {"car with a green and a red bollard", 0, [](LevelSketch& l) { l.Car({3, 2}, 0).Green({2, 2}, 90).Red({0, 2}, 90); },
       CarCheckMoveResult::BlockByMoreThan2Car, {"M_(3, 2)", "BollardRed_3x1(0, 2)"}, {{3, 3}, {0, 3}}},
      {"two cars in lane order", 0, [](LevelSketch& l) { l.Car({1, 2}, 0).Car({3, 2}, 0); },
       CarCheckMoveResult::BlockByTwoCar, {"M_(3, 2)", "M_(1, 2)"}, {{3, 3}, {1, 3}}},
      {"two cars and a bollard up", 1, [](LevelSketch& l) { l.Car({3, 2}, 0).Car({2, 2}, 0).Green({0, 2}, 90); },
       CarCheckMoveResult::BlockByTwoCar, {"M_(3, 2)", "M_(2, 2)", "BollardGreen_3x1(0, 2)"}, {{3, 3}, {2, 3}, {0, 3}}},
      {"three cars", 0, [](LevelSketch& l) { l.Car({3, 2}, 0).Car({2, 2}, 0).Car({0, 2}, 0); },
       CarCheckMoveResult::BlockByMoreThan2Car, {"M_(3, 2)", "M_(2, 2)", "M_(0, 2)"}, {{3, 3}, {2, 3}, {0, 3}}},
  };
  for (const LaneCase& test : cases) {
    LevelSketch level({7, 7}, test.turn);
    level.Car({5, 3}, 90);
    // Has to run before `First()`, since the state is taken from the finished sketch.
    test.fill(level);
    State state = level.First().state;
    const SolverMovable h = *state.FindMovable({5, 3});
    std::vector<Vector2Int> blockedCells;
    std::vector<NameCode> blockers;
    EXPECT_EQ(h.CheckCanSolve(blockedCells, blockers, Direction::left, state), test.result) << test.name;
    std::vector<std::string> texts;
    // Codes are turned into text through the same state that produced them, so the table can hold
    // readable names.
    for (NameCode blocker : blockers) texts.push_back(state.NameText(blocker));
    EXPECT_EQ(texts, test.blockers) << test.name;
    EXPECT_EQ(blockedCells, test.blockedCells) << test.name;
  }
}

// Recording one action moves the phase from turn 0 to turn 1 without touching the occupancy map.
// The check must therefore work out the phase and mark the raised green bollard itself, which the
// last expectation reads back at lane cell (1, 3).
TEST(CheckCanSolveTest, MarksTheStateItReadsAtItsOwnPhase) {
  LevelSketch level({7, 7}, 0);
  level.Car({5, 3}, 90).Green({1, 2}, 90);
  State state = level.First().state;
  const SolverMovable h = *state.FindMovable({5, 3});
  state.EditActions().push_back({h, Direction::right});  // move 1: green up; not marked yet
  std::vector<Vector2Int> cells;
  std::vector<NameCode> blockers;
  EXPECT_EQ(h.CheckCanSolve(cells, blockers, Direction::left, state), CarCheckMoveResult::BlockByOnlyRedGreenBollar);
  EXPECT_TRUE(state.map({1, 3}));
}

}  // namespace
}  // namespace gridlot
