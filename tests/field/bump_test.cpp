// A driving car that runs into something snaps back onto the last whole cell, plays the
// bump-back and stops; what it hit tilts (a resting car, an obstacle) or nothing does.
#include <gtest/gtest.h>

#include <cmath>

#include "field/animation_controller.h"
#include "field/movable_controller.h"
#include "field/obstacle_collision_effects.h"
#include "field/obstacle_controller.h"
#include "platform/engine/game_object.h"
#include "platform/physics/box_collider.h"
#include "support/game_harness.h"

namespace gridlot {
namespace {

Vector3 Anchor(const MovableController& car) { return car.Position() - car.offset; }

TEST(Bump, CarStopsOnTheLastWholeCellBeforeACone) {
  struct Case {
    const char* name;
    Vector2Int car;
    int angle;
    Vector2Int cone;
    Direction direction;
    Vector2Int expected;
  } cases[] = {
      {"east into a cone", {2, 1}, 90, {6, 1}, Direction::right, {5, 1}},
      {"west into a cone", {5, 1}, 90, {0, 1}, Direction::left, {2, 1}},
      {"north into a cone", {3, 5}, 0, {3, 0}, Direction::up, {3, 1}},
      {"south, reversing", {3, 2}, 0, {3, 7}, Direction::down, {3, 5}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    GameHarness game;
    game.Play(game.Keep(LevelBuilder({8, 8}).Car("Car1x2", test.car, test.angle).Obstacle("Cone1x1", test.cone, 0).Build()));
    ASSERT_TRUE(game.Swipe(test.car, test.direction));
    game.RunUntilQuiet();
    EXPECT_EQ(game.CarCell(test.car), std::optional<Vector2Int>(test.expected));
    const MovableController* car = game.Car(test.car);
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->isMoving);
    EXPECT_FALSE(car->isCollisionMovement);
    // Exactly on the grid, not merely rounded to it.
    const Vector3 anchor = Anchor(*car);
    EXPECT_EQ(anchor.x, std::round(anchor.x));
    EXPECT_EQ(anchor.z, std::round(anchor.z));
    EXPECT_EQ(game.MissionValue(MissionType::BumbObstacle), 1);
    EXPECT_EQ(game.MissionValue(MissionType::BumbCar), 0);
    EXPECT_EQ(game.feedback().Count(FieldSound::ObstacleHit), 1);
    EXPECT_EQ(game.feedback().Count(FieldSound::Horn), 0);
  }
}

// The contact snaps the anchor corner to round(p - direction / 3), halves to the even
// neighbour. The car is put overlapping a cone while driving at speed 0, so the physics engine
// reports the contact exactly there.
TEST(Bump, SnapBiasesAThirdOfACellAgainstTheTravel) {
  const float third = 1.0f / 3.0f;
  struct Case {
    const char* name;
    float anchor;      // anchor coordinate along the travel when the contact is found
    int coneColumn;    // for east travel; the row for north travel
    bool north;
    float expected;
  } cases[] = {
      {"5.6 east rounds 5.27 down", 5.6f, 5, false, 5},
      {"5.4 east rounds 5.07 down", 5.4f, 5, false, 5},
      {"5.9 east rounds 5.57 up", 5.9f, 5, false, 6},
      {"half 5.5 goes to the even 6", 5.5f + third, 5, false, 6},
      {"half 4.5 goes to the even 4", 4.5f + third, 4, false, 4},
      {"5.6 north rounds down", 5.6f, 3, true, 5},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    if (std::string(test.name).rfind("half", 0) == 0) {
      ASSERT_EQ(test.anchor - third, std::floor(test.anchor - third) + 0.5f) << "the case must be an exact half";
    }
    GameHarness game;
    const int height = 8;
    LevelBuilder level({8, height});
    // East: a car lying east-west on row 1; north: one lying north-south in column 3.
    if (test.north) {
      level.Car("Car1x2", {3, 7}, 0).Obstacle("Cone1x1", {3, height - test.coneColumn - 1}, 0);
    } else {
      level.Car("Car1x2", {1, 1}, 90).Obstacle("Cone1x1", {test.coneColumn, 1}, 0);
    }
    game.Play(game.Keep(level.Build()));
    MovableController* car = game.Car(test.north ? Vector2Int{3, 7} : Vector2Int{1, 1});
    ASSERT_NE(car, nullptr);
    const Vector3 travel = test.north ? Vector3::forward() : Vector3::right();
    Vector3 anchor = Anchor(*car);
    (test.north ? anchor.z : anchor.x) = test.anchor;
    car->maxSpeed = 0;
    car->movementDirection = travel;
    car->isMoving = true;
    car->SetPosition(anchor + car->offset);
    // Frames are 1/60 s and physics steps 0.02 s: the contact comes with the next step.
    EXPECT_TRUE(game.RunUntil([car] { return car->isCollisionMovement; }, 0.1)) << "the contact was not reported";
    // The bump-back has already taken its first step from the snapped cell towards the cone.
    const Vector3 snapped = Anchor(*car);
    const float swing = (test.north ? snapped.z : snapped.x) - test.expected;
    EXPECT_GE(swing, 0.0f);
    EXPECT_LE(swing, 0.3f);
    game.RunUntilQuiet();
    const Vector3 rest = Anchor(*car);
    EXPECT_EQ(test.north ? rest.z : rest.x, test.expected) << "the bump-back must end on the snapped position";
  }
}

GameConfigurations HoldingTilt(const GameHarness& game) {
  // One quick step to a tilt of 10 degrees, then a long hold there so the tilt can be read.
  GameConfigurations tuning = game.ShippedTuning();
  tuning.collisionData = {{Ease::Linear, 0.05f, 10.0f}, {Ease::Linear, 1.0f, 10.0f}};
  return tuning;
}

Vector3 SignedEuler(Vector3 euler) {
  return {Mathf::DeltaAngle(0, euler.x), Mathf::DeltaAngle(0, euler.y), Mathf::DeltaAngle(0, euler.z)};
}

TEST(Bump, ACarAtRestThatIsHitTiltsAndTheRunnerDoesNot) {
  GameHarness game;
  const GameConfigurations tuning = HoldingTilt(game);
  // The runner lies east-west on row 2 and drives east into a car heading 90 further east.
  game.Play(game.Keep(LevelBuilder({8, 5}).Car("Car1x2", {1, 2}, 90).Car("Car1x2", {5, 2}, 90).Build()), &tuning);
  MovableController* runner = game.Car({1, 2});
  MovableController* hit = game.Car({5, 2});
  ASSERT_TRUE(game.Swipe({1, 2}, Direction::right));
  ASSERT_TRUE(game.RunUntil([&] { return runner->isCollisionMovement; }, 5));
  EXPECT_TRUE(hit->IsTilting);
  EXPECT_FALSE(runner->IsTilting);
  game.Advance(0.3);
  // Heading 90, hit travelling east: xRotation = 0 × 1, zRotation = 1 × −1; turned by the heading
  // that is a tilt about the part's x axis of −10 degrees.
  const Vector3 tilt = SignedEuler(hit->collidablePart->localEulerAngles());
  EXPECT_NEAR(tilt.x, -10.0f, 0.01f);
  EXPECT_NEAR(tilt.z, 0.0f, 0.01f);
  game.RunUntil([&] { return !hit->IsTilting; }, 5);
  EXPECT_EQ(hit->collidablePart->localRotation(), Quaternion::identity());
  EXPECT_EQ(game.MissionValue(MissionType::BumbCar), 1);
  EXPECT_EQ(game.feedback().Count(FieldSound::Horn), 1);
  EXPECT_EQ(game.CarCell({1, 2}), std::optional<Vector2Int>({3, 2}));
}

TEST(Bump, CarsThatAreBothDrivingDoNotTilt) {
  GameHarness game;
  const GameConfigurations tuning = HoldingTilt(game);
  // Head to head on row 2: both drive, both bump back, neither tilts.
  game.Play(game.Keep(LevelBuilder({9, 5}).Car("Car1x2", {1, 2}, 90).Car("Car1x2", {6, 2}, 270).Build()), &tuning);
  MovableController* west = game.Car({1, 2});
  MovableController* east = game.Car({6, 2});
  ASSERT_TRUE(game.Swipe({1, 2}, Direction::right));
  ASSERT_TRUE(game.Swipe({6, 2}, Direction::left));
  bool any_tilt = false;
  game.RunUntil(
      [&] {
        any_tilt = any_tilt || west->IsTilting || east->IsTilting;
        return !west->IsInMotion() && !east->IsInMotion();
      },
      10);
  EXPECT_FALSE(any_tilt);
  EXPECT_EQ(game.MissionValue(MissionType::BumbCar), 2);
}

TEST(Bump, IntoSomethingThatIsNeitherACarNorAnObstacle) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({8, 5}).Car("Car1x2", {1, 2}, 90).Build()));
  // A world-space button standing on the lane, two cells east of the car's front.
  GameObject* button = GameObject::Create("Button");
  button->layer = kWorldSpaceButtonLayer;
  button->tag = "WorldSpaceButton";
  button->AddComponent<BoxCollider>()->SetSize({0.8f, 1, 0.8f});
  button->transform().SetPosition({4.5f, 0.5f, 5 - 2.5f});
  ASSERT_TRUE(game.Swipe({1, 2}, Direction::right));
  game.RunUntilQuiet();
  EXPECT_EQ(game.CarCell({1, 2}), std::optional<Vector2Int>({3, 2}));
  EXPECT_EQ(game.feedback().Count(FieldSound::Horn), 1);
  EXPECT_EQ(game.MissionValue(MissionType::BumbCar), 1);
  EXPECT_EQ(game.MissionValue(MissionType::BumbObstacle), 0);
  EXPECT_FALSE(game.Car({1, 2})->IsTilting);
}

