// The level lifecycle: the yielding rule for leaving cars, finish requests (dropped while one
// runs, the 0.1 / 0.5 s waits), replay, and input gated while objects animate.
#include <gtest/gtest.h>

#include <cmath>

#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "platform/engine/game_object.h"
#include "session/game_controller.h"
#include "session/level_controller.h"
#include "session/level_environment.h"
#include "session/ui_touch_handler.h"
#include "support/game_harness.h"

namespace gridlot {
namespace {

// Each test plays a small level inside its own GameHarness, calls LevelController or
// GameController directly, and steps game time until a shared static flag such as
// isFinishingLevel, isReplaying or UITouchHandler::Enabled changes. Results are then read from the
// spawner's car list, the cells the cars stand on, and the hide and grow sounds in the recorded
// feedback. The sounds matter because they show how often and when a transition ran, which the
// final state of the field can't tell. The yielding test differs: it places two cars by hand and
// asks the rule once, with no time passing.
constexpr double kFrame = 1.0 / 60;

// Puts the car on its way out on `road` at `position`, without starting its route.
void Leaving(MovableController* car, GameObject* road, Vector3 position) {
  // These fields are what the yielding test needs to present a car as leaving. The waiting flag is
  // cleared here, so a caller that wants a waiting car must set it after this call.
  car->IsFinishing = true;
  car->IsWaitingForOtherCarToPass = false;
  car->Road = road;
  car->SetPosition(position);
}

// The limit is (length + length) / 2 + 10 in whole numbers, compared with a strict less-than. Two
// 2-cell cars give 12, so 11 waits and 12 does not. Lengths 3 and 2 give 5 / 2 = 2 and again 12,
// so 12.2 passes freely where a limit of 12.5 would have made it wait.
TEST(LevelController, AnotherLeavingCarCloseAheadOnTheSameRoadMakesACarWait) {
  struct Case {
    const char* name;
    const char* currentKind;
    const char* otherKind;
    float apart;        // straight distance between the cars
    bool sameRoad;
    bool otherWaiting;
    float otherAhead;   // how much closer to the end point the other car is along the road
    bool expected;
  } cases[] = {
      {"2 and 2 cells, 11 apart: 11 < (2 + 2) / 2 + 10", "Car1x2", "Car1x2", 11.0f, true, false, 0, true},
      {"2 and 2 cells, 12 apart", "Car1x2", "Car1x2", 12.0f, true, false, 0, false},
      {"2 and 2 cells, 12.5 apart", "Car1x2", "Car1x2", 12.5f, true, false, 0, false},
      {"3 and 2 cells: integer halving gives 12, not 12.5", "Car1x3", "Car1x2", 12.2f, true, false, 0, false},
      {"3 and 2 cells, 11.9 apart", "Car1x3", "Car1x2", 11.9f, true, false, 0, true},
      {"another road never counts", "Car1x2", "Car1x2", 1.0f, false, false, 0, false},
      {"a waiting car is skipped", "Car1x2", "Car1x2", 3.0f, true, true, 0, false},
      {"a car ahead by more than its length is skipped", "Car1x2", "Car1x2", 3.0f, true, false, 3.0f, false},
      {"a car ahead by less than its length counts", "Car1x2", "Car1x2", 3.0f, true, false, 1.5f, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    GameHarness game;
    game.Play(game.Keep(LevelBuilder({8, 8}).Car(test.currentKind, {1, 3}, 0).Car(test.otherKind, {5, 3}, 0).Build()));
    MovableController* current = game.Car({1, 3});
    MovableController* other = game.Car({5, 3});
    LevelEnvironment* environment = LevelController::Environment;
    // The road is followed towards greater x: the cars start 60 short of this point, and adding to
    // x brings a car closer to it.
    const Vector3 end = environment->topRoadEndPoint->position();
    // The other car is on the road; the current one lies off to the side (south of it), so
    // both are about as far from the end point, then the other is moved on along the road.
    const Vector3 on_road{end.x - 60, 0, end.z};
    const float along = test.otherAhead;
    // Pythagoras keeps the straight distance at `apart` whatever the lead: 3 apart with a lead of
    // 1.5 gives sqrt(9 - 2.25), about 2.6 sideways. The clamp at 0 keeps a rounding error from
    // reaching the root as a negative number. The sideways offset hardly changes the distance to
    // the end point: at 12.5 it is sqrt(3600 + 156.25), about 61.3 against 60, a gap still below a
    // car length of 2.
    const float across = std::sqrt(std::max(0.0f, test.apart * test.apart - along * along));
    // With sameRoad false the car still stands beside the top road's end line and just its Road
    // differs, so the case at 1.0 apart tests the road check alone.
    Leaving(other, test.sameRoad ? environment->topRoad.get() : environment->rightRoad.get(), on_road + Vector3(along, 0, 0));
    // This has to follow Leaving, which resets the flag to false.
    other->IsWaitingForOtherCarToPass = test.otherWaiting;
    Leaving(current, environment->topRoad.get(), on_road - Vector3(0, 0, across));
    // The geometry is checked before the rule, so a misplaced pair is not mistaken for a wrong
    // answer.
    ASSERT_NEAR(Vector3::Distance(current->Position(), other->Position()), test.apart, 1e-3f);
    EXPECT_EQ(LevelController::IsOtherFinishingMovableClose(current), test.expected);
  }
}

// When the level after the finish starts to come in: the first grow sound of its transition.
double SecondsUntilTheNextLevelComesIn(GameHarness& game, double since) {
  // Sounds recorded earlier are dropped first, so the front entry belongs to the transition being
  // timed. The result uses the time stored with the sound, not the time at which the polling loop
  // stops.
  game.feedback().sounds.clear();
  game.RunUntil([&] { return game.feedback().Count(FieldSound::BounceSpawn) > 0; }, 5);
  return game.feedback().Of(FieldSound::BounceSpawn).front().time - since;
}

TEST(LevelController, FinishWaitsLessForAQuickHide) {
  struct Case {
    bool quick;
    double wait;
  } cases[] = {{true, 0.1}, {false, 0.5}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.quick);
    GameHarness game;
    game.Play(game.Keep(LevelBuilder({5, 5}).Car("Car1x2", {2, 1}, 0).Build()));
    // The clock is read before the request, so the measured span includes the whole wait.
    const double asked = game.GameTime();
    LevelController::FinishLevel(true, test.quick);
    EXPECT_TRUE(LevelController::isFinishingLevel);
    EXPECT_FALSE(UITouchHandler::Enabled) << "input is off while the level goes";
    // Two frames are about 0.033 s, far less than the 0.4 s between the two waits, so neither case
    // can pass with the other's timing.
    EXPECT_NEAR(SecondsUntilTheNextLevelComesIn(game, asked), test.wait, 2 * kFrame);
    game.RunUntil([] { return UITouchHandler::Enabled; }, 5);
    EXPECT_FALSE(LevelController::isFinishingLevel);
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1) << "the level came back through the transition";
  }
}

TEST(LevelController, ASecondFinishRequestWhileOneRunsIsDropped) {
  GameHarness game;
  // Three cars make a repeated run visible: a second hide or spawn pass would bring the counts to
  // 6.
  game.Play(game.Keep(LevelBuilder({6, 6}).Car("Car1x2", {1, 1}, 0).Car("Car1x2", {3, 1}, 0).Car("Car1x2", {5, 1}, 0).Build()));
  LevelController::FinishLevel(true, false);
  // The slow finish waits 0.5 s, so after 0.1 s the first request is still running when the second
  // arrives.
  game.Advance(0.1);
  LevelController::FinishLevel(true, false);
  // Both conditions are needed, since the finishing flag can drop while the new cars are still
  // growing and input is off.
  game.RunUntil([] { return !LevelController::isFinishingLevel && UITouchHandler::Enabled; }, 6);
  EXPECT_EQ(game.feedback().Count(FieldSound::BounceHide), 3) << "the cars were hidden once";
  EXPECT_EQ(game.feedback().Count(FieldSound::BounceSpawn), 3) << "the next level came in once";
  EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 3);
}

