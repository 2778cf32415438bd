// Bodies: kinematic and dynamic, gravity, forces, locks, and the transforms they move.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace gridlot {
namespace {

// Steps bodies through the physics world and compares their velocities and transforms with values
// worked out by hand. The fixture's driver runs one fixed step per frame, so a number of frames is
// also a number of steps, and expected values are products of kStep. Tests set bodies up between
// frames, let the step move them, then read the result back from the Rigidbody, the transform or a
// ray cast. Where something must hold still, the comparison is exact rather than within a
// tolerance.
constexpr float kStep = 0.02f;
// A magnitude. The expectations add the sign, since gravity pulls along -y.
constexpr float kGravity = 9.81f;

struct Pose {
  Vector3 position;
  Quaternion rotation;
};
Pose PoseOf(GameObject* object) { return {object->transform().position(), object->transform().rotation()}; }

TEST_F(PhysicsTest, KinematicBodyMadeDynamicFallsWithGravityAndCarriesItsChildren) {
  GameObject* crate = Box("Crate", {0, 10, 0}, {1, 1, 1}, BodyKind::Kinematic);
  // The label has no body of its own, so it can only fall if the step writes the crate's new
  // position to the transform its children hang from.
  GameObject* label = GameObject::Create("Label", &crate->transform());
  label->transform().SetLocalPosition({0, 1, 0});
  auto* body = crate->GetComponent<Rigidbody>();
  driver.Frames(5);
  EXPECT_EQ(crate->transform().position(), (Vector3{0, 10, 0}));

  body->SetIsKinematic(false);
  const int steps = 50;
  driver.Frames(steps);
  // Bullet's semi-implicit Euler: after n steps the drop is g dt^2 n (n + 1) / 2.
  const float drop = kGravity * kStep * kStep * steps * (steps + 1) / 2;
  // For 50 steps the drop is 9.81 * 0.0004 * 1275, about 5.003, so the crate ends near y = 4.997.
  // The exact integral for one second would give 4.905, outside the tolerance.
  EXPECT_NEAR(crate->transform().position().y, 10 - drop, 1e-3f);
  EXPECT_NEAR(body->velocity().y, -kGravity * kStep * steps, 1e-3f);
  EXPECT_NEAR(label->transform().position().y, 11 - drop, 1e-3f);
  EXPECT_TRUE(Physics::Raycast(Ray({0, 20, 0}, {0, -1, 0}), 30)) << "the shape fell with its object";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 20, 0}, {0, -1, 0}), 30, Physics::AllLayers, hit));
  // The height of the hit tells a shape that fell with the crate from one left behind at y = 10:
  // the top face is half a unit above the new centre.
  EXPECT_NEAR(hit.point.y, 10 - drop + 0.5f, 1e-3f);
}

// For a value of 4 on mass 2 the speeds are 0.04 (Force), 0.08 (Acceleration), 2 (Impulse) and 4
// (VelocityChange). The first two are spread over a step of 0.02, and Acceleration and
// VelocityChange leave the mass out.
TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirNamesSay) {
  struct Case {
    ForceMode mode;
    bool atOnce;       // the velocity changes at the call, not in the step
    float expected;    // velocity along x for a value of 4 on a body of mass 2
  } cases[] = {
      {ForceMode::Force, false, 4 / 2.0f * kStep},
      {ForceMode::Acceleration, false, 4 * kStep},
      {ForceMode::Impulse, true, 4 / 2.0f},
      {ForceMode::VelocityChange, true, 4},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(static_cast<int>(test_case.mode));
    // Each case makes its puck at the origin, so it begins from a newly loaded scene.
    engine.LoadScene();
    GameObject* puck = Box("Puck", {0, 0, 0}, {1, 1, 1}, BodyKind::Dynamic);
    auto* body = puck->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(2);
    // Angular drag would take a little off the spin in the step and spoil the exact spin checks
    // below.
    body->SetAngularDrag(0);
    body->AddForce({4, 0, 0}, test_case.mode);
    body->AddTorque({0, 4, 0}, test_case.mode);
    // Read before any step: impulses show at once, while forces wait for the step and leave the
    // velocity at 0.
    EXPECT_NEAR(body->velocity().x, test_case.atOnce ? test_case.expected : 0, 1e-5f);
    driver.Frame();
    EXPECT_NEAR(body->velocity().x, test_case.expected, 1e-5f);
    // The step moves the body with its new velocity, so even a force applied just before it shifts
    // the puck in the same step.
    EXPECT_NEAR(puck->transform().position().x, test_case.expected * kStep, 1e-5f);
    const Vector3 spin = body->angularVelocity();
    // For Force and Impulse the spin also depends on the body's inertia, so only its direction is
    // checked. The two modes that ignore inertia get exact values below.
    EXPECT_GT(spin.y, 0);
    EXPECT_EQ(spin.x, 0);
    EXPECT_EQ(spin.z, 0);
    if (test_case.mode == ForceMode::VelocityChange) {
      EXPECT_NEAR(spin.y, 4, 1e-5f);
    }
    if (test_case.mode == ForceMode::Acceleration) {
      EXPECT_NEAR(spin.y, 4 * kStep, 1e-5f);
    }
    driver.Frame();
    EXPECT_NEAR(body->velocity().x, test_case.expected, 1e-5f) << "a force acts for one step only";
  }
}

