// One frame of play on a 15 x 15 lot with 40 cars and 30 obstacles (cones, red and green
// bollards, arrows): fixed steps, components, routines, tweens, physics and the touch path.
//   BM_PlayThroughFrame  the lot played from full to empty again and again (replays untimed)
//   BM_SettledLotFrame   the full lot standing, input on, bollards waiting for their turn
// Counter allocations_per_frame: heap allocations per frame once the pools are warm.
// Target: under 0.5 ms per frame; no allocation in a frame in which nothing happens.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/content_loader.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "platform/services/log.h"
#include "platform/ui/input.h"
#include "scenes/headless_play.h"
#include "session/game_controller.h"
#include "session/level_controller.h"

#include "../support/allocation_counter.h"

namespace gridlot {
namespace {

struct ScheduledSwipe {
  Vector2Int car;
  Direction direction;
};

// The lot, and the order of swipes that empties it:
//   rows 1-2   15 cars facing north, they leave first;
//   rows 3-8   the obstacle block in columns 10-14: red and green bollard rows and cones;
//   rows 9, 10 five cars each lying east-west, leaving east from the east end;
//   row 11     eight arrows pointing north over columns 0-7 (the cars below run along them);
//   rows 13-14 ten cars facing north in columns 0-9, five facing south in columns 10-14.
struct CrowdedLot {
  Level level;
  std::vector<ScheduledSwipe> order;
};

CrowdedLot BuildCrowdedLot(const LevelDatabase& kinds) {
  CrowdedLot lot;
  Level& level = lot.level;
  level.name = "benchmark: 15 x 15, 40 cars, 30 obstacles";
  level.size = {15, 15};
  const MovableObject* car = kinds.FindMovableObject("Car1x2");
  auto add_car = [&](Vector2Int cell, int angle, Direction way) {
    level.movableObjects.push_back({car, cell, angle});
    lot.order.push_back({cell, way});
  };
  auto add_obstacle = [&](const char* kind, Vector2Int cell, int angle) {
    level.obstacles.push_back({kinds.FindObstacle(kind), cell, angle});
  };
  for (int column = 0; column < 15; ++column) add_car({column, 1}, 0, Direction::up);
  for (int row : {9, 10}) {
    for (int anchor = 13; anchor >= 1; anchor -= 3) add_car({anchor, row}, 90, Direction::right);
  }
  for (int column = 0; column < 10; ++column) add_car({column, 13}, 0, Direction::up);
  for (int column = 10; column < 15; ++column) add_car({column, 14}, 180, Direction::down);
  for (int row = 3; row <= 6; ++row) {
    add_obstacle(row % 2 ? "BollardGreen_3x1" : "BollardRed_3x1", {10, row}, 0);
    add_obstacle("Cone1x1", {13, row}, 0);
    add_obstacle("Cone1x1", {14, row}, 0);
  }
  for (int row = 7; row <= 8; ++row) {
    for (int column = 10; column < 15; ++column) add_obstacle("Cone1x1", {column, row}, 0);
  }
  for (int column = 0; column < 8; ++column) add_obstacle("Arrow1x1", {column, 11}, 0);
  return lot;
}

// Feeds the swipes of a play-through one gesture at a time: a press, the drag, the release on
// three consecutive frames. The next swipe comes at least a quarter of a second later, once no
// car drives in the lot and every leaving car is out on the road, as a player would time it;
// several cars are then on their way out at once.
class PlayThrough {
 public:
  static constexpr int kFramesBetweenSwipes = 15;

  PlayThrough(HeadlessPlay& play, const std::vector<ScheduledSwipe>& order) : play_(play), order_(order) {}

  // Injects this frame's input; true when something was injected.
  bool InjectForFrame() {
    if (phase_ == 0) {
      if (--wait_ > 0 || next_ >= order_.size() || !LaneClear()) return false;
      const MovableController* car = play_.Car(order_[next_].car);
      if (!car) {
        ++next_;
        return false;
      }
      press_ = play_.ScreenPoint(car->Position() + Vector3::up() * 0.25f);
      const Vector2Int step = GridStep(order_[next_].direction);
      drag_ = {float(step.x) * HeadlessPlay::kSwipePixels, -float(step.y) * HeadlessPlay::kSwipePixels};
      Input::InjectPointerDown(press_.x, press_.y);
      phase_ = 1;
      return true;
    }
    if (phase_ == 1) {
      Input::InjectPointerMove(press_.x + drag_.x, press_.y + drag_.y);
      phase_ = 2;
      return true;
    }
    Input::InjectPointerUp(press_.x + drag_.x, press_.y + drag_.y);
    phase_ = 0;
    wait_ = kFramesBetweenSwipes;
    ++next_;
    return true;
  }