TEST(LevelController, AFinishWithoutLoadingReleasesAtOnceSoAFinishWithLoadingRuns) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({5, 5}).Car("Car1x2", {2, 1}, 0).Build()));
  // The first argument asks for the next level to be loaded. Without it the flag is already down
  // when the call returns, but nothing turns input back on.
  LevelController::FinishLevel(false, false);
  EXPECT_FALSE(LevelController::isFinishingLevel);
  EXPECT_FALSE(UITouchHandler::Enabled) << "input stays off until a level is set up again";
  // Had the flag stayed up, this request would be dropped like the second one in the test above,
  // and input would never return.
  LevelController::FinishLevel(true, false);
  EXPECT_TRUE(LevelController::isFinishingLevel);
  game.RunUntil([] { return UITouchHandler::Enabled; }, 5);
  EXPECT_EQ(game.feedback().Count(FieldSound::BounceHide), 1);
  EXPECT_EQ(game.feedback().Count(FieldSound::BounceSpawn), 1);
}

TEST(LevelController, ReplayBringsEveryCarBackToItsPlace) {
  GameHarness game;
  // The level gives replay two kinds of change to undo: a car that has left the lot and a car that
  // has moved one cell, from (3, 4) to (4, 4).
  game.Play(game.Keep(LevelBuilder({6, 6}).Car("Car1x2", {1, 3}, 0).Car("Car1x2", {3, 4}, 90).Obstacle("Cone1x1", {5, 4}, 0).Build()));
  ASSERT_TRUE(game.Swipe({1, 3}, Direction::up));     // leaves
  ASSERT_TRUE(game.Swipe({3, 4}, Direction::right));  // bumps into the cone
  game.RunUntilQuiet();
  ASSERT_EQ(game.FreedCount(), 1);
  // The argument is the cell the car was placed on, and the result is the cell it stands on now.
  ASSERT_EQ(game.CarCell({3, 4}), std::optional<Vector2Int>({4, 4}));
  GameController::instance->ReplayLevel();
  EXPECT_TRUE(LevelController::isReplaying);
  // The turn count is back at 0 as soon as ReplayLevel returns, while the cars are still on their
  // way back.
  EXPECT_EQ(game.Turn(), 0);
  game.RunUntil([] { return !LevelController::isReplaying; }, 5);
  EXPECT_EQ(game.CarCell({1, 3}), std::optional<Vector2Int>({1, 3}));
  EXPECT_EQ(game.CarCell({3, 4}), std::optional<Vector2Int>({3, 4}));
  EXPECT_EQ(game.FreedCount(), 0);
  // A car whose grow animation was cut short would keep a scale other than one.
  for (MovableController* car : LevelObjectsSpawner::movables) EXPECT_EQ(car->transform()->localScale(), Vector3::one());
  EXPECT_EQ(game.feedback().Count(FieldSound::BounceHide), 1) << "the one car left hid; the obstacles stay";
  EXPECT_EQ(game.feedback().Count(FieldSound::BounceSpawn), 2);
}

