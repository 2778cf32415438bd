// A redirecting arrow turns a car that crosses it sideways to its own direction, and sends a car
// running along or against it on in the arrow's direction; a second arrow within a second of
// the first does nothing.
#include <gtest/gtest.h>

#include "field/movable_controller.h"
#include "session/level_controller.h"
#include "session/level_environment.h"
#include "support/game_harness.h"

namespace gridlot {
namespace {

// How long the car stood still while being redirected, and where it was heading after.
struct RedirectWatch {
  double stoppedSeconds = 0;
  float headingAfter = 0;
  bool redirected = false;
};

RedirectWatch Watch(GameHarness& game, MovableController* car) {
  RedirectWatch watch;
  const Vector2Int placement = car->Data.position;
  double stopped_since = -1;
  game.RunUntil(
      [&] {
        if (!game.Car(placement)) return true;
        const bool standing = car->IsInMotion() && !car->isMoving && !car->IsFinishing && !car->isCollisionMovement;
        if (standing && stopped_since < 0) stopped_since = game.GameTime();
        if (!standing && stopped_since >= 0) {
          watch.stoppedSeconds += game.GameTime() - stopped_since;
          stopped_since = -1;
          watch.redirected = true;
          watch.headingAfter = car->Euler().y;
        }
        return false;
      },
      10);
  return watch;
}

const Vector3& EndPointOf(Transform* LevelEnvironment::*road) {
  static Vector3 position;
  position = (LevelController::Environment->*road)->position();
  return position;
}

TEST(Arrow, ACarCrossingSidewaysTurnsAndDrivesOnTheArrowsWay) {
  GameHarness game;
  // Arrow on (3, 3) pointing north; the car lies east-west on row 3 and drives east into it.
  game.Play(game.Keep(LevelBuilder({7, 7}).Car("Car1x2", {1, 3}, 90).Obstacle("Arrow1x1", {3, 3}, 0).Build()));
  MovableController* car = game.Car({1, 3});
  ASSERT_TRUE(game.Swipe({1, 3}, Direction::right));
  const RedirectWatch watch = Watch(game, car);
  EXPECT_TRUE(watch.redirected);
  EXPECT_NEAR(watch.stoppedSeconds, 0.3, 2.0 / 60);
  EXPECT_NEAR(Mathf::DeltaAngle(watch.headingAfter, 0), 0.0f, 0.01f) << "it faces the arrow's way";
  EXPECT_EQ(game.Turn(), 1) << "it drove on without another swipe";
  EXPECT_EQ(game.FreedCount(), 1);
  EXPECT_EQ(car->finishSnap.finishPosition, EndPointOf(&LevelEnvironment::topRoadEndPoint)) << "it left north";
}

TEST(Arrow, ACarRunningAlongOrAgainstTheArrowEndsUpGoingItsWay) {
  struct Case {
    const char* name;
    Vector2Int car;
    Direction direction;
  } cases[] = {
      {"along: north over an arrow pointing north", {3, 5}, Direction::up},
      {"against: south (reversing) into an arrow pointing north", {3, 1}, Direction::down},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    GameHarness game;
    game.Play(game.Keep(LevelBuilder({7, 7}).Car("Car1x2", test.car, 0).Obstacle("Arrow1x1", {3, 3}, 0).Build()));
    MovableController* car = game.Car(test.car);
    ASSERT_TRUE(game.Swipe(test.car, test.direction));
    const RedirectWatch watch = Watch(game, car);
    EXPECT_TRUE(watch.redirected);
    EXPECT_NEAR(watch.stoppedSeconds, 0.1, 2.0 / 60);
    EXPECT_NEAR(Mathf::DeltaAngle(watch.headingAfter, 0), 0.0f, 0.01f) << "the heading is kept";
    EXPECT_EQ(game.Turn(), 1);
    EXPECT_EQ(game.FreedCount(), 1);
    EXPECT_EQ(car->finishSnap.finishPosition, EndPointOf(&LevelEnvironment::topRoadEndPoint));
  }
}

TEST(Arrow, ASecondArrowWithinASecondIsPassedUnchanged) {
  GameHarness game;
  // After the first arrow turns the car north it meets one pointing west two cells on.
  game.Play(game.Keep(LevelBuilder({7, 7})
                          .Car("Car1x2", {1, 3}, 90)
                          .Obstacle("Arrow1x1", {3, 3}, 0)
                          .Obstacle("Arrow1x1", {3, 1}, 270)
                          .Build()));
  MovableController* car = game.Car({1, 3});
  ASSERT_TRUE(game.Swipe({1, 3}, Direction::right));
  const RedirectWatch watch = Watch(game, car);
  EXPECT_NEAR(watch.stoppedSeconds, 0.3, 2.0 / 60) << "only the first arrow stopped it";
  EXPECT_EQ(game.FreedCount(), 1);
  EXPECT_EQ(car->finishSnap.finishPosition, EndPointOf(&LevelEnvironment::topRoadEndPoint))
      << "it kept north instead of turning west";
}

}  // namespace
}  // namespace gridlot