// A car is a dynamic body locked on every axis. A robot's blow frees it (only its heading may
// turn) and throws it; then it is locked again, by locks or by making it kinematic.
TEST_F(PhysicsTest, LockedCarThrownByForceAndTorqueStaysPutOnceLockedAgain) {
  enum class Relock { AllAxes, Kinematic };
  for (Relock relock : {Relock::AllAxes, Relock::Kinematic}) {
    SCOPED_TRACE(relock == Relock::AllAxes ? "locked on all axes" : "made kinematic");
    engine.LoadScene();
    // The floor's top is at y = 0 and the car's half height is 0.25, so the car starts resting on
    // it. A locked car must not be nudged by that contact.
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* car = Box("Car", {0, 0.25f, 0}, {0.9f, 0.5f, 1.9f}, BodyKind::LockedDynamic, 8);
    auto* body = car->GetComponent<Rigidbody>();
    driver.Frames(10);
    EXPECT_EQ(car->transform().position(), (Vector3{0, 0.25f, 0}));

    // This replaces the whole set of locks, which frees the position and the turn about y while x
    // and z stay locked.
    body->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    body->SetUseGravity(true);
    const Vector3 robot{0, 0.25f, -2};
    // Works out to ((0, 0, 2) + (0, 5, 0)) * 200 = (0, 1000, 400). With the mass left at its
    // default, one step gives 400 * 0.02 = 8 along z.
    body->AddForce(((car->transform().position() - robot) + Vector3::up() * 5) * 200);
    body->AddTorque(Vector3::up() * 300);
    body->AddTorque(Vector3::forward() * 300);  // about a locked axis: no effect
    driver.Frame();
    EXPECT_NEAR(body->velocity().z, 400 * kStep, 1e-4f);
    // Gravity acts in the same step as the blow, so it comes off the upward push: (1000 - 9.81) *
    // 0.02, about 19.8.
    EXPECT_NEAR(body->velocity().y, (1000 - kGravity) * kStep, 1e-4f);
    EXPECT_GT(body->angularVelocity().y, 1);
    EXPECT_EQ(body->angularVelocity().z, 0);
    driver.Frames(40);
    // 40 more steps are 0.8 s at about 8 units a second, well past 4.
    EXPECT_GT(car->transform().position().z, 4) << "thrown";
    EXPECT_GT(Quaternion::Angle(car->transform().rotation(), Quaternion::identity()), 10) << "turned";
    EXPECT_NEAR(car->transform().up().y, 1, 1e-5f) << "only about the vertical axis";

    if (relock == Relock::AllAxes) {
      body->SetConstraints(RigidbodyConstraints::FreezeAll);
      body->SetUseGravity(false);
    } else {
      body->SetIsKinematic(true);
    }
    // Both ways of locking must drop the velocity at the call itself, before any step runs.
    EXPECT_EQ(body->velocity(), Vector3::zero());
    // The car is still in the air here, so a leftover velocity or gravity would show as movement
    // in the next 100 steps.
    const Pose held = PoseOf(car);
    driver.Frames(100);
    EXPECT_EQ(car->transform().position(), held.position);
    EXPECT_EQ(car->transform().rotation(), held.rotation);
  }
}