TEST(LevelController, InputIsOffWhileTheFirstLevelDropsIn) {
  GameHarness game;
  // Boot stops at the home screen, so the test can look at the level before StartGame is called.
  game.Boot(game.Keep(LevelBuilder({5, 5}).Car("Car1x2", {2, 1}, 0).Build()));
  ASSERT_TRUE(GameController::StartStage);
  ASSERT_TRUE(UITouchHandler::Enabled) << "the home screen takes the first touch";
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 1) << "the level's car stands behind the home screen";
  MovableController* shown = LevelObjectsSpawner::GetCar(0);
  EXPECT_EQ(shown->transform()->localScale(), Vector3::one());
  const double started = game.GameTime();
  GameController::StartGame();
  EXPECT_FALSE(UITouchHandler::Enabled);
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
  EXPECT_EQ(LevelObjectsSpawner::GetCar(0), shown) << "the car shown is the car played, not placed again";
  EXPECT_EQ(shown->transform()->localScale(), Vector3::one()) << "it does not drop in a second time";
  game.RunUntil([] { return UITouchHandler::Enabled; }, 3);
  // Input returns one second after StartGame, to within a frame.
  EXPECT_NEAR(game.GameTime() - started, 1.0, kFrame);
  EXPECT_EQ(game.CarCell({2, 1}), std::optional<Vector2Int>({2, 1}));
}

TEST(LevelController, DestroyLevelSwitchesEverythingOffAndResetEnvironmentRebuildsIt) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({6, 9}).Car("Car1x2", {1, 3}, 0).Obstacle("Cone1x1", {4, 4}, 0).Build()));
  LevelEnvironment* before = LevelController::Environment;
  // The position is copied before the reset. Afterwards `before` is compared as a pointer but no
  // longer read through.
  const Vector3 end_point = before->topRoadEndPoint->position();
  LevelController::ResetEnvironment();
  LevelEnvironment* after = LevelController::Environment;
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(after->topRoadEndPoint->position(), end_point) << "laid out for the level on the field";
  game.Frame();
  EXPECT_NE(game.Car({1, 3}), nullptr);
  ASSERT_TRUE(game.Swipe({1, 3}, Direction::up));
  game.RunUntilQuiet();
  EXPECT_EQ(game.FreedCount(), 1) << "the new environment's road takes the car";

  LevelController::DestroyLevel();
  // An obstacle that is gone and one that is merely inactive both pass.
  EXPECT_FALSE(game.ObstacleAt({4, 4}) && game.ObstacleAt({4, 4})->gameObject()->activeSelf());
  for (MovableController* car : LevelObjectsSpawner::movables) EXPECT_FALSE(car->gameObject()->activeSelf());
}

}  // namespace
}  // namespace gridlot
