// Contact and trigger events, derived from Bullet's contacts and delivered after each step.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/game_object.h"
#include "physics_fixture.h"

namespace gridlot {
namespace {

constexpr int kCarLayer = 8;
constexpr int kObstacleLayer = 9;
const Vector3 kCarSize{0.9f, 0.5f, 0.9f};  // a little smaller than a cell, as the templates are
constexpr float kStride = 0.125f;          // per step; a binary fraction, so positions are exact

std::string Line(long step, const std::string& event, const std::string& other) {
  return std::to_string(step) + " " + event + " " + other;
}

// A car driven by setting its position each step meets a parked one: one contact each, once
// per meeting, whatever kinds of bodies they are (a parked dynamic car has fallen asleep).
TEST_F(PhysicsTest, DrivenCarMeetingParkedOneReportsOneContactEachPerMeeting) {
  struct Case {
    BodyKind mover, parked;
  } cases[] = {
      {BodyKind::Kinematic, BodyKind::Kinematic},   {BodyKind::LockedDynamic, BodyKind::LockedDynamic},
      {BodyKind::Kinematic, BodyKind::Static},      {BodyKind::LockedDynamic, BodyKind::Static},
      {BodyKind::Kinematic, BodyKind::LockedDynamic}, {BodyKind::LockedDynamic, BodyKind::Kinematic},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(std::string(BodyKindName(test_case.mover)) + " into " + BodyKindName(test_case.parked));
    engine.LoadScene();
    GameObject* mover = Box("Mover", {0, 0.25f, 0}, kCarSize, test_case.mover, kCarLayer);
    GameObject* parked = Box("Parked", {3, 0.25f, 0}, kCarSize, test_case.parked, kCarLayer);
    ContactRecorder* mover_log = Record(mover);
    ContactRecorder* parked_log = Record(parked);
    driver.Frames(150);  // 3 s: a dynamic parked car goes to sleep
    if (test_case.parked == BodyKind::LockedDynamic) {
      EXPECT_TRUE(parked->GetComponent<Rigidbody>()->IsSleeping());
    }

    // Drives 19 strides east, jumps back to the start, drives again. The boxes first overlap
    // (by 0.025) at stride 17: 3 - 17 * 0.125 = 0.875 < 0.9.
    int stride = 0;
    EveryStep(mover, [&] { mover->transform().SetPosition({kStride * float(stride++ % 20), 0.25f, 0}); });
    const long first = step() + 1;
    driver.Frames(40);

    EXPECT_EQ(mover_log->lines, (std::vector<std::string>{Line(first + 17, "collision", "Parked"),
                                                           Line(first + 37, "collision", "Parked")}));
    EXPECT_EQ(parked_log->lines, (std::vector<std::string>{Line(first + 17, "collision", "Mover"),
                                                            Line(first + 37, "collision", "Mover")}));
    ASSERT_FALSE(mover_log->collisions.empty());
    const Collision& hit = mover_log->collisions.front();
    EXPECT_EQ(hit.gameObject, parked);
    EXPECT_EQ(hit.collider, parked->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, parked->GetComponent<Rigidbody>());
    ASSERT_GT(hit.contactCount(), 0);
    for (const ContactPoint& point : hit.contacts) {
      EXPECT_NEAR(point.normal.x, -1.0f, 1e-4f);  // from the parked car towards the mover
      EXPECT_NEAR(point.separation, -0.025f, 2e-3f);
      EXPECT_NEAR(point.point.x, 2.5625f, 0.02f);  // between the faces at 2.55 and 2.575
      EXPECT_EQ(point.thisCollider, mover->GetComponent<BoxCollider>());
    }
    const Collision& seen_by_parked = parked_log->collisions.front();
    EXPECT_EQ(seen_by_parked.gameObject, mover);
    EXPECT_NEAR(seen_by_parked.GetContact(0).normal.x, 1.0f, 1e-4f);
  }
}

TEST_F(PhysicsTest, TwoKinematicCarsDrivenIntoEachOtherReportOneContactEachOnce) {
  GameObject* west = Box("West", {0, 0.25f, 0}, kCarSize, BodyKind::Kinematic, kCarLayer);
  GameObject* east = Box("East", {4, 0.25f, 0}, kCarSize, BodyKind::Kinematic, kCarLayer);
  ContactRecorder* west_log = Record(west);
  ContactRecorder* east_log = Record(east);
  int stride = 0;
  EveryStep(west, [&] {
    // They close in by 0.25 a step and keep pushing into each other long after they meet:
    // apart by 4 - 0.25 n, they first overlap at n = 13 (0.75 < 0.9).
    const float travelled = kStride * float(std::min(stride++, 20));
    west->transform().SetPosition({travelled, 0.25f, 0});
    east->transform().SetPosition({4 - travelled, 0.25f, 0});
  });
  const long first = step() + 1;
  driver.Frames(30);
  EXPECT_EQ(west_log->lines, (std::vector<std::string>{Line(first + 13, "collision", "East")}));
  EXPECT_EQ(east_log->lines, (std::vector<std::string>{Line(first + 13, "collision", "West")}));
}

TEST_F(PhysicsTest, CarCrossingRoadTriggerGetsEnterStayOnEveryStepInsideThenExit) {
  GameObject* road = Box("Road", {5, 0.25f, 0}, {2, 0.5f, 2}, BodyKind::Static, 0, /*trigger=*/true);
  road->tag = "Road";
  GameObject* car = Box("Car", {0, 0.25f, 0}, kCarSize, BodyKind::LockedDynamic, kCarLayer);
  ContactRecorder* car_log = Record(car);
  ContactRecorder* road_log = Record(road);
  int stride = 0;
  EveryStep(car, [&] { car->transform().SetPosition({kStride * float(stride++), 0.25f, 0}); });
  const long first = step() + 1;
  driver.Frames(60);

  // The car's east face passes x = 4 at stride 29 (3.625 + 0.45); its west face leaves x = 6
  // at stride 52 (6.5 - 0.45 = 6.05).
  std::vector<std::string> expected_car{Line(first + 29, "enter", "Road")};
  std::vector<std::string> expected_road{Line(first + 29, "enter", "Car")};
  for (int inside = 29; inside <= 51; ++inside) {
    expected_car.push_back(Line(first + inside, "stay", "Road"));
    expected_road.push_back(Line(first + inside, "stay", "Car"));
  }
  expected_car.push_back(Line(first + 52, "exit", "Road"));
  expected_road.push_back(Line(first + 52, "exit", "Car"));
  EXPECT_EQ(car_log->lines, expected_car);
  EXPECT_EQ(road_log->lines, expected_road);
  EXPECT_TRUE(car_log->collisions.empty());  // a trigger never reports a collision
}

TEST_F(PhysicsTest, SwitchedOffShapeIsDrivenThroughWithoutEvents) {
  GameObject* bollard = Box("Bollard", {3, 0.25f, 0}, kCarSize, BodyKind::Static, kObstacleLayer);
  GameObject* car = Box("Car", {0, 0.25f, 0}, kCarSize, BodyKind::Kinematic, kCarLayer);
  ContactRecorder* car_log = Record(car);
  ContactRecorder* bollard_log = Record(bollard);
  bollard->GetComponent<BoxCollider>()->SetEnabled(false);
  int stride = 0;
  EveryStep(car, [&] { car->transform().SetPosition({kStride * float(stride++ % 40), 0.25f, 0}); });
  driver.Frames(40);  // right through the bollard and beyond
  EXPECT_TRUE(car_log->lines.empty());
  EXPECT_TRUE(bollard_log->lines.empty());

  bollard->GetComponent<BoxCollider>()->SetEnabled(true);  // the car is back at the start
  driver.Frames(40);
  EXPECT_EQ(car_log->Count("collision"), 1);
  EXPECT_EQ(bollard_log->Count("collision"), 1);
}

TEST_F(PhysicsTest, SwitchingOffEitherSideOfATriggerOverlapEndsItWithExitAtOnce) {
  GameObject* arrow = Box("Arrow", {0, 0.25f, 0}, {2, 0.5f, 2}, BodyKind::Static, 0, /*trigger=*/true);
  GameObject* car = Box("Car", {0, 0.25f, 0}, kCarSize, BodyKind::Kinematic, kCarLayer);
  ContactRecorder* car_log = Record(car);
  ContactRecorder* arrow_log = Record(arrow);
  auto* arrow_shape = arrow->GetComponent<BoxCollider>();
  auto* car_shape = car->GetComponent<BoxCollider>();
  struct Switch {
    const char* what;
    std::function<void(bool)> set;
  } switches[] = {
      {"trigger collider", [&](bool on) { arrow_shape->SetEnabled(on); }},
      {"car collider", [&](bool on) { car_shape->SetEnabled(on); }},
      {"trigger object", [&](bool on) { arrow->SetActive(on); }},
      {"car object", [&](bool on) { car->SetActive(on); }},
  };
  for (const Switch& toggle : switches) {
    SCOPED_TRACE(toggle.what);
    driver.Frame();
    car_log->lines.clear();
    arrow_log->lines.clear();
    driver.Frames(3);
    EXPECT_EQ(car_log->Count("stay"), 3);
    EXPECT_EQ(arrow_log->Count("stay"), 3);

    toggle.set(false);  // between steps: the exit comes at once, not with the next step
    // A switched-off object hears nothing; the other side still learns the overlap ended.
    EXPECT_EQ(car_log->Count("exit"), toggle.what == std::string("car object") ? 0 : 1);
    EXPECT_EQ(arrow_log->Count("exit"), toggle.what == std::string("trigger object") ? 0 : 1);
    driver.Frames(3);
    EXPECT_EQ(car_log->Count("stay"), 3) << "no stay while switched off";
    EXPECT_EQ(arrow_log->Count("stay"), 3);

    toggle.set(true);
    driver.Frame();
    EXPECT_EQ(car_log->Count("enter"), 1) << "switching on inside the trigger enters again";
    EXPECT_EQ(arrow_log->Count("enter"), 1);
    EXPECT_EQ(car_log->Count("stay"), 4);
  }
}

TEST_F(PhysicsTest, DestroyingATriggerWhileACarIsInsideGivesTheCarAnExitAfterTheFrame) {
  GameObject* road = Box("Road", {0, 0.25f, 0}, {2, 0.5f, 2}, BodyKind::Static, 0, /*trigger=*/true);
  GameObject* car = Box("Car", {0, 0.25f, 0}, kCarSize, BodyKind::LockedDynamic, kCarLayer);
  ContactRecorder* car_log = Record(car);
  Record(road);
  driver.Frames(2);
  GameObject::Destroy(road);
  EXPECT_EQ(car_log->Count("exit"), 0) << "the road is there until the end of the frame";
  driver.Frame();
  EXPECT_EQ(car_log->Count("exit"), 1);
  const size_t lines = car_log->lines.size();
  driver.Frames(3);
  EXPECT_EQ(car_log->lines.size(), lines);
  EXPECT_EQ(physics.touchingPairCount(), 0);
}

// Static shapes never wake anything by themselves, so one that appears around (or is moved onto)
// a sleeping car must wake it, or the two would never be tested against each other.
TEST_F(PhysicsTest, StaticShapesAppearingOrArrivingAtASleepingCarAreNoticed) {
  GameObject* car = Box("Car", {0, 0.25f, 0}, kCarSize, BodyKind::LockedDynamic, kCarLayer);
  GameObject* road = Box("Road", {0, 0.25f, 0}, {2, 0.5f, 2}, BodyKind::Static, 0, true);
  GameObject* bollard = Box("Bollard", {5, 0.25f, 0}, kCarSize, BodyKind::Static, kObstacleLayer);
  road->GetComponent<BoxCollider>()->SetEnabled(false);
  ContactRecorder* car_log = Record(car);
  driver.Frames(150);
  ASSERT_TRUE(car->GetComponent<Rigidbody>()->IsSleeping());
  ASSERT_TRUE(car_log->lines.empty());

  road->GetComponent<BoxCollider>()->SetEnabled(true);
  driver.Frame();
  EXPECT_EQ(car_log->Count("enter"), 1);
  driver.Frames(150);
  ASSERT_TRUE(car->GetComponent<Rigidbody>()->IsSleeping());

  bollard->transform().SetPosition({0.5f, 0.25f, 0});
  driver.Frame();
  EXPECT_EQ(car_log->Count("collision"), 1);
}

// A callback that switches off its own shape (a car turned by an arrow) ends the pair it is in
// and the pairs still queued for that shape in the same step. The arrow, whose turn to hear of
// the enter had not come, hears nothing.
TEST_F(PhysicsTest, ShapeSwitchedOffByAnEarlierCallbackGetsNoFurtherEventsOfThatStep) {
  GameObject* car = Box("Car", {0, 0.25f, 0}, kCarSize, BodyKind::Kinematic, kCarLayer);
  GameObject* first_arrow = Box("FirstArrow", {0.5f, 0.25f, 0}, {1, 0.5f, 1}, BodyKind::Static, 0, true);
  GameObject* second_arrow = Box("SecondArrow", {-0.5f, 0.25f, 0}, {1, 0.5f, 1}, BodyKind::Static, 0, true);
  ContactRecorder* car_log = Record(car);
  ContactRecorder* first_log = Record(first_arrow);
  ContactRecorder* second_log = Record(second_arrow);
  auto* car_shape = car->GetComponent<BoxCollider>();
  car_log->onEvent = [&](const std::string& event, Collider*) {
    if (event == "enter") car_shape->SetEnabled(false);
  };
  driver.Frame();
  ASSERT_EQ(car_log->lines.size(), 2u);
  EXPECT_EQ(car_log->lines[0], Line(step(), "enter", "FirstArrow"));
  EXPECT_EQ(car_log->lines[1], Line(step(), "exit", "FirstArrow"));
  EXPECT_TRUE(first_log->lines.empty());
  EXPECT_TRUE(second_log->lines.empty());
  driver.Frames(2);
  EXPECT_EQ(car_log->lines.size(), 2u);
}

// A shape on a child belongs to the body of its parent: the body's object hears about the
// contacts of every shape of the body, and the other side is told which shape hit it.
TEST_F(PhysicsTest, ContactsOfAChildShapeReachTheBodyObjectAndNameTheShape) {
  GameObject* car = GameObject::Create("Car");
  car->layer = kCarLayer;
  auto* body = car->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  GameObject* front = GameObject::Create("Front", &car->transform());
  front->layer = kCarLayer;
  front->transform().SetLocalPosition({0.5f, 0, 0});
  front->AddComponent<BoxCollider>()->SetSize({0.9f, 0.5f, 0.9f});
  GameObject* back = GameObject::Create("Back", &car->transform());
  back->layer = kCarLayer;
  back->transform().SetLocalPosition({-0.5f, 0, 0});
  back->AddComponent<BoxCollider>()->SetSize({0.9f, 0.5f, 0.9f});
  GameObject* wall = Box("Wall", {3, 0, 0}, {1, 1, 1});
  ContactRecorder* car_log = Record(car);
  ContactRecorder* front_log = Record(front);
  ContactRecorder* back_log = Record(back);
  ContactRecorder* wall_log = Record(wall);
  car->transform().SetPosition({1.6f, 0, 0});  // front spans 1.65..2.55: into the wall at 2.5
  driver.Frame();

  EXPECT_EQ(car_log->lines, (std::vector<std::string>{Line(step(), "collision", "Wall")}));
  EXPECT_EQ(front_log->lines, (std::vector<std::string>{Line(step(), "collision", "Wall")}));
  EXPECT_TRUE(back_log->lines.empty());
  ASSERT_EQ(wall_log->collisions.size(), 1u);
  EXPECT_EQ(wall_log->collisions[0].collider, front->GetComponent<BoxCollider>());
  EXPECT_EQ(wall_log->collisions[0].gameObject, car);
  EXPECT_EQ(wall_log->collisions[0].rigidbody, body);
  EXPECT_EQ(car_log->collisions[0].GetContact(0).thisCollider, front->GetComponent<BoxCollider>());

  car->transform().SetPosition({2.6f, 0, 0});  // now the back shape (1.65..2.55) touches too
  driver.Frame();
  EXPECT_EQ(back_log->lines, (std::vector<std::string>{Line(step(), "collision", "Wall")}));
  EXPECT_EQ(car_log->Count("collision"), 2);
  EXPECT_EQ(front_log->Count("collision"), 1);
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeitherTouchNorReportUntilTheTableChangesBack) {
  GameObject* car = Box("Car", {0, 0, 0}, kCarSize, BodyKind::Kinematic, kCarLayer);
  GameObject* obstacle = Box("Obstacle", {0.5f, 0, 0}, kCarSize, BodyKind::Static, kObstacleLayer);
  GameObject* wall = Box("Wall", {-0.5f, 0, 0}, kCarSize, BodyKind::Static, 0);
  ContactRecorder* car_log = Record(car);
  Record(obstacle);
  Physics::IgnoreLayerCollision(kCarLayer, kObstacleLayer);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kObstacleLayer, kCarLayer));
  driver.Frames(3);
  EXPECT_EQ(car_log->lines, (std::vector<std::string>{Line(step() - 2, "collision", "Wall")}));
  EXPECT_TRUE(Physics::CheckBox({0.5f, 0, 0}, {0.1f, 0.1f, 0.1f}, Quaternion::identity(),
                                LayerMask::Of(kObstacleLayer)))
      << "the table is for contacts, not for queries";