TEST_F(PhysicsTest, LockedAxesKeepNoVelocityAndDoNotMove) {
  GameObject* slider = Box("Slider", {0, 5, 0}, {1, 1, 1}, BodyKind::Dynamic);
  auto* body = slider->GetComponent<Rigidbody>();
  body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  body->SetVelocity({1, 5, 0});
  body->AddTorque({50, 50, 50}, ForceMode::Impulse);
  // The locks are already set, so the y part is dropped when the velocity is assigned and does not
  // linger until the step.
  EXPECT_EQ(body->velocity(), (Vector3{1, 0, 0}));
  driver.Frames(50);
  // 50 steps of 0.02 at speed 1 cover one unit along the axis left free.
  EXPECT_NEAR(slider->transform().position().x, 1, 1e-4f);
  EXPECT_EQ(slider->transform().position().y, 5) << "gravity does not move a locked axis";
  EXPECT_EQ(slider->transform().rotation(), Quaternion::identity());
}

TEST_F(PhysicsTest, KinematicMovePositionTravelsWithAVelocityAndATransformSetTeleports) {
  GameObject* lift = Box("Lift", {0, 0, 0}, {1, 1, 1}, BodyKind::Kinematic);
  auto* body = lift->GetComponent<Rigidbody>();
  // Sets a target for the next step. The transform stays put until then.
  body->MovePosition({0.1f, 0, 0});
  body->MoveRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(lift->transform().position(), Vector3::zero()) << "it moves in the step";
  driver.Frame();
  EXPECT_NEAR(lift->transform().position().x, 0.1f, 1e-6f);
  EXPECT_NEAR(lift->transform().eulerAngles().y, 90, 1e-3f);
  // The velocity comes from the distance covered in the step: 0.1 / 0.02 = 5. Likewise a quarter
  // turn in one step is about 78.5 radians a second.
  EXPECT_NEAR(body->velocity().x, 0.1f / kStep, 1e-3f);
  EXPECT_NEAR(body->angularVelocity().y, Mathf::PI / 2 / kStep, 1e-2f);

  lift->transform().SetPosition({5, 0, 0});
  driver.Frame();
  // A jump made through the transform must not count as speed, and the velocity of the earlier
  // move must be gone too.
  EXPECT_EQ(body->velocity(), Vector3::zero());
  EXPECT_TRUE(Physics::CheckBox({5, 0, 0}, {0.1f, 0.1f, 0.1f}));
}

TEST_F(PhysicsTest, ABodyUnderAMovedParentMovesAndCollidesWithIt) {
  // The carrier has no body. The cart's body has to follow a parent that is moved only through its
  // transform.
  GameObject* carrier = GameObject::Create("Carrier");
  GameObject* cart = Box("Cart", {0, 0, 0}, {0.9f, 0.9f, 0.9f}, BodyKind::Kinematic);
  cart->transform().SetParent(&carrier->transform());
  GameObject* wall = Box("Wall", {3, 0, 0}, {1, 1, 1});
  ContactRecorder* wall_log = Record(wall);
  int stride = 0;
  // The action runs before the physics step and uses stride after the call returns, so stride must
  // outlive the frames below. The first step places the carrier at 0, the next at 0.25.
  EveryStep(carrier, [&] { carrier->transform().SetPosition({0.25f * float(stride++), 0, 0}); });
  driver.Frames(12);  // the cart's east face (x + 0.45) passes the wall's west face at 2.5 at stride 9
  // Stride 8 leaves the face at 2.45 and stride 9 takes it to 2.70, past 2.5. That is the tenth of
  // 12 steps, hence step() - 2. The overlap goes on afterwards, but one line is expected.
  EXPECT_EQ(wall_log->lines, (std::vector<std::string>{std::to_string(step() - 2) + " collision Cart"}));
}

