/*
 * Checks the board the solver searches on, from single pieces up to whole states. Cars and
 * obstacles are first read from snapshots into an anchor, an ID and a set of covered cells.
 * `LevelSketch::First` then turns a sketched level into a first state, whose maps are filled by
 * marking the obstacles and then the cars. The maps do not follow later edits by themselves: after
 * changing a car or the action list, a test calls `MarkFromListObjects` before reading them.
 */
#include "solver/state.h"

#include <gtest/gtest.h>

#include "solver/solver_movable.h"
#include "solver_test_support.h"

namespace gridlot {
namespace {

using solver_test::LevelSketch;

TEST(SolverMovableTest, TakesTheAnchorBackFromWhereTheCarStands) {
  // Grid y runs against world z, so converting to the world and back needs the same grid height
  // both times.
  const int height = 15;
  struct Case {
    Vector2Int placement;
    int angle;
    Vector2Int size;
    int normalisedAngle;
  } cases[] = {
      {{3, 5}, 0, {1, 2}, 0},     {{3, 5}, 90, {1, 2}, 90},    {{3, 5}, 180, {1, 2}, 180},
      {{3, 5}, 270, {1, 2}, 270}, {{4, 4}, -90, {2, 3}, 270},  {{7, 9}, -180, {2, 3}, 180},
      {{0, 14}, -270, {1, 3}, 90}, {{14, 0}, 180, {2, 3}, 180}, {{6, 6}, 90, {2, 3}, 90},
  };
  // `angle` is brought into 0 to 270 while `data.angle` keeps the value given: -90 becomes 270 and
  // -270 becomes 90, but `data` still says -90 and -270.
  for (const Case& test : cases) {
    SolverMovable car;
    car.GetData(CarAtPlacement(test.placement, test.angle, test.size, height), height);
    EXPECT_EQ(car.position, test.placement) << "angle " << test.angle;
    EXPECT_EQ(car.angle, test.normalisedAngle);
    EXPECT_EQ(car.data.position, test.placement);
    EXPECT_EQ(car.data.angle, test.angle);
    EXPECT_EQ(car.marked, Footprint(test.placement, test.normalisedAngle, test.size));
    EXPECT_EQ(car.ID(), "M_(" + std::to_string(test.placement.x) + ", " + std::to_string(test.placement.y) + ")");
  }
}

// `position` and `marked` follow the world position, while the ID stays tied to the placement, so
// a car keeps its name however far it has driven.
TEST(SolverMovableTest, ACarThatDroveAndStoppedIsTakenWhereItStandsUnderItsPlacementName) {
  SolverCarSnapshot live = CarAtPlacement({3, 5}, 90, {1, 2}, 6);
  live.worldPosition += Vector3(2.0f, 0.0f, 0.0f);  // two cells east, as the contact snap leaves it
  SolverMovable car;
  car.GetData(live, 6);
  EXPECT_EQ(car.position, Vector2Int(5, 5));
  EXPECT_EQ(car.ID(), "M_(3, 5)");
  // At angle 90 the body trails towards smaller x, so the anchor (5, 5) is followed by (4, 5).
  EXPECT_EQ(car.marked.ToVector(), (std::vector<Vector2Int>{{5, 5}, {4, 5}}));

  live = CarAtPlacement({3, 5}, 0, {1, 2}, 6);
  // Adding 1.5 to z takes 1.5 off y: 5 - 1.5 = 3.5, which becomes 4.
  live.worldPosition += Vector3(0.0f, 0.0f, 1.5f);  // half-way: rounds half to even (y 3.5 → 4)
  car.GetData(live, 6);
  EXPECT_EQ(car.position, Vector2Int(3, 4));
}

TEST(SolverMovableTest, ANegativeAngleGivesTheSameFootprintAsItsPositiveTwin) {
  SolverMovable negative, positive;
  negative.GetData(CarAtPlacement({4, 4}, -90, {2, 3}, 10), 10);
  positive.GetData(CarAtPlacement({4, 4}, 270, {2, 3}, 10), 10);
  EXPECT_EQ(negative.angle, 270);
  EXPECT_EQ(negative.marked.ToVector(), positive.marked.ToVector());
  // The order is checked too, starting at the anchor: the length of 3 runs from x 4 to 6, and the
  // width of 2 goes from row 4 down to row 3.
  EXPECT_EQ(negative.marked.ToVector(),
            (std::vector<Vector2Int>{{4, 4}, {5, 4}, {6, 4}, {4, 3}, {5, 3}, {6, 3}}));
}

// Coloured bollards use their kind name as the ID prefix, and other obstacles use `O_`. The kind
// also decides the footprint: a plain bollard row gets no cells despite its 3x1 size.
TEST(SolverObstacleTest, IDsAndBollardKinds) {
  struct Case {
    std::string kind;
    Vector2Int position;
    std::string id;
    bool green, red;
    int cells;
  } cases[] = {
      {"Barrier1x3", {2, 7}, "O_(2, 7)", false, false, 3},
      {"BollardGreen_3x1", {5, 1}, "BollardGreen_3x1(5, 1)", true, false, 3},
      {"BollardRed_3x1", {0, 0}, "BollardRed_3x1(0, 0)", false, true, 3},
      {"Bollard_3x1", {1, 1}, "O_(1, 1)", false, false, 0},  // a plain bollard row never blocks
  };
  for (const Case& test : cases) {
    SolverObstacle obstacle;
    obstacle.GetData({test.kind, test.position, 0, test.kind == "Barrier1x3" ? Vector2Int{1, 3} : Vector2Int{3, 1}});
    EXPECT_EQ(obstacle.ID(), test.id);
    EXPECT_EQ(obstacle.isBollardGreen(), test.green);
    EXPECT_EQ(obstacle.isBollardRed(), test.red);
    EXPECT_EQ(obstacle.marked.size(), test.cells) << test.kind;
  }
}

// Only the car at index 1 is idle. The moving car is left out of the map as well as the list, so
// (0, 0) reads as free, while (1, 1) is the second cell of the car that stays.
TEST(StateTest, FirstStateLeavesOutCarsThatAreMovingLeavingOrSolved) {
  LevelSketch level({6, 6}, 4);
  level.Car({0, 0}, 0).Car({1, 0}, 0).Car({2, 0}, 0).Car({3, 0}, 0);
  level.snapshot.cars[0].isMoving = true;
  level.snapshot.cars[2].isFinishing = true;
  level.snapshot.cars[3].solved = true;
  FirstState first = level.First();
  EXPECT_EQ(first.movableCount, 1);
  ASSERT_EQ(first.state.movables().size(), 1u);
  EXPECT_EQ(first.state.movables()[0].ID(), "M_(1, 0)");
  EXPECT_EQ(first.state.staticMove(), 4);
  EXPECT_FALSE(first.state.isFirstState);
  EXPECT_FALSE(first.state.map({0, 0}));
  EXPECT_TRUE(first.state.map({1, 1}));
}

TEST(StateTest, ACarReachingOutsideTheGridIsDroppedAndTheOthersAreStillMarked) {
  LevelSketch level({6, 6});
  level.Car({3, 5}, 0);  // covers (3, 5) and (3, 6): row 6 is outside
  level.Car({0, 0}, 0).Car({5, 0}, 180, {1, 1});
  FirstState first = level.First();
  // Two of three cars remain, and the count agrees with the list. The dropped car comes first, so
  // the marking has to carry on past it.
  EXPECT_EQ(first.movableCount, 2);
  ASSERT_EQ(first.state.movables().size(), 2u);
  EXPECT_EQ(first.state.movables()[0].ID(), "M_(0, 0)");
  EXPECT_EQ(first.state.movables()[1].ID(), "M_(5, 0)");
  EXPECT_TRUE(first.state.map({0, 1}));
  EXPECT_TRUE(first.state.map({5, 0}));
  EXPECT_EQ(first.state.NameText(first.state.nameMap({0, 0})), "M_(0, 0)");
}

// Green bollard on row 0, red bollard on row 2 (both columns 0 … 2).
struct BollardPhaseCase {
  // Turns already played when the snapshot was taken. `move()` adds the number of actions to it,
  // so 5 with 2 actions is move 7.
  int staticMove;
  int actions;
  bool greenUp, redUp;
};

// The phase repeats every four moves: green is up when the move modulo 4 is 1 or 2, red when it is
// 0 or 3. Move 7 leaves 3, so red is up.
TEST(StateTest, BollardsRiseAndSinkWithTheMoveCount) {
  const BollardPhaseCase cases[] = {
      {0, 0, false, true}, {1, 0, true, false}, {2, 0, true, false}, {3, 0, false, true},
      {4, 0, false, true}, {5, 0, true, false}, {6, 0, true, false}, {7, 0, false, true},
      {5, 2, false, true},  // move 7
      {0, 1, true, false},  // move 1
  };
  for (const BollardPhaseCase& test : cases) {
    LevelSketch level({6, 6}, test.staticMove);
    level.Green({0, 0}).Red({0, 2}).Car({5, 5}, 0, {1, 1});
    State state = level.First().state;
    // Only the number of actions matters here; the car is not actually moved.
    for (int i = 0; i < test.actions; ++i) state.EditActions().push_back({state.movables()[0], Direction::up});
    // The maps still show the phase from before the actions were added, so they must be marked
    // again.
    state.MarkFromListObjects();
    const std::string label = "move " + std::to_string(state.move());
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(state.map({x, 0}), test.greenUp) << label;
      EXPECT_EQ(state.map({x, 2}), test.redUp) << label;
      // `bollardMap` and its names record where bollards stand, up or down; `map` and `nameMap`
      // show them only while they are up.
      EXPECT_TRUE(state.bollardMap({x, 0})) << label;
      EXPECT_TRUE(state.bollardMap({x, 2})) << label;
      EXPECT_EQ(state.NameText(state.bollardNameMap({x, 0})), "BollardGreen_3x1(0, 0)");
      EXPECT_EQ(state.NameText(state.nameMap({x, 2})), test.redUp ? "BollardRed_3x1(0, 2)" : "");
    }
  }
}

TEST(StateTest, APlainBollardRowLeavesEveryCellFree) {
  LevelSketch level({6, 6});
  level.Obstacle({0, 0}, 0, {3, 1}, "Bollard_3x1");
  for (int turn : {0, 1, 2, 3}) {
    level.snapshot.turn = turn;
    State state = level.First().state;
    for (int x = 0; x < 3; ++x) {
      EXPECT_FALSE(state.map({x, 0}));
      EXPECT_FALSE(state.bollardMap({x, 0}));
    }
  }
}

// Later objects overwrite earlier ones cell by cell, so list order decides shared cells. The
// sunken bollard clears (1, 1) from the barrier before it, but cannot clear (3, 1), which is
// marked after it.
TEST(StateTest, MarkingFollowsListOrderObstaclesFirstThenCars) {
  LevelSketch level({6, 6}, 0);  // move 0: green bollards are down
  level.Obstacle({0, 1}, 0, {2, 1}, "Barrier2x1");  // (0, 1), (1, 1)
  level.Green({1, 1});                             // (1, 1) … (3, 1), down: frees (1, 1) again
  level.Obstacle({3, 1}, 0, {1, 1});               // marked after the bollard: stays
  level.Obstacle({5, 5}, 0, {1, 1});
  level.Car({5, 4}, 0);                            // covers (5, 4), (5, 5) over the obstacle
  State state = level.First().state;
  EXPECT_TRUE(state.map({0, 1}));
  EXPECT_FALSE(state.map({1, 1}));
  EXPECT_FALSE(state.map({2, 1}));
  EXPECT_EQ(state.NameText(state.nameMap({3, 1})), "O_(3, 1)");
  EXPECT_EQ(state.NameText(state.nameMap({5, 5})), "M_(5, 4)");
}

TEST(StateTest, ACopyIsIndependentOfItsOriginal) {
  LevelSketch level({6, 6}, 3);
  level.Car({0, 0}, 0).Car({2, 2}, 90);
  State original = level.First().state;
  State copy = original.Clone();
  EXPECT_EQ(copy.staticMove(), 3);
  EXPECT_FALSE(copy.isFirstState);
  ASSERT_EQ(copy.movables().size(), 2u);

  SolverMovable& moved = copy.EditMovables()[0];
  moved.position = {0, 3};
  // Setting `position` does not touch the covered cells. They must be rebuilt here, before
  // `MarkFromListObjects` copies them into the maps; the car then covers (0, 3) and (0, 4).
  moved.RemarkWhenChangedPosition();
  copy.EditActions().push_back({moved, Direction::down});
  copy.MarkFromListObjects();

  EXPECT_TRUE(copy.map({0, 4}));
  EXPECT_FALSE(copy.map({0, 0}));
  EXPECT_TRUE(original.map({0, 0}));
  EXPECT_FALSE(original.map({0, 4}));
  EXPECT_EQ(original.movables()[0].position, Vector2Int(0, 0));
  EXPECT_TRUE(original.actions().empty());
  // Three turns from the snapshot plus the one action added to the copy.
  EXPECT_EQ(copy.move(), 4);
}

}  // namespace
}  // namespace gridlot
