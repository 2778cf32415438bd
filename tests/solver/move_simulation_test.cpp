/*
 * Checks what one tap on a car produces: a list of new states, left before right or up before
 * down, with the tapped state left as it was. A clear lane removes the car, a blocker further
 * along stops it next to the blocker, and a plain obstacle or car already touching it yields no
 * state for that direction. A raised bollard touching it still yields one, since the tap advances
 * the move count.
 */
#include <gtest/gtest.h>

#include "solver/state.h"
#include "solver_test_support.h"

namespace gridlot {
namespace {

using solver_test::LevelSketch;

// Grid 6 × 6; car A of kind size (1, 2) at (3, 5), angle 90: cells (3, 5), (2, 5).
struct MoveSimulationTest : testing::Test {
  LevelSketch level{{6, 6}};
  // Car A is added before anything a test adds, and tests finish the sketch before calling
  // First().
  void SetUp() override { level.Car({3, 5}, 90); }

  std::vector<State> TapA(State& state) {
    // FindMovable goes by the placement cell, so (3, 5) still finds A after it has moved. The
    // result is dereferenced unchecked, so A must be present.
    const SolverMovable a = *state.FindMovable({3, 5});
    return state.TryMoveMovale(a);
  }
};

TEST_F(MoveSimulationTest, AFreeCarLeavesBothWaysLeftFirst) {
  State first = level.First().state;
  std::vector<State> result = TapA(first);
  ASSERT_EQ(result.size(), 2u);
  const Direction expected[] = {Direction::left, Direction::right};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(result[i].movables().empty());
    ASSERT_EQ(result[i].actions().size(), 1u);
    EXPECT_EQ(result[i].actions()[0].direction, expected[i]);
    EXPECT_EQ(result[i].actions()[0].movable.ID(), "M_(3, 5)");
    EXPECT_EQ(result[i].actions()[0].movable.position, Vector2Int(3, 5));  // as it stood before leaving
    EXPECT_FALSE(result[i].map({3, 5}));
    EXPECT_FALSE(result[i].map({2, 5}));
  }
  // The tapped state itself is unchanged.
  ASSERT_EQ(first.movables().size(), 1u);
  EXPECT_TRUE(first.actions().empty());
  EXPECT_TRUE(first.map({2, 5}));
}

TEST_F(MoveSimulationTest, ACarFurtherAlongStopsItOneCellShort) {
  level.Car({0, 5}, 0, {1, 1});
  level.Obstacle({4, 5});
  State first = level.First().state;
  std::vector<State> result = TapA(first);
  ASSERT_EQ(result.size(), 1u);  // right: stands against the obstacle, no state
  const State& moved = result[0];
  const SolverMovable* a = moved.FindMovable({3, 5});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->position, Vector2Int(2, 5));
  EXPECT_EQ(a->marked.ToVector(), (std::vector<Vector2Int>{{2, 5}, {1, 5}}));
  // A car that stays on the grid is recorded where it stopped, unlike one that leaves, which is
  // recorded where it started.
  EXPECT_EQ(moved.actions()[0].movable.position, Vector2Int(2, 5));
  EXPECT_EQ(moved.actions()[0].direction, Direction::left);
  EXPECT_TRUE(moved.map({1, 5}));
  EXPECT_FALSE(moved.map({3, 5}));
  EXPECT_EQ(moved.NameText(moved.nameMap({2, 5})), "M_(3, 5)");
  EXPECT_EQ(moved.movables().size(), 2u);
  // The leading line that stopped it, and the one it would lead with going right.
  EXPECT_EQ(a->GetMarkPosInfront(Direction::left, {1, 5}), (std::vector<Vector2Int>{{0, 5}}));
  // The second argument is the anchor to test, not the leading cell. Going left from anchor (1,
  // 5), the two-cell car would lead with (0, 5), where the other car stands; going right, the
  // anchor itself leads.
  EXPECT_EQ(a->GetMarkPosInfront(Direction::right, {4, 5}), (std::vector<Vector2Int>{{4, 5}}));
  EXPECT_TRUE(a->GetMarkPosInfront(Direction::up, {4, 5}).empty());
}