TEST_F(PhysicsTest, ABodyAddedAfterItsShapeTakesItAndLeavesItStaticWhenRemoved) {
  GameObject* crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
  auto* body = crate->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  const Ray down({0, 10, 0}, {0, -1, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(down, 20, Physics::AllLayers, hit));
  EXPECT_EQ(hit.rigidbody, body);
  // Disabling the body hands its collider back as a static shape: the ray still hits it, but with
  // no rigidbody.
  body->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(down, 20, Physics::AllLayers, hit));
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.collider, crate->GetComponent<BoxCollider>());
  body->SetEnabled(true);
  // Destroys only the component. The crate and its collider stay, and the removal takes effect in
  // the frame that follows.
  GameObject::Destroy(body);
  driver.Frame();
  ASSERT_TRUE(Physics::Raycast(down, 20, Physics::AllLayers, hit));
  EXPECT_EQ(hit.rigidbody, nullptr);
}

// A parked lot left alone: nothing moves by a single bit, and no event is raised beyond the
// trigger stays of a car that stands in a trigger.
TEST_F(PhysicsTest, NothingDriftsOverTenThousandStepsWhenNothingMoves) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  std::vector<GameObject*> held;
  std::vector<ContactRecorder*> logs;
  // The cars stand 1 apart and are 0.9 wide, so they touch the floor but not each other.
  for (int i = 0; i < 6; ++i) {
    held.push_back(Box("Parked" + std::to_string(i), {float(i), 0.25f, 0}, {0.9f, 0.5f, 0.9f}, BodyKind::LockedDynamic, 8));
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* car = Box("Kinematic" + std::to_string(i), {float(i), 0.25f, 3}, {0.9f, 0.5f, 0.9f}, BodyKind::Kinematic, 8);
    // Turns of 0, 90 and 180 degrees also put rotations other than identity to the test for drift.
    car->transform().SetEulerAngles({0, 90.0f * i, 0});
    held.push_back(car);
  }
  for (int i = 0; i < 4; ++i) held.push_back(Box("Bollard" + std::to_string(i), {float(i), 0.5f, 6}, {0.8f, 1, 0.8f}, BodyKind::Static, 9));
  held.push_back(Box("Road", {0, 0.25f, 3}, {1, 0.5f, 1}, BodyKind::Static, 0, true));  // around Kinematic0 only
  // Left out of the held list because it has to fall first. Its own pose is taken once it sleeps.
  GameObject* crate = Box("Crate", {10, 2, 10}, {1, 1, 1}, BodyKind::Dynamic);
  for (GameObject* object : held) logs.push_back(Record(object));
  driver.Frames(300);  // the crate drops, settles and sleeps
  ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
  // Drops the enter and collision lines from the settling time, so the counts below cover only the
  // long run.
  for (ContactRecorder* log : logs) log->lines.clear();
  std::vector<Pose> start;
  for (GameObject* object : held) start.push_back(PoseOf(object));
  const Pose crate_start = PoseOf(crate);
  const int pairs = physics.touchingPairCount();

  const int steps = 10000;
  driver.Frames(steps);
  for (size_t i = 0; i < held.size(); ++i) {
    SCOPED_TRACE(held[i]->name);
    EXPECT_EQ(held[i]->transform().position(), start[i].position);
    EXPECT_EQ(held[i]->transform().rotation(), start[i].rotation);
    const bool in_road = held[i]->name == "Kinematic0" || held[i]->name == "Road";
    // The road and the car inside it each get one stay per step, 10000 lines apiece. For the
    // others a single line is a failure.
    EXPECT_EQ(logs[i]->lines.size(), in_road ? size_t(steps) : 0u);
    if (in_road) {
      EXPECT_EQ(logs[i]->Count("stay"), steps);
    }
  }
  EXPECT_EQ(crate->transform().position(), crate_start.position);
  EXPECT_EQ(physics.touchingPairCount(), pairs);
}

}  // namespace
}  // namespace gridlot