TEST(Bump, AnObstacleTiltsAndSetsTheTriggerOfTheSideItWasHitFrom) {
  struct Case {
    int coneAngle;
    const char* trigger;
  } cases[] = {
      {0, "Collided 180 Degrees Trigger"},
      {90, "Collided 270 Degrees Trigger"},
      {180, "Collided Trigger"},
      {270, "Collided 90 Degrees Trigger"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.coneAngle);
    GameHarness game;
    const Vector2Int cone{2, 1};  // a 1 x 1 cone covers its anchor cell at every angle
    game.Play(game.Keep(LevelBuilder({5, 6}).Car("Car1x2", {2, 4}, 0).Obstacle("Cone1x1", cone, test.coneAngle).Build()));
    ASSERT_TRUE(game.Swipe({2, 4}, Direction::up));
    ObstacleController* obstacle = game.ObstacleAt(cone);
    ASSERT_NE(obstacle, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return obstacle->IsTilting; }, 5));
    ASSERT_NE(obstacle->collisionAnimation, nullptr);
    EXPECT_EQ(obstacle->collisionAnimation->animator->lastTrigger(), test.trigger);
    game.RunUntilQuiet();
    EXPECT_EQ(game.CarCell({2, 4}), std::optional<Vector2Int>({2, 2}));
  }
}

}  // namespace
}  // namespace gridlot