TEST_F(MoveSimulationTest, ACarRightAgainstAnotherGivesNoState) {
  level.Car({1, 5}, 0, {1, 1});
  level.Obstacle({4, 5});
  State first = level.First().state;
  EXPECT_TRUE(TapA(first).empty());
}

TEST_F(MoveSimulationTest, ABollardUpAgainstTheCarSpendsTheTapWithoutMovingIt) {
  level.Red({1, 3}, 90);  // column 1, rows 3 … 5; red is up at move 0
  level.Obstacle({4, 5});
  State first = level.First().state;
  ASSERT_TRUE(first.map({1, 5}));
  std::vector<State> result = TapA(first);
  // The one state is for left. The plain obstacle at (4, 5) gives none for right.
  ASSERT_EQ(result.size(), 1u);
  const State& tapped = result[0];
  EXPECT_EQ(tapped.FindMovable({3, 5})->position, Vector2Int(3, 5));
  EXPECT_EQ(tapped.actions()[0].direction, Direction::left);
  EXPECT_EQ(tapped.move(), 1);
  EXPECT_FALSE(tapped.map({1, 5}));  // move 1: the red bollard is down in the new state
}

TEST_F(MoveSimulationTest, ABollardThatIsDownIsDrivenOver) {
  level.Green({1, 3}, 90);  // green is down at move 0
  State first = level.First().state;
  std::vector<State> result = TapA(first);
  // The lane is judged by the bollards as they stand before the tap, so A crosses column 1
  // although the tap itself moves the count on to 1.
  ASSERT_EQ(result.size(), 2u);
  EXPECT_TRUE(result[0].movables().empty());
  EXPECT_EQ(result[0].actions()[0].direction, Direction::left);
}

TEST(MoveSimulationAxisTest, VerticalCarsSlideUpFirstThenDown) {
  for (int angle : {0, 180}) {
    LevelSketch level({6, 6});
    // angle 0 at (2, 2) covers rows 2, 3; angle 180 at (2, 3) covers rows 3, 2.
    level.Car(angle == 0 ? Vector2Int{2, 2} : Vector2Int{2, 3}, angle);
    level.Obstacle({2, 0}).Obstacle({2, 5});
    State first = level.First().state;
    const SolverMovable car = first.movables()[0];
    std::vector<State> result = first.TryMoveMovale(car);
    ASSERT_EQ(result.size(), 2u) << "angle " << angle;
    EXPECT_EQ(result[0].actions()[0].direction, Direction::up);
    EXPECT_EQ(result[1].actions()[0].direction, Direction::down);
    // Footprints are compared instead of anchors, because the anchor is the top cell at angle 0
    // and the bottom one at 180. Either way the car moves one cell, to rows 1 and 2 or rows 3 and
    // 4.
    const Footprint up = result[0].movables()[0].marked;
    const Footprint down = result[1].movables()[0].marked;
    EXPECT_TRUE(up.Contains({2, 1}) && up.Contains({2, 2}) && !up.Contains({2, 3})) << "angle " << angle;
    EXPECT_TRUE(down.Contains({2, 3}) && down.Contains({2, 4}) && !down.Contains({2, 2})) << "angle " << angle;
  }
}

TEST(MoveSimulationAxisTest, ABusSweepsItsWholeLeadingLine) {
  LevelSketch level({8, 8});
  level.Car({2, 2}, 0, {2, 3});  // columns 2, 3; rows 2 … 4
  level.Obstacle({3, 0});        // only in the bus's second column
  level.Obstacle({2, 7});
  State first = level.First().state;
  const SolverMovable bus = first.movables()[0];
  std::vector<State> result = first.TryMoveMovale(bus);
  ASSERT_EQ(result.size(), 2u);
  // Going up, column 2 is clear to the edge, so only the obstacle in column 3 holds the bus at row
  // 1. Going down, its leading row moves from 4 to 6, short of row 7, which takes the anchor from
  // row 2 to 4.
  EXPECT_EQ(result[0].movables()[0].position, Vector2Int(2, 1));
  EXPECT_EQ(result[1].movables()[0].position, Vector2Int(2, 4));
}

}  // namespace
}  // namespace gridlot
