// The spawner's bounce animations: the spacing and pitches of the grow and shrink sounds, when
// the routines end, and what the live lists and queries say while cars drive and leave.
#include <gtest/gtest.h>

#include <vector>

#include "content/content.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "platform/engine/engine.h"
#include "session/level_controller.h"
#include "support/game_harness.h"

namespace gridlot {
namespace {

// Each test builds a small level, plays it in a GameHarness and runs the spawner's grow and hide
// routines on the level controller, then judges them by the recorded sounds, the callbacks and the
// live lists. Those lists are static and the controller is a single instance, so game.Play has to
// come before a routine is started or a query is made. Waits end on whole frames, so a wait is
// seen rounded up to the next frame; kFrame therefore serves both as an expected spacing and as
// the tolerance for end times.
constexpr double kFrame = 1.0 / 60;

// The column is the index itself, so count may go up to the lot's 15 columns. For the counts used
// here, at most 12, index / 15 is 0 and the cars all stand in row 5.
Level CarsInARow(int count) {
  LevelBuilder level({15, 15});
  for (int index = 0; index < count; ++index) level.Car("Car1x2", {index, 5 + 3 * (index / 15)}, 0);
  return level.Build();
}

// Runs the routine on the level lifecycle's object until it ends; returns the end time.
double RunToEnd(GameHarness& game, Routine routine) {
  // The level controller runs the routine, so a level must already be playing.
  const RoutineHandle handle = LevelController::instance->StartRoutine(std::move(routine));
  // The wait gives up at 10. Its result is not asserted here, so callers judge the end by the
  // returned time or by their own flags.
  game.RunUntil([&] { return !game.play().engine().IsRoutineRunning(handle); }, 10);
  return game.GameTime();
}

// The pitch climbs from 0.75 by 0.5 / count per car: with 4 cars the step is 0.125, so the last
// sound is at 1.125 and 1.25 is not reached.
TEST(Spawner, GrowsTheCarsOneAfterAnotherWithRisingPitch) {
  struct Case {
    int cars;
    double spacing;  // as the frames of 1/60 s let it be seen
    std::vector<float> firstPitches;
  } cases[] = {
      {3, 0.05, {0.75f, 0.75f + 0.5f / 3, 0.75f + 1.0f / 3}},
      {4, 0.05, {0.75f, 0.875f, 1.0f, 1.125f}},
      {6, 2 * kFrame, {0.75f, 0.75f + 0.5f / 6}},  // 0.03 s waits end on the second frame
      {12, kFrame, {0.75f, 0.75f + 0.5f / 12}},    // 0.016 s waits end on the next frame
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.cars);
    GameHarness game;
    game.Play(game.Keep(CarsInARow(test.cars)));
    const double end = RunToEnd(game, LevelObjectsSpawner::SpawnBounceCars());
    const auto sounds = game.feedback().Of(FieldSound::BounceSpawn);
    ASSERT_EQ(int(sounds.size()), test.cars);
    // A case may list fewer pitches than it has cars; the 12-car case checks two.
    for (size_t index = 0; index < test.firstPitches.size(); ++index) {
      EXPECT_FLOAT_EQ(sounds[index].pitch, test.firstPitches[index]);
    }
    for (size_t index = 1; index < sounds.size(); ++index) {
      EXPECT_NEAR(sounds[index].time - sounds[index - 1].time, test.spacing, 1e-6);
    }
    // This is the nominal wait, not the spacing seen in frames. For 12 cars it is 0.016 s, so the
    // end is due 0.016 × 12 + 0.5 = 0.692 s after the last sound.
    const double w = LevelObjectsSpawner::BounceSpacing(test.cars);
    // The routine ends w × n + 0.5 s after the last car started (to the next frame).
    EXPECT_NEAR(end - sounds.back().time, w * test.cars + 0.5, kFrame);
    for (MovableController* car : LevelObjectsSpawner::movables) EXPECT_EQ(car->transform()->localScale(), Vector3::one());
  }
}

// A positive delay is used as it stands, while 0 and -1 both fall back to the spacing by count.
// With 12 cars the count alone would give a single frame, which cannot be mistaken for 0.3 s.
TEST(Spawner, HideSpacingFollowsTheDelayOrTheCount) {
  struct Case {
    const char* name;
    int cars;
    float delay;
    double spacing;
  } cases[] = {
      {"delay 0.3 whatever the count", 12, 0.3f, 0.3},
      {"delay -1: count based", 3, -1.0f, 0.05},
      {"delay 0: count based", 3, 0.0f, 0.05},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    GameHarness game;
    game.Play(game.Keep(CarsInARow(test.cars)));
    int hidden = 0;
    bool finished = false;
    // The false asks for the animated hide instead of the quick one, and the later true turns the
    // car sounds on.
    RunToEnd(game, LevelObjectsSpawner::HideBounceCars([&] { finished = true; }, false,
                                                       [&](MovableController*) { ++hidden; }, true, test.delay));
    const auto sounds = game.feedback().Of(FieldSound::BounceHide);
    ASSERT_EQ(int(sounds.size()), test.cars);
    EXPECT_FLOAT_EQ(sounds[1].pitch, 0.75f + 0.5f / test.cars);
    EXPECT_NEAR(sounds[1].time - sounds[0].time, test.spacing, 1e-6);
    EXPECT_TRUE(finished);
    EXPECT_EQ(hidden, test.cars);
    EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());
  }
}

