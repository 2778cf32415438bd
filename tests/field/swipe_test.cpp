// A swipe becomes a driving direction along the car's own axis; the other component of the
// swipe is ignored. Swipes go through the real touch path (press, drag, release).
#include <gtest/gtest.h>

#include "field/movable_controller.h"
#include "support/game_harness.h"

namespace gridlot {
namespace {

TEST(Swipe, ChoosesTheDirectionAlongTheCarsAxis) {
  struct Case {
    const char* name;
    int angle;
    Vector2 drag;  // screen pixels, y up; the swipe handed to the car is the opposite
    Vector3 direction;
    bool backwards;
  } cases[] = {
      {"heading 90, swipe (-80, 10): east", 90, {80, -10}, {1, 0, 0}, false},
      {"heading 90, swipe (80, -200): west", 90, {-80, 200}, {-1, 0, 0}, true},
      {"heading 90, swipe x exactly 0 keeps east", 90, {0, 80}, {1, 0, 0}, false},
      {"heading 0 driven north", 0, {0, 80}, {0, 0, 1}, false},
      {"heading 0 driven south is reversing", 0, {0, -80}, {0, 0, -1}, true},
      {"heading 180 driven north is reversing", 180, {10, 80}, {0, 0, 1}, true},
      {"heading 270 driven west", 270, {-80, 0}, {-1, 0, 0}, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    GameHarness game;
    // In the middle of a big lot, so the car is still driving when it is looked at.
    const Vector2Int cell = test.angle == 90 ? Vector2Int{7, 7} : test.angle == 180 ? Vector2Int{7, 8} : Vector2Int{7, 7};
    game.Play(game.Keep(LevelBuilder({15, 15}).Car("Car1x2", cell, test.angle).Build()));
    ASSERT_TRUE(game.Drag(cell, test.drag));
    const MovableController* car = game.Car(cell);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->isMoving);
    EXPECT_TRUE(ApproximatelyEqual(car->movementDirection, test.direction))
        << car->movementDirection.x << ", " << car->movementDirection.z;
    EXPECT_EQ(car->isMovingBackwards, test.backwards);
    EXPECT_EQ(game.Turn(), 1);
  }
}

TEST(Swipe, ACarSwipedWhileDrivingRestartsFromRestTheNewWay) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({5, 14}).Car("Car1x2", {2, 10}, 0).Build()));
  MovableController* car = game.Car({2, 10});
  ASSERT_TRUE(game.Swipe({2, 10}, Direction::up));
  game.Advance(0.25);
  ASSERT_TRUE(car->isMoving);
  const float cruising = car->speed;
  EXPECT_GT(cruising, 5.0f);
  const float north_reached = car->Position().z;
  ASSERT_TRUE(game.Swipe({2, 10}, Direction::down));
  EXPECT_TRUE(ApproximatelyEqual(car->movementDirection, Vector3::back()));
  EXPECT_TRUE(car->isMovingBackwards);
  EXPECT_LT(car->speed, 2.0f) << "the speed starts again from 0";
  EXPECT_EQ(game.Turn(), 2) << "the second swipe is another move";
  game.RunUntilQuiet();
  EXPECT_EQ(game.FreedCount(), 1);
  EXPECT_LT(north_reached, 14.0f) << "it turned back before reaching the north road";
  EXPECT_EQ(game.Car({2, 10}), nullptr);
}

}  // namespace
}  // namespace gridlot
