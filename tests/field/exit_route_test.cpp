// A car that reaches the road waits for a leaving car close ahead, drives to the lot's edge,
// turns onto the road (forward, or backing out), drives along it until it is out of view and
// is reported finished once. The magnet lifts a car off instead.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "field/movable_controller.h"
#include "session/level_controller.h"
#include "session/level_environment.h"
#include "session/ui_touch_handler.h"
#include "support/game_harness.h"

namespace gridlot {
namespace {

// The pose and time at which each stage of a car's route began, as seen after each frame (a car
// that need not wait leaves WAITING in the frame it touches the road, so that stage is not seen).
struct StageStart {
  FinishStage stage;
  Vector3 position;
  Vector3 euler;
  float speed;
  double time;
};

std::vector<StageStart> PlayRoute(GameHarness& game, MovableController* car, double maxSeconds = 10) {
  std::vector<StageStart> stages;
  const Vector2Int placement = car->Data.position;
  game.RunUntil(
      [&] {
        if (!game.Car(placement)) return true;
        if (car->IsFinishing && (stages.empty() || stages.back().stage != car->finishSnap.stage)) {
          stages.push_back({car->finishSnap.stage, car->finishSnap.position, car->finishSnap.euler, car->speed,
                            game.GameTime()});
        }
        return false;
      },
      maxSeconds);
  return stages;
}

bool Near(Vector3 a, Vector3 b, float tolerance) { return (a - b).magnitude() <= tolerance; }

TEST(ExitRoute, CarLeavingNorthOnASixByEightLot) {
  GameHarness game;
  game.Play(game.LoadFixture("field/north_exit_6x8.json"));
  MovableController* car = game.Car({2, 5});
  ASSERT_TRUE(game.Swipe({2, 5}, Direction::up));
  const std::vector<StageStart> stages = PlayRoute(game, car);
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_EQ(stages[0].stage, FinishStage::MOVING_IN_PARKING);
  EXPECT_EQ(stages[1].stage, FinishStage::ROTATING);
  EXPECT_EQ(stages[2].stage, FinishStage::FINISHING);
  // The edge target is the lot's north edge, z = 8, in the car's own column.
  EXPECT_TRUE(Near(stages[1].position, {2.5f, 0, 8}, 0.001f));
  // A quarter turn to the right of radius 2.5 puts it on the top road heading east.
  EXPECT_TRUE(Near(stages[2].position, {5.0f, 0, 10.5f}, 0.001f));
  EXPECT_NEAR(stages[2].euler.y, 90.0f, 0.01f);
  const Vector3 end_point = LevelController::Environment->topRoadEndPoint->position();
  EXPECT_TRUE(Near(car->finishSnap.finishPosition, end_point, 1e-4f));
  // It was reported once it left the view, well before the end point.
  EXPECT_EQ(game.FreedCount(), 1);
  EXPECT_LT(car->Position().x, end_point.x - 10);
  EXPECT_EQ(game.feedback().Count(FieldSound::Finish), 1);
  game.Advance(5);
  EXPECT_EQ(game.FreedCount(), 1) << "reported finished exactly once";
  EXPECT_TRUE(game.CarCell({4, 5}).has_value());
}

TEST(ExitRoute, ForwardTurnAtSpeedTenLastsAQuarterCircle) {
  GameHarness game;
  game.Play(game.LoadFixture("field/north_exit_6x8.json"));
  MovableController* car = game.Car({2, 5});
  car->maxSpeed = 10;
  ASSERT_TRUE(game.Swipe({2, 5}, Direction::up));
  const std::vector<StageStart> stages = PlayRoute(game, car);
  ASSERT_EQ(stages.size(), 3u);
  ASSERT_FLOAT_EQ(stages[1].speed, 10.0f);
  // 2.5 forward (north) and 2.5 to the right (east), heading +90.
  EXPECT_TRUE(Near(stages[2].position - stages[1].position, {2.5f, 0, 2.5f}, 1e-3f));
  EXPECT_NEAR(stages[2].euler.y - stages[1].euler.y, 90.0f, 0.01f);
  // 3.926991 / 10 = 0.3927 s, to within a frame.
  EXPECT_NEAR(stages[2].time - stages[1].time, 0.3927, 1.0 / 60 + 1e-6);
}

TEST(ExitRoute, ReversingCarBacksOutOntoTheRoad) {
  GameHarness game;
  // An ambulance (top speed 20) facing south, driven north backwards from the bottom of a long lot.
  game.Play(game.Keep(LevelBuilder({3, 10}).Car("Ambulance1x2", {1, 8}, 180).Build()));
  MovableController* car = game.Car({1, 8});
  ASSERT_TRUE(game.Swipe({1, 8}, Direction::up));
  ASSERT_TRUE(car->isMovingBackwards);
  const std::vector<StageStart> stages = PlayRoute(game, car);
  ASSERT_EQ(stages.size(), 3u);
  // A reversing car backs 1.5 past the edge.
  EXPECT_TRUE(Near(stages[1].position, {1.5f, 0, 11.5f}, 0.001f));
  const float u = stages[1].speed;
  ASSERT_FLOAT_EQ(u, 20.0f);
  // D = u / 400 = 0.05 s, d = u² / 800 = 0.5, r = 4d / π = 2 / π; two arcs of 45° each.
  const float d = u * u / 800.0f;
  const float r = 4.0f * d / Mathf::PI;
  EXPECT_NEAR(r, 0.6366f, 1e-4f);
  const float theta0 = stages[1].euler.y * Mathf::Deg2Rad;
  const Vector3 p0 = stages[1].position;
  const Vector3 c1 = p0 - Vector3(std::cos(theta0 + Mathf::PI), 0, std::sin(theta0)) * r;
  const float theta1 = theta0 - d / r;
  const Vector3 p1 = c1 + Vector3(std::cos(theta1 + Mathf::PI), 0, std::sin(theta1)) * r;
  const Vector3 c2 = p1 - Vector3(std::cos(theta1), 0, std::sin(theta1 + Mathf::PI)) * r;
  const float theta2 = theta1 - d / r;
  const Vector3 p2 = c2 + Vector3(std::cos(theta2), 0, std::sin(theta2 + Mathf::PI)) * r;
  EXPECT_TRUE(Near(stages[2].position, p2, 1e-3f)) << stages[2].position.x << ", " << stages[2].position.z;
  // 90° to the left of the heading it had: from facing south to facing east, along the top road.
  EXPECT_NEAR(Mathf::DeltaAngle(stages[1].euler.y, stages[2].euler.y), -90.0f, 0.01f);
  EXPECT_NEAR(stages[2].euler.y, 90.0f, 0.01f);
  EXPECT_LE(stages[2].time - stages[1].time, 2 * 0.05 + 3.0 / 60);
  EXPECT_EQ(game.FreedCount(), 1);
}

TEST(ExitRoute, EveryEdgeJoinsTheRoadClockwise) {
  struct Case {
    const char* name;
    int angle;
    Direction direction;
    float heading;  // on the road
    Transform* LevelEnvironment::*endPoint;
  } cases[] = {
      {"north, forward", 0, Direction::up, 90, &LevelEnvironment::topRoadEndPoint},
      {"east, forward", 90, Direction::right, 180, &LevelEnvironment::rightRoadEndPoint},
      {"south, forward", 180, Direction::down, 270, &LevelEnvironment::bottomRoadEndPoint},
      {"west, forward", 270, Direction::left, 0, &LevelEnvironment::leftOutRoadEndPoint},
      {"north, reversing", 180, Direction::up, 90, &LevelEnvironment::topRoadEndPoint},
      {"west, reversing", 90, Direction::left, 0, &LevelEnvironment::leftOutRoadEndPoint},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    GameHarness game;
    // One car in the middle of a 7 x 7 lot; every anchor below puts it on cells (3..4, 3).
    const Vector2Int cell = test.angle == 0 ? Vector2Int{3, 3} : test.angle == 90 ? Vector2Int{4, 3}
                            : test.angle == 180 ? Vector2Int{3, 4} : Vector2Int{3, 3};
    game.Play(game.Keep(LevelBuilder({7, 7}).Car("Car1x2", cell, test.angle).Build()));
    MovableController* car = game.Car(cell);
    ASSERT_TRUE(game.Swipe(cell, test.direction));
    PlayRoute(game, car);
    // The record keeps the pose at which the last stage began, also once the car is gone (a
    // car may drop out of view at the very start of its last leg, so that stage is not seen).
    EXPECT_EQ(car->finishSnap.stage, FinishStage::FINISHING);
    EXPECT_NEAR(Mathf::DeltaAngle(car->finishSnap.euler.y, test.heading), 0.0f, 0.01f);
    EXPECT_TRUE(Near(car->finishSnap.finishPosition, (LevelController::Environment->*test.endPoint)->position(), 1e-4f));
    EXPECT_EQ(game.FreedCount(), 1);
  }
}

TEST(ExitRoute, TheLaterOfTwoCarsOnOneRoadYields) {
  GameHarness game;
  // Two cars side by side leaving north; the east one reaches the top road just after the west one.
  game.Play(game.Keep(LevelBuilder({6, 4}).Car("Car1x2", {1, 2}, 0).Car("Car1x2", {4, 2}, 0).Build()));
  MovableController* west = game.Car({1, 2});
  MovableController* east = game.Car({4, 2});
  ASSERT_TRUE(game.Swipe({1, 2}, Direction::up));
  ASSERT_TRUE(game.Swipe({4, 2}, Direction::up));
  bool east_waited = false;
  bool east_left_the_lot_with_the_west_car_behind = false;
  std::vector<MovableController*> freed_order;
  game.RunUntil(
      [&] {
        east_waited = east_waited || east->IsWaitingForOtherCarToPass;
        const bool west_on_field = game.Car({1, 2}) != nullptr;
        const bool east_on_field = game.Car({4, 2}) != nullptr;
        if (!west_on_field && (freed_order.empty() || freed_order.back() != west)) freed_order.push_back(west);
        if (east_on_field && east->IsFinishing && east->finishSnap.stage == FinishStage::MOVING_IN_PARKING &&
            west_on_field && west->Position().x < east->Position().x) {
          east_left_the_lot_with_the_west_car_behind = true;
        }
        if (!east_on_field) {
          freed_order.push_back(east);
          return true;
        }
        return false;
      },
      15);
  EXPECT_TRUE(east_waited);
  EXPECT_GE(game.feedback().Count(FieldSound::Horn), 1) << "a waiting car nudges and hoots";
  EXPECT_FALSE(east_left_the_lot_with_the_west_car_behind) << "it went before the west car had passed";
  ASSERT_EQ(freed_order.size(), 2u);
  EXPECT_EQ(freed_order[0], west);
  EXPECT_EQ(game.FreedCount(), 2);
}

TEST(ExitRoute, TheMagnetTakesACarOffInThreeAndAHalfSeconds) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({5, 5}).Car("Car1x2", {2, 2}, 0).Car("Car1x2", {4, 2}, 0).Build()));
  game.play().scene().touchHandler->isInSelectMode = true;
  int picked = 0;
  game.play().scene().touchHandler->actionClickDestroyCar = [&] { ++picked; };
  MovableController* car = game.Car({2, 2});
  const double tapped = game.GameTime();
  ASSERT_TRUE(game.Tap({2, 2}));
  EXPECT_EQ(picked, 1);
  EXPECT_TRUE(car->IsFinishing) << "a car on the magnet is out of the player's game";
  float highest = 0;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        if (game.Car({2, 2})) highest = std::max(highest, car->Position().y);
        return game.FreedCount() == 1;
      },
      10));
  EXPECT_NEAR(game.GameTime() - tapped, 3.5, 2.0 / 60);
  EXPECT_GT(highest, 90.0f) << "lifted off the field";
  EXPECT_EQ(game.Car({2, 2}), nullptr);
  EXPECT_NE(game.Car({4, 2}), nullptr);
  EXPECT_EQ(game.Turn(), 0) << "a pick is not a move";
}

}  // namespace
}  // namespace gridlot