TEST(Spawner, QuickHidesAreSilentForCarsAndOneSoundForObstacles) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({6, 6}).Car("Car1x2", {1, 1}, 0).Car("Car1x2", {3, 1}, 0)
                          .Obstacle("Cone1x1", {5, 5}, 0).Obstacle("Cone1x1", {0, 5}, 0).Build()));
  bool cars_done = false;
  bool obstacles_done = false;
  int hidden_callbacks = 0;
  // No frame is run between starting the two routines and the checks, so a quick hide has to do
  // its work inside StartRoutine.
  LevelController::instance->StartRoutine(LevelObjectsSpawner::HideBounceCars(
      [&] { cars_done = true; }, true, [&](MovableController*) { ++hidden_callbacks; }, true, -1));
  LevelController::instance->StartRoutine(LevelObjectsSpawner::HideBounceObstacles([&] { obstacles_done = true; }, true));
  EXPECT_TRUE(cars_done) << "a quick hide finishes at once";
  EXPECT_TRUE(obstacles_done);
  // A quick hide calls the finish callback but skips the per-car one, so work needed for each car
  // cannot rely on the latter.
  EXPECT_EQ(hidden_callbacks, 0);
  const auto sounds = game.feedback().Of(FieldSound::BounceHide);
  ASSERT_EQ(sounds.size(), 1u) << "no car sound even with playAudio; one obstacle sound";
  EXPECT_FLOAT_EQ(sounds[0].pitch, 1.0f);
  EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());
  EXPECT_TRUE(LevelObjectsSpawner::Obstacles().empty());
}

TEST(Spawner, ALevelWithoutObstacles) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({4, 4}).Car("Car1x2", {1, 1}, 0).Build()));
  bool grown = false;
  LevelController::instance->StartRoutine(LevelObjectsSpawner::SpawnBounceObstacles([&] { grown = true; }));
  EXPECT_TRUE(grown) << "nothing to grow: finished at once";
  const double start = game.GameTime();
  // -1 means the callback has not come. If it stays away, the wait below ends at its limit of 2
  // and the -1 fails the check.
  double hidden_at = -1;
  LevelController::instance->StartRoutine(
      LevelObjectsSpawner::HideBounceObstacles([&] { hidden_at = game.GameTime(); }, false));
  game.RunUntil([&] { return hidden_at >= 0; }, 2);
  // Unlike growing, the animated hide keeps its closing 0.5 s even when there is nothing to
  // shrink.
  EXPECT_NEAR(hidden_at - start, 0.5, kFrame);
}

