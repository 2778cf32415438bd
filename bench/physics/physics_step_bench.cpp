// Cost of one physics step on a full lot: 60 parked cars (dynamic, every axis locked, as the
// car templates are), 40 bollards round the lot, a floor, four road triggers, and 5 cars
// driven by setting their positions each step along the free lanes, bumping into bollards,
// parked cars and each other. Also the tap ray and the bollard's overlap test on that lot.
//
//   Settled: parked cars have fallen asleep (the usual state during play).
//   Fresh:   parked cars kept awake (the first two seconds after a level is spawned).
//   OnFloor: car boxes rest on the floor box (touching: a contact per awake car per step);
//   AboveFloor: they stand 0.01 above it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/headless_driver.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gridlot {
namespace {

constexpr int kCarLayer = 8;
constexpr int kObstacleLayer = 9;
constexpr float kStep = 0.02f;

struct Driver {
  GameObject* car;
  Vector3 start;
  Vector3 direction;
  float length;  // of its lane
};

class ParkedLot {
 public:
  explicit ParkedLot(float floor_gap = 0) {
    Box("Floor", {6, -0.5f - floor_gap, 7}, {14, 1, 16}, 0, nullptr)->tag = "Floor";
    Box("TopRoad", {6, 0.25f, 15.5f}, {14, 0.5f, 1}, 0, nullptr, true)->tag = "Road";
    Box("BottomRoad", {6, 0.25f, -1.5f}, {14, 0.5f, 1}, 0, nullptr, true)->tag = "Road";
    Box("LeftRoad", {-1.5f, 0.25f, 7}, {1, 0.5f, 14}, 0, nullptr, true)->tag = "Road";
    Box("RightRoad", {13.5f, 0.25f, 7}, {1, 0.5f, 14}, 0, nullptr, true)->tag = "Road";
    // 60 parked 1x2 cars in columns 0..9, rows 0..11 of a 12 x 14 lot.
    for (int column = 0; column < 10; ++column) {
      for (int pair = 0; pair < 6; ++pair) {
        parked.push_back(Car("Parked", {column + 0.5f, 0.25f, pair * 2 + 1.0f}));
      }
    }
    // 40 bollards just outside the lot: 12 on each long side, 8 on each short one.
    for (int x = 0; x < 12; ++x) {
      Box("Bollard", {x + 0.5f, 0.5f, -0.5f}, {0.8f, 1, 0.8f}, kObstacleLayer, nullptr);
      Box("Bollard", {x + 0.5f, 0.5f, 14.5f}, {0.8f, 1, 0.8f}, kObstacleLayer, nullptr);
    }
    for (int z = 0; z < 8; ++z) {
      Box("Bollard", {-0.5f, 0.5f, z * 1.75f + 0.5f}, {0.8f, 1, 0.8f}, kObstacleLayer, nullptr);
      Box("Bollard", {12.5f, 0.5f, z * 1.75f + 0.5f}, {0.8f, 1, 0.8f}, kObstacleLayer, nullptr);
    }
    // Five drivers on the free lanes: two rows east-west, two columns and one more north-south.
    drivers.push_back({Car("Driver", {0.5f, 0.25f, 12.5f}, 90), {0.5f, 0.25f, 12.5f}, {1, 0, 0}, 11});
    drivers.push_back({Car("Driver", {11.5f, 0.25f, 13.5f}, 90), {11.5f, 0.25f, 13.5f}, {-1, 0, 0}, 11});
    drivers.push_back({Car("Driver", {10.5f, 0.25f, 1}), {10.5f, 0.25f, 1}, {0, 0, 1}, 12});
    drivers.push_back({Car("Driver", {11.5f, 0.25f, 13}), {11.5f, 0.25f, 13}, {0, 0, -1}, 12});
    drivers.push_back({Car("Driver", {10.5f, 0.25f, 7}), {10.5f, 0.25f, 7}, {0, 0, -1}, 6});
    HeadlessDriver(engine, kStep).Frames(200);  // 4 s: parked cars fall asleep
  }

