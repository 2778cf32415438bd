/*
 * Follows a hand-built level through SnapshotFromLevel and then TakeFirstState, checking what each
 * stage keeps. The snapshot still holds all three cars; the one partly off the grid disappears
 * only when the first state is taken.
 */
#include "solver/level_snapshot.h"

#include <gtest/gtest.h>

#include "content/level.h"
#include "content/movable_object.h"
#include "content/obstacle.h"
#include "solver/state.h"

namespace gridlot {
namespace {

TEST(LevelSnapshotTest, CarsStandAtTheirPlacementsAndObstaclesKeepTheirKindNames) {
  MovableObject car;
  car.name = "Car1x2";
  car.size = {1, 2};
  MovableObject bus;
  bus.name = "Bus2x3";
  bus.size = {2, 3};
  Obstacle green;
  green.name = "BollardGreen_3x1";
  green.size = {3, 1};

  Level level;
  level.name = "levels/normal/test.json";
  level.size = {8, 9};
  // Placements point at the locals above, which must outlive the level's use. List order matters,
  // because the state is checked by index.
  level.movableObjects = {{&car, {3, 5}, 90}, {&bus, {4, 4}, -90}, {&car, {0, 0}, 180}};
  level.obstacles = {{&green, {5, 7}, 0}};

  const SolverSnapshot snapshot = SnapshotFromLevel(level, 6);
  EXPECT_EQ(snapshot.levelSize, Vector2Int(8, 9));
  EXPECT_EQ(snapshot.turn, 6);
  ASSERT_EQ(snapshot.cars.size(), 3u);
  ASSERT_EQ(snapshot.obstacles.size(), 1u);
  EXPECT_EQ(snapshot.obstacles[0].kindName, "BollardGreen_3x1");
  EXPECT_EQ(snapshot.obstacles[0].size, Vector2Int(3, 1));

  Result<FirstState> first = TakeFirstState(snapshot);
  ASSERT_TRUE(first.IsOk()) << first.ErrorMessage();
  const State& state = first.Value().state;
  // The car at (0, 0) facing south covers (0, 0) and (0, -1): outside, so it is dropped.
  EXPECT_EQ(first.Value().movableCount, 2);
  ASSERT_EQ(state.movables().size(), 2u);
  EXPECT_EQ(state.movables()[0].position, Vector2Int(3, 5));
  EXPECT_EQ(state.movables()[0].ID(), "M_(3, 5)");
  EXPECT_EQ(state.movables()[1].position, Vector2Int(4, 4));
  // The solver works with the normalised angle, -90 + 360 = 270, while data keeps the placement's
  // own -90.
  EXPECT_EQ(state.movables()[1].angle, 270);
  EXPECT_EQ(state.movables()[1].data.angle, -90);
  EXPECT_TRUE(state.bollardMap({7, 7}));
}

}  // namespace
}  // namespace gridlot