TEST(Spawner, HidingStopsDrivingAndLeavingCarsWhereTheyAre) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({5, 12}).Car("Car1x2", {1, 10}, 0).Car("Car1x2", {3, 2}, 0).Build()));
  MovableController* driving = game.Car({1, 10});
  MovableController* leaving = game.Car({3, 2});
  ASSERT_TRUE(game.Swipe({3, 2}, Direction::up));
  // The first car must be on its way out before the second is swiped, so that the hide meets one
  // car in each state.
  ASSERT_TRUE(game.RunUntil([&] { return leaving->IsFinishing; }, 3));
  ASSERT_TRUE(game.Swipe({1, 10}, Direction::up));
  const float stopped_at = driving->Position().z;
  bool finished = false;
  LevelController::instance->StartRoutine(LevelObjectsSpawner::HideBounceCars([&] { finished = true; }, false, nullptr, true, -1));
  // Checked before another frame is run: the cars stop when the hide starts, not when their turn
  // to shrink comes.
  EXPECT_FALSE(driving->isMoving);
  EXPECT_NEAR(driving->Position().z, stopped_at, 1e-4f);
  game.RunUntil([&] { return finished; }, 3);
  EXPECT_EQ(game.FreedCount(), 0) << "a car whose route was stopped is not reported as finished";
  EXPECT_FALSE(driving->gameObject()->activeSelf());
  EXPECT_FALSE(leaving->gameObject()->activeSelf());
}

TEST(Spawner, QueriesStopCountingACarOnceItDrives) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({5, 6}).Car("VIP1x2", {1, 2}, 0).Car("Car1x2", {3, 2}, 0).Car("Car1x2", {3, 4}, 0).Build()));
  // The VIP is a kind of its own, so this index matches two of the three cars.
  const int car_kind = game.content().levelDatabase.FindMovableObject("Car1x2")->index;
  EXPECT_TRUE(LevelObjectsSpawner::VIPStillOnTheGrid());
  EXPECT_EQ(LevelObjectsSpawner::GetCarsWithIndexThatAreStillOnTheGrid(car_kind).size(), 2u);
  EXPECT_EQ(LevelObjectsSpawner::GetTheVIPCar(), game.Car({1, 2}));
  ASSERT_TRUE(game.Swipe({1, 2}, Direction::up));
  ASSERT_TRUE(game.Swipe({3, 2}, Direction::up));
  EXPECT_FALSE(LevelObjectsSpawner::VIPStillOnTheGrid()) << "false as soon as the VIP drives";
  EXPECT_EQ(LevelObjectsSpawner::GetCarsWithIndexThatAreStillOnTheGrid(car_kind).size(), 1u);
  EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 3) << "still listed until it has left";
  game.RunUntilQuiet();
  EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
  EXPECT_EQ(LevelObjectsSpawner::GetCar(0), game.Car({3, 4}));
}

TEST(Spawner, ASnapshotTakenOnTheWayOutResumesTheRoute) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({5, 8}).Car("Car1x2", {1, 6}, 0).Car("Car1x2", {3, 2}, 0).Build()));
  MovableController* leaving = game.Car({3, 2});
  ASSERT_TRUE(game.Swipe({3, 2}, Direction::up));
  // Waiting for ROTATING places the snapshot inside a turn, so the restore has to bring back the
  // stage of the route and not just a position.
  ASSERT_TRUE(game.RunUntil([&] { return leaving->IsFinishing && leaving->finishSnap.stage == FinishStage::ROTATING; }, 3));
  const Vector3 parked = game.Car({1, 6})->Position();
  // Saving empties the live list, so cars are looked up again after the restore and the earlier
  // pointer is not used past this point.
  LevelObjectsSpawner::SaveCars();
  EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());
  ASSERT_EQ(LevelObjectsSpawner::savedMovables.size(), 2u);
  game.Advance(0.5);
  LevelObjectsSpawner::RestoreCarsFromSave();
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
  EXPECT_EQ(game.Car({1, 6})->Position(), parked);
  // The lookup still goes by the cell the car started in, although it is already on its way out.
  MovableController* resumed = game.Car({3, 2});
  ASSERT_NE(resumed, nullptr);
  EXPECT_TRUE(resumed->IsFinishing);
  game.RunUntilQuiet();
  EXPECT_EQ(game.FreedCount(), 1) << "the restored car finished its route";
  EXPECT_EQ(game.Car({3, 2}), nullptr);
  EXPECT_EQ(LevelObjectsSpawner::savedMovables.size(), 2u) << "the snapshot is kept";
}

}  // namespace
}  // namespace gridlot
