#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/grid.h"
#include "solver/solver2.h"
#include "solver_test_support.h"

namespace gridlot {
namespace {

using solver_test::Answer;
using solver_test::LevelSketch;
using solver_test::SolveNow;

struct Hint {
  Vector2Int car;  // placement cell
  Direction direction;
};

struct SearchCase {
  const char* name;
  LevelSketch level;
  std::optional<Hint> expected;  // none: the solver gives up
};

LevelSketch Sketch(Vector2Int size, int turn = 0) { return LevelSketch(size, turn); }

// Horizontal car H at (3, 3) on a 6 × 8 grid (cells (3, 3), (2, 3)), walled on its right; a
// vertical car V covers (1, 3) in H's left lane and can drive up or down between two walls.
LevelSketch BlockerDrivesOut() {
  LevelSketch level = Sketch({6, 8});
  level.Car({3, 3}, 90).Obstacle({4, 3});
  level.Car({1, 2}, 0).Obstacle({1, 0}).Obstacle({1, 6});
  return level;
}

// H at (5, 3) on a 7 × 8 grid (cells (5, 3), (4, 3)), walled on its right; car a covers (3, 3)
// and can drive up to rows 1-2 or down to rows 4-5; a green bollard row crosses the lane at (1, 3).
LevelSketch CarAndBollard(int turn) {
  LevelSketch level = Sketch({7, 8}, turn);
  level.Car({5, 3}, 90).Obstacle({6, 3});
  level.Car({3, 2}, 0).Obstacle({3, 0}).Obstacle({3, 6});
  level.Green({1, 2}, 90);
  return level;
}

std::vector<SearchCase> Cases() {
  std::vector<SearchCase> cases;
  cases.push_back({"two cars can leave: the first in list order, left before right",
                   Sketch({6, 6}).Car({3, 1}, 90).Car({5, 3}, 0), Hint{{3, 1}, Direction::left}});
  cases.push_back({"two cars can leave: the first in list order, up before down",
                   Sketch({6, 6}).Car({5, 3}, 0).Car({3, 1}, 90), Hint{{5, 3}, Direction::up}});
  cases.push_back({"a car that can only leave to the right",
                   Sketch({6, 6}).Car({3, 1}, 90).Obstacle({0, 1}), Hint{{3, 1}, Direction::right}});

  cases.push_back({"a blocker that drives out of the lane", BlockerDrivesOut(), Hint{{1, 2}, Direction::up}});
  {
    LevelSketch level = Sketch({6, 8});
    level.Car({3, 3}, 90).Obstacle({4, 3});
    level.Car({1, 1}, 0, {1, 3}).Obstacle({1, 0}).Obstacle({1, 6});  // only ever moves to rows 3 … 5
    cases.push_back({"a blocker that still covers the lane after its move", level, std::nullopt});
  }
  {
    LevelSketch level = BlockerDrivesOut();
    level.Obstacle({0, 3});
    cases.push_back({"a blocking car with a plain obstacle in the same lane", level, std::nullopt});
  }

  cases.push_back({"only a green bollard that is up: the car itself, without simulation",
                   Sketch({6, 6}, 1).Car({4, 3}, 90).Obstacle({5, 3}).Green({0, 3}), Hint{{4, 3}, Direction::left}});
  cases.push_back({"only a green bollard that is down: the car leaves at once",
                   Sketch({6, 6}, 0).Car({4, 3}, 90).Obstacle({5, 3}).Green({0, 3}), Hint{{4, 3}, Direction::left}});
  for (int turn : {0, 1, 2, 3}) {
    LevelSketch level = Sketch({6, 6}, turn);
    level.Car({4, 3}, 90).Obstacle({5, 3}).Green({2, 2}, 90).Red({0, 2}, 90);
    cases.push_back({"a green and a red bollard: one is always up", level, std::nullopt});
  }

  {
    LevelSketch level = Sketch({7, 8});
    level.Car({5, 3}, 90).Obstacle({6, 3});
    level.Car({3, 2}, 0).Obstacle({3, 0}).Obstacle({3, 6});  // a: up to rows 1-2, down to 4-5
    level.Car({1, 3}, 0).Obstacle({1, 1}).Obstacle({1, 7});  // b: up stays on row 3, down to 5-6
    cases.push_back({"two blockers: a then b comes before b then a", level, Hint{{3, 2}, Direction::up}});
  }

  cases.push_back({"a blocker and a bollard that is up: blocker, then the car tapped twice", CarAndBollard(1),
                   Hint{{3, 2}, Direction::up}});
  cases.push_back({"the same with the bollard down: one blocker whose moves never free the car", CarAndBollard(0),
                   std::nullopt});
  {
    LevelSketch level = Sketch({7, 8}, 1);
    level.Car({5, 3}, 90).Obstacle({6, 3});
    level.Car({3, 2}, 0, {1, 3}).Obstacle({3, 0}).Obstacle({3, 7});  // up: still on row 3; down: clears it
    level.Green({1, 2}, 90);
    cases.push_back({"a blocker and a bollard: only the blocker's first outcome is tried", level, std::nullopt});
  }

  {
    // X (3, 4) vertical, walled below; b (4, 2) horizontal across X's lane, walled on its left;
    // on b's right y and z, and y could make room for b.
    LevelSketch level = Sketch({7, 7});
    level.Car({3, 4}, 0).Obstacle({3, 6});
    level.Car({4, 2}, 90).Obstacle({2, 2});
    level.Car({5, 1}, 0).Obstacle({5, 0}).Obstacle({5, 5});
    level.Car({6, 1}, 0).Obstacle({6, 0}).Obstacle({6, 3});
    cases.push_back({"a horizontal blocker whose left side holds no car: its right side is not tried", level,
                     std::nullopt});
  }
  {
    // X (5, 3) horizontal; b (2, 2) vertical in X's lane, walled above; y (2, 4) horizontal
    // below b can drive right, after which b leaves downward and X can leave.
    LevelSketch level = Sketch({7, 7});
    level.Car({5, 3}, 90).Obstacle({6, 3});
    level.Car({2, 2}, 0).Obstacle({2, 1});
    level.Car({2, 4}, 270).Obstacle({1, 4}).Obstacle({5, 4});
    cases.push_back({"a vertical blocker with no car above: the car below it, then it, then the car", level,
                     Hint{{2, 4}, Direction::right}});
  }

  {
    LevelSketch level = Sketch({6, 6});
    level.Car({3, 1}, 90).Car({5, 3}, 0);
    level.snapshot.cars[0].isMoving = true;
    level.snapshot.cars[1].isFinishing = true;
    cases.push_back({"no car left to take", level, std::nullopt});
  }
  cases.push_back({"an empty lot", Sketch({6, 6}), std::nullopt});
  return cases;
}

TEST(SolverSearchTest, FindsTheFirstMoveOfTheFirstPlanThatWorks) {
  for (const SearchCase& test : Cases()) {
    const Answer answer = SolveNow(test.level.snapshot);
    const std::string label = std::string(test.name) + " (turn " + std::to_string(test.level.snapshot.turn) + ")";
    if (test.expected) {
      ASSERT_TRUE(answer.hint.has_value()) << label;
      EXPECT_EQ(answer.hint->movable.data.position, test.expected->car) << label;
      EXPECT_EQ(answer.hint->direction, test.expected->direction)
          << label << ": got " << DirectionName(answer.hint->direction);
      EXPECT_EQ(answer.ToastsShown(), 0) << label;
    } else {
      EXPECT_FALSE(answer.hint.has_value()) << label << ": hinted " << answer.hint->movable.ID() << " "
                                             << DirectionName(answer.hint->direction);
      EXPECT_TRUE(answer.Surrendered()) << label;
    }
  }
}

TEST(SolverSearchTest, AHintUsesTheItemAndGivesTouchBackInOrder) {
  const Answer answer = SolveNow(BlockerDrivesOut().snapshot);
  EXPECT_EQ(answer.calls, (std::vector<std::string>{"hideThinkingToast", "lowerHintItemCount", "raiseHintUsed",
                                                    "setTouchInputEnabled(true)", "showHint"}));
}

TEST(SolverSearchTest, GivingUpShowsTheToastAndUsesNoItem) {
  LevelSketch level = Sketch({6, 6});
  const Answer answer = SolveNow(level.snapshot);
  EXPECT_EQ(answer.calls, (std::vector<std::string>{"setTouchInputEnabled(true)", "showGamePlayToast"}));
  EXPECT_EQ(answer.toastTerm, "UI/I surrender, it should take more than 3 swipes to free a car");
  EXPECT_FLOAT_EQ(answer.toastSeconds, 2.0f);
}

TEST(SolverSearchTest, AHintWithoutSimulationPointsAtTheCarWhereItStands) {
  LevelSketch level = Sketch({6, 6}, 1);
  level.Car({4, 3}, 90).Obstacle({5, 3}).Green({0, 3});
  const Answer answer = SolveNow(level.snapshot);
  ASSERT_TRUE(answer.hint.has_value());
  EXPECT_EQ(answer.hint->movable.position, Vector2Int(4, 3));
  EXPECT_EQ(answer.hint->movable.ID(), "M_(4, 3)");
}

TEST(SolverSearchTest, AMovedBlockerIsHintedByItsPlacementWhereverItStands) {
  // V was placed at (1, 5) and has since driven to (1, 2); the hint still names (1, 5).
  LevelSketch level = BlockerDrivesOut();
  SolverCarSnapshot& v = level.snapshot.cars[1];
  v.placementPosition = {1, 5};
  v.worldPosition = Grid::Place({1, 2}, 0, {1, 2}, 8).position;
  const Answer answer = SolveNow(level.snapshot);
  ASSERT_TRUE(answer.hint.has_value());
  EXPECT_EQ(answer.hint->movable.data.position, Vector2Int(1, 5));
  EXPECT_EQ(answer.hint->movable.position, Vector2Int(1, 1));
  EXPECT_EQ(answer.hint->direction, Direction::up);
}

}  // namespace
}  // namespace gridlot