  // Puts every driver where it is at `step`: back and forth along its lane at 10 cells/s.
  void Drive(long step) {
    for (const Driver& driver : drivers) {
      float travelled = std::fmod(step * kStep * 10.0f, 2 * driver.length);
      float along = travelled < driver.length ? travelled : 2 * driver.length - travelled;
      driver.car->transform().SetPosition(driver.start + driver.direction * along);
    }
  }

  Engine engine;
  PhysicsWorld physics{engine};
  std::vector<GameObject*> parked;
  std::vector<Driver> drivers;

 private:
  GameObject* Box(const char* name, Vector3 position, Vector3 size, int layer, Rigidbody** body,
                  bool trigger = false) {
    GameObject* object = GameObject::Create(name);
    object->layer = layer;
    object->transform().SetPosition(position);
    auto* collider = object->AddComponent<BoxCollider>();
    collider->SetSize(size);
    collider->SetIsTrigger(trigger);
    if (body) {
      *body = object->AddComponent<Rigidbody>();
      (*body)->SetUseGravity(false);
      (*body)->SetConstraints(RigidbodyConstraints::FreezeAll);
    }
    return object;
  }
  GameObject* Car(const char* name, Vector3 position, float heading = 0) {
    Rigidbody* body = nullptr;
    GameObject* car = Box(name, position, {0.9f, 0.5f, 1.9f}, kCarLayer, &body);
    car->transform().SetEulerAngles({0, heading, 0});
    return car;
  }
};

void BM_PhysicsStep(benchmark::State& state, bool fresh, float floor_gap) {
  ParkedLot lot(floor_gap);
  long step = 0;
  for (auto _ : state) {
    if (fresh) {
      for (GameObject* car : lot.parked) car->GetComponent<Rigidbody>()->WakeUp();
    }
    lot.Drive(step++);
    lot.physics.PhysicsStep(kStep);
  }
  state.counters["touching_pairs"] = lot.physics.touchingPairCount();
  state.counters["bullet_objects"] = lot.physics.bulletObjectCount();
}
BENCHMARK_CAPTURE(BM_PhysicsStep, SettledOnFloor, false, 0.0f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsStep, FreshOnFloor, true, 0.0f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsStep, SettledAboveFloor, false, 0.01f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsStep, FreshAboveFloor, true, 0.01f)->Unit(benchmark::kMicrosecond);

// A whole engine frame of one fixed step (FixedUpdate walk, the step, Update, LateUpdate).
void BM_EngineFrameWithOneStep(benchmark::State& state) {
  ParkedLot lot;
  HeadlessDriver frames(lot.engine, kStep);
  long step = 0;
  for (auto _ : state) {
    lot.Drive(step++);
    frames.Frame();
  }
}
BENCHMARK(BM_EngineFrameWithOneStep)->Unit(benchmark::kMicrosecond);

void BM_TapRay(benchmark::State& state) {
  ParkedLot lot;
  const int mask = LayerMask::Of(kCarLayer);
  int column = 0;
  for (auto _ : state) {
    Ray ray({column % 10 + 0.5f, 30, -10}, Vector3{0, -30, 17}.normalized());
    benchmark::DoNotOptimize(Physics::Raycast(ray, 200, mask));
    ++column;
  }
}
BENCHMARK(BM_TapRay)->Unit(benchmark::kMicrosecond);

void BM_BollardCheckBox(benchmark::State& state) {
  ParkedLot lot;
  const int mask = LayerMask::Of(kCarLayer);
  int column = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        Physics::CheckBox({column % 12 + 0.5f, 0.5f, 5}, {0.4f, 0.5f, 0.4f}, Quaternion::identity(), mask));
    ++column;
  }
}
BENCHMARK(BM_BollardCheckBox)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gridlot

BENCHMARK_MAIN();
