// Red and green bollards rise and sink one second after the move that brings the turn counter
// to their step's residue, never under a car; robots walk and turn round at what they meet,
// except at a driving car, whose contact starts the robot-hit loss.
#include <gtest/gtest.h>

#include "field/movable_controller.h"
#include "field/obstacle_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "support/game_harness.h"

namespace gridlot {
namespace {

bool Blocks(const ObstacleController* bollard) { return bollard->blockingCollider->enabled(); }

// Swipes the car and returns the game time of the frame in which the turn was counted.
double SwipeAndTime(GameHarness& game, Vector2Int car, Direction direction) {
  EXPECT_TRUE(game.Swipe(car, direction));
  return game.GameTime() - 1.0 / 60;  // the drag's move frame, one before the release frame
}

TEST(Bollard, SwitchesOneSecondAfterTheTurnReachesItsResidue) {
  struct Case {
    const char* kind;
    bool upAt[5];  // at turns 0 … 4, once settled
  } cases[] = {
      {"BollardGreen_3x1", {false, true, true, false, false}},
      {"BollardRed_3x1", {true, false, false, true, true}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.kind);
    GameHarness game;
    // The bollard row lies on row 1; four cars on row 4 each leave north through it... no, south.
    game.Play(game.Keep(LevelBuilder({6, 6})
                            .Obstacle(test.kind, {0, 1}, 0)
                            .Car("Car1x2", {0, 3}, 0)
                            .Car("Car1x2", {1, 3}, 0)
                            .Car("Car1x2", {2, 3}, 0)
                            .Car("Car1x2", {3, 3}, 0)
                            .Build()));
    const ObstacleController* bollard = game.ObstacleAt({0, 1});
    ASSERT_NE(bollard, nullptr);
    EXPECT_EQ(Blocks(bollard), test.upAt[0]);
    for (int turn = 1; turn <= 4; ++turn) {
      SCOPED_TRACE(turn);
      const bool before = Blocks(bollard);
      const double counted = SwipeAndTime(game, {turn - 1, 3}, Direction::down);
      const bool changes = test.upAt[turn] != before;
      game.RunUntil([&] { return game.GameTime() >= counted + 0.95; }, 2);
      EXPECT_EQ(Blocks(bollard), before) << "nothing happens within the second";
      game.RunUntil([&] { return game.GameTime() >= counted + 1.1; }, 2);
      EXPECT_EQ(Blocks(bollard), changes ? !before : before);
      game.RunUntilQuiet();
      EXPECT_EQ(Blocks(bollard), test.upAt[turn]);
      EXPECT_EQ(game.Turn(), turn);
    }
  }
}

TEST(Bollard, DoesNotRiseUnderACarAndRisesOnceItHasGone) {
  GameHarness game;
  // A green bollard is down at turn 0; a car stands on two of its three cells.
  game.Play(game.Keep(LevelBuilder({6, 6})
                          .Obstacle("BollardGreen_3x1", {0, 2}, 0)
                          .Car("Car1x2", {1, 2}, 90)
                          .Car("Car1x2", {5, 4}, 0)
                          .Build()));
  const ObstacleController* bollard = game.ObstacleAt({0, 2});
  ASSERT_FALSE(Blocks(bollard));
  const double counted = SwipeAndTime(game, {5, 4}, Direction::up);  // turn 1: the bollard's rise is due
  game.RunUntil([&] { return game.GameTime() >= counted + 2.0; }, 3);
  EXPECT_FALSE(Blocks(bollard)) << "it must wait while the car stands in its box";
  EXPECT_NEAR(bollard->movablePart->localPosition().y, -0.6f, 1e-4f) << "still sunk";
  ASSERT_TRUE(game.Swipe({1, 2}, Direction::right));
  MovableController* car = game.Car({1, 2});
  ASSERT_TRUE(game.RunUntil([&] { return Blocks(bollard); }, 3));
  // It rose only once the car's box was clear of the bollard's (it retries every 0.1 s).
  EXPECT_TRUE(game.Car({1, 2}) == nullptr || car->Position().x - 1 > 3.0f - 0.05f);
}

TEST(Robot, TurnsRoundAtAParkedCar) {
  GameHarness game;
  // A robot facing east on row 3 walks towards a car parked in column 3.
  game.Play(game.Keep(LevelBuilder({6, 6}).Obstacle("Robot1x1", {0, 3}, 90).Car("Car1x2", {3, 3}, 0).Build()));
  ObstacleController* robot = game.ObstacleAt({0, 3});
  ASSERT_NE(robot, nullptr);
  ASSERT_TRUE(robot->robotMoving);
  ASSERT_TRUE(ApproximatelyEqual(robot->robotCurrentDirection, Vector3::right()));
  float furthest_east = 0;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        furthest_east = std::max(furthest_east, robot->Position().x);
        return ApproximatelyEqual(robot->robotCurrentDirection, Vector3::left());
      },
      6));
  EXPECT_LT(furthest_east, 3.0f) << "it turned at the car, not through it";
  EXPECT_EQ(game.CarCell({3, 3}), std::optional<Vector2Int>({3, 3}));
  game.Advance(0.5);
  EXPECT_LT(robot->Position().x, furthest_east) << "and walks back west";
}

TEST(Robot, ADrivingCarDoesNotTurnTheRobotButIsKnockedAway) {
  GameHarness game;
  // A robot walking south down column 2 meets a car driven north up the same column.
  game.Play(game.Keep(LevelBuilder({5, 9}).Obstacle("Robot1x1", {2, 1}, 180).Car("Car1x2", {2, 7}, 0).Build()));
  ObstacleController* robot = game.ObstacleAt({2, 1});
  MovableController* car = game.Car({2, 7});
  ASSERT_TRUE(ApproximatelyEqual(robot->robotCurrentDirection, Vector3::back()));
  ASSERT_TRUE(game.Swipe({2, 7}, Direction::up));
  ASSERT_TRUE(game.RunUntil([&] { return car->isCollisionMovement || !robot->robotMoving; }, 5));
  EXPECT_FALSE(robot->isRobotTurningAround);
  EXPECT_TRUE(ApproximatelyEqual(robot->robotCurrentDirection, Vector3::back())) << "the robot did not turn round";
  EXPECT_FALSE(robot->robotMoving) << "the robot-hit loss froze it";
  game.Advance(0.8);  // the robot turns to the car (0.5 s), then strikes 0.13 s into its attack
  EXPECT_NE(car->rb->constraints(), RigidbodyConstraints::FreezeAll) << "the car was knocked away";
  EXPECT_EQ(game.MissionValue(MissionType::BumbObstacle), 0) << "a robot is not counted as an obstacle bump";
}

}  // namespace
}  // namespace gridlot