  Physics::IgnoreLayerCollision(kCarLayer, kObstacleLayer, false);
  driver.Frame();
  EXPECT_EQ(car_log->Count("collision"), 2);
  EXPECT_EQ(car_log->lines.back(), Line(step(), "collision", "Obstacle"));
  (void)wall;
}

TEST_F(PhysicsTest, SwitchingABodyBetweenKinematicAndDynamicKeepsItsContacts) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* car = Box("Car", {0, 0.24f, 0}, kCarSize, BodyKind::Kinematic, kCarLayer);  // 0.01 into the floor
  ContactRecorder* car_log = Record(car);
  auto* body = car->GetComponent<Rigidbody>();
  driver.Frame();
  ASSERT_EQ(car_log->Count("collision"), 1);
  body->SetUseGravity(false);
  body->SetConstraints(RigidbodyConstraints::FreezeAll);
  body->SetIsKinematic(false);
  driver.Frames(3);
  body->SetIsKinematic(true);
  driver.Frames(3);
  EXPECT_EQ(car_log->Count("collision"), 1);
  EXPECT_EQ(car->transform().position(), (Vector3{0, 0.24f, 0}));
}

// Callbacks may destroy what they touch, even replace the whole scene, in the middle of the
// events of a step.
TEST_F(PhysicsTest, CallbacksThatDestroyObjectsOrTheSceneStopLaterDeliveryToThem) {
  GameObject* car = Box("Car", {0, 0, 0}, kCarSize, BodyKind::Kinematic, kCarLayer);
  GameObject* cone = Box("Cone", {0.5f, 0, 0}, kCarSize, BodyKind::Static, kObstacleLayer);
  GameObject* road = Box("Road", {-0.5f, 0, 0}, kCarSize, BodyKind::Static, 0, true);
  ContactRecorder* car_log = Record(car);
  ContactRecorder* cone_log = Record(cone);
  int cone_messages = 0;  // the cone's log goes with the cone
  cone_log->onEvent = [&](const std::string&, Collider*) { ++cone_messages; };
  car_log->onEvent = [&](const std::string& event, Collider* other) {
    if (event == "collision") GameObject::Destroy(other->gameObject());
  };
  driver.Frame();
  EXPECT_EQ(car_log->Count("collision"), 1);
  EXPECT_EQ(cone_messages, 0) << "the cone was destroyed before its turn";
  EXPECT_EQ(car_log->Count("enter"), 1);  // the car's other pair still went out
  EXPECT_EQ(engine.Find("Cone"), nullptr);

  (void)road;
}