  static bool LaneClear() {
    for (MovableController* car : LevelObjectsSpawner::movables) {
      if (car->isCollisionMovement || (car->isMoving && !car->IsFinishing)) return false;
      if (car->IsFinishing && car->finishSnap.stage != FinishStage::FINISHING) return false;
    }
    return true;
  }

  bool Done() const { return next_ >= order_.size() && phase_ == 0 && play_.IsQuiet(); }

  void Restart() {
    next_ = 0;
    phase_ = 0;
    wait_ = 1;
  }

 private:
  HeadlessPlay& play_;
  const std::vector<ScheduledSwipe>& order_;
  size_t next_ = 0;
  int phase_ = 0;
  int wait_ = 1;
  Vector2 press_, drag_;
};

void ReplayAndSettle(HeadlessPlay& play) {
  GameController::instance->ReplayLevel();
  play.RunUntil([] { return !LevelController::isReplaying; }, 10);
  play.RunUntilQuiet(5);
}

// The crowded lot booted and standing, or an error for the benchmark to skip with.
struct BootedLot {
  std::shared_ptr<const Content> content;
  CrowdedLot lot;
  std::unique_ptr<HeadlessPlay> play;
  std::string error;
};

BootedLot Boot() {
  Log::SetMinimumLevel(LogLevel::Error);
  BootedLot booted;
  ContentLoadResult content = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
  if (!content) {
    booted.error = content.ErrorMessage();
    return booted;
  }
  booted.content = content.Value();
  booted.lot = BuildCrowdedLot(booted.content->levelDatabase);
  booted.play = std::make_unique<HeadlessPlay>(booted.content);
  booted.play->Boot(booted.lot.level);
  if (!booted.play->StartPlay()) booted.error = "the crowded lot did not settle";
  return booted;
}

void BM_PlayThroughFrame(benchmark::State& state) {
  BootedLot booted = Boot();
  if (!booted.error.empty()) {
    state.SkipWithError(booted.error.c_str());
    return;
  }
  HeadlessPlay& play = *booted.play;
  PlayThrough driver(play, booted.lot.order);
  // One whole play-through to warm the pools, the physics shapes, the tween and routine records.
  while (!driver.Done()) {
    driver.InjectForFrame();
    play.Frame();
  }
  const int freed_in_warm_up = play.FreedCount();
  ReplayAndSettle(play);
  driver.Restart();

  long frames = 0, allocations = 0, allocating_frames = 0, play_throughs = 0;
  for (auto _ : state) {
    driver.InjectForFrame();
    const long allocated_before = g_allocations.load(std::memory_order_relaxed);
    play.Frame();
    const long allocated = g_allocations.load(std::memory_order_relaxed) - allocated_before;
    ++frames;
    allocations += allocated;
    allocating_frames += allocated > 0;
    if (driver.Done()) {
      state.PauseTiming();
      ++play_throughs;
      ReplayAndSettle(play);
      driver.Restart();
      state.ResumeTiming();
    }
  }
  state.counters["allocations_per_frame"] = benchmark::Counter(double(allocations) / double(frames));
  state.counters["frames_that_allocate"] = benchmark::Counter(double(allocating_frames) / double(frames));
  state.counters["play_throughs"] = benchmark::Counter(double(play_throughs));
  state.counters["cars_freed_per_play_through"] = benchmark::Counter(double(freed_in_warm_up));
}
BENCHMARK(BM_PlayThroughFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_SettledLotFrame(benchmark::State& state) {
  BootedLot booted = Boot();
  if (!booted.error.empty()) {
    state.SkipWithError(booted.error.c_str());
    return;
  }
  HeadlessPlay& play = *booted.play;
  play.Advance(2);
  const long before = g_allocations.load(std::memory_order_relaxed);
  long frames = 0;
  for (auto _ : state) {
    play.Frame();
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      benchmark::Counter(double(g_allocations.load(std::memory_order_relaxed) - before) / double(frames));
}
BENCHMARK(BM_SettledLotFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gridlot

BENCHMARK_MAIN();