TEST_F(PhysicsTest, ACallbackThatReplacesTheSceneEndsTheStepsDeliveryCleanly) {
  // The road comes first, so its side of the pair is told first, and it survives the scene.
  GameObject* road = Box("Road", {0, 0, 0}, {2, 1, 2}, BodyKind::Static, 0, true);
  GameObject::DontDestroyOnLoad(road);
  Box("Car", {0, 0, 0}, kCarSize, BodyKind::Kinematic, kCarLayer);
  Box("Cone", {0.5f, 0, 0}, kCarSize, BodyKind::Static, kObstacleLayer);
  ContactRecorder* road_log = Record(road);
  int scene_loads = 0;
  road_log->onEvent = [&](const std::string& event, Collider*) {
    if (event == "enter" && scene_loads++ == 0) engine.LoadScene();
  };
  driver.Frame();  // the car and the cone go away while their events are queued
  EXPECT_EQ(scene_loads, 1);
  EXPECT_EQ(road_log->lines.size(), 2u) << "its enter, then the exit of the car that left with the scene";
  EXPECT_EQ(road_log->Count("exit"), 1);
  EXPECT_EQ(engine.Find("Car"), nullptr);
  EXPECT_EQ(physics.touchingPairCount(), 0);
  driver.Frames(2);
  EXPECT_EQ(road_log->lines.size(), 2u);
}

}  // namespace
}  // namespace gridlot
