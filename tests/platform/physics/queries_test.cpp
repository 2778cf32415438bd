// Ray casts and box overlap tests against real Bullet shapes.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/services/log.h"
#include "physics_fixture.h"

namespace gridlot {
namespace {

// Checks ray casts and box overlap tests by placing boxes at known spots and asking the static
// Physics functions what they find. Those functions answer from the PhysicsWorld owned by the base
// fixture, and the last test makes its own to show what happens without one. Most tests change a
// transform, a collider or a setting and ask again with no frame between, so the queries must take
// in changes by themselves. Frames run only where a step or a delayed destruction is part of the
// check.
constexpr int kCarLayer = 8;
constexpr int kObstacleLayer = 9;
constexpr int kButtonLayer = 13;
// Full edge lengths, as SetSize takes them. Each face lies 0.45 from the centre, which is where
// the 0.45 in the expected distances comes from.
const Vector3 kCell{0.9f, 0.9f, 0.9f};

// The three boxes differ in body kind (static, locked dynamic, kinematic), so a query that missed
// one kind would show up. Only the two cars carry a Rigidbody.
class QueryTest : public PhysicsTest {
 protected:
  // Along the ray from (0, 0, -10) northwards: an obstacle at z = 0, cars at z = 3 and z = 6.
  void SetUp() override {
    obstacle = Box("Obstacle", {0, 0, 0}, kCell, BodyKind::Static, kObstacleLayer);
    near_car = Box("NearCar", {0, 0, 3}, kCell, BodyKind::LockedDynamic, kCarLayer);
    far_car = Box("FarCar", {0, 0, 6}, kCell, BodyKind::Kinematic, kCarLayer);
  }
  const Ray north{{0, 0, -10}, {0, 0, 1}};
  GameObject* obstacle = nullptr;
  GameObject* near_car = nullptr;
  GameObject* far_car = nullptr;
};

TEST_F(QueryTest, RaycastFindsTheNearestHitOnTheMaskedLayersWithinReach) {
  struct Case {
    const char* what;
    float reach;
    int mask;
    const char* expected;  // nullptr: no hit
    float distance;
  } cases[] = {
      {"cars only", 200, LayerMask::Of(kCarLayer), "NearCar", 12.55f},
      {"obstacles only", 200, LayerMask::Of(kObstacleLayer), "Obstacle", 9.55f},
      {"both: the obstacle is nearer", 200, LayerMask::GetMask({kCarLayer, kObstacleLayer}), "Obstacle", 9.55f},
      {"default layers", Physics::Infinity, Physics::DefaultRaycastLayers, "Obstacle", 9.55f},
      {"a layer with nothing on it", 200, LayerMask::Of(kButtonLayer), nullptr, 0},
      {"short of the near car", 12.5f, LayerMask::Of(kCarLayer), nullptr, 0},
      {"just reaching it", 12.6f, LayerMask::Of(kCarLayer), "NearCar", 12.55f},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.what);
    RaycastHit hit;
    const bool found = Physics::Raycast(north, test_case.reach, test_case.mask, hit);
    // The overload that reports no hit details must agree with the one that does.
    EXPECT_EQ(Physics::Raycast(north, test_case.reach, test_case.mask), found);
    if (!test_case.expected) {
      EXPECT_FALSE(found);
      continue;
    }
    // ASSERT leaves the test on a miss, so the collider of an unfilled hit is not read below.
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject()->name, test_case.expected);
    EXPECT_NEAR(hit.distance, test_case.distance, 1e-3f);
    // The ray starts at z = -10 and runs along +z, so a distance of 12.55 puts the point at z =
    // 2.55.
    EXPECT_NEAR(hit.point.z, test_case.distance - 10, 1e-3f);
    // The normal points out of the face that was struck, back towards the ray's origin.
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
  }
}

TEST_F(QueryTest, RaycastHitNamesTheBodyAndRaycastAllListsEveryHitNearestFirst) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(north, 200, LayerMask::Of(kCarLayer), hit));
  EXPECT_EQ(hit.rigidbody, near_car->GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform, &near_car->transform());

  std::vector<RaycastHit> hits = Physics::RaycastAll(north, 200, Physics::AllLayers);
  // The size is asserted before the indexing below, which would run past the end of a shorter
  // list.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject(), obstacle);
  EXPECT_EQ(hits[1].collider->gameObject(), near_car);
  EXPECT_EQ(hits[2].collider->gameObject(), far_car);
  EXPECT_NEAR(hits[2].distance, 15.55f, 1e-3f);
  // The obstacle is a collider without a body, so its hit carries a null rigidbody. Callers must
  // expect that.
  EXPECT_EQ(hits[0].rigidbody, nullptr);
  // A reach of 13 passes the near car's face at 12.55 but stops short of the far car's at 15.55.
  EXPECT_EQ(Physics::RaycastAll(north, 13, LayerMask::Of(kCarLayer)).size(), 1u);
}

TEST_F(QueryTest, QueriesHitTriggersUnlessToldNot) {
  // The trigger's near face is at z = -3.45, ahead of the obstacle's at -0.45. Both share a layer,
  // so only the trigger setting decides which one the ray reports first.
  Box("Road", {0, 0, -3}, kCell, BodyKind::Static, kObstacleLayer, /*trigger=*/true);
  const int mask = LayerMask::Of(kObstacleLayer);
  auto first_hit = [&](QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Physics::Raycast(north, 200, mask, hit, triggers) ? hit.collider->gameObject()->name : std::string();
  };
  // This small box lies wholly inside the road and well clear of the obstacle, so a hit can only
  // come from the trigger.
  auto box_hits_road = [&](QueryTriggerInteraction triggers) {
    return Physics::CheckBox({0, 0, -3}, {0.1f, 0.1f, 0.1f}, Quaternion::identity(), mask, triggers);
  };
  EXPECT_TRUE(Physics::queriesHitTriggers());
  EXPECT_EQ(first_hit(QueryTriggerInteraction::UseGlobal), "Road");
  EXPECT_EQ(first_hit(QueryTriggerInteraction::Ignore), "Obstacle");
  EXPECT_TRUE(box_hits_road(QueryTriggerInteraction::UseGlobal));
  EXPECT_FALSE(box_hits_road(QueryTriggerInteraction::Ignore));

  // The switch changes what UseGlobal means. Ignore and Collide are explicit choices, and Collide
  // still finds the road with the switch off.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(first_hit(QueryTriggerInteraction::UseGlobal), "Obstacle");
  EXPECT_EQ(first_hit(QueryTriggerInteraction::Collide), "Road");
  EXPECT_FALSE(box_hits_road(QueryTriggerInteraction::UseGlobal));
  EXPECT_TRUE(box_hits_road(QueryTriggerInteraction::Collide));
}

TEST_F(QueryTest, CheckBoxTellsWhetherAnOrientedBoxOverlapsAShapeOnTheMask) {
  // The near car spans -0.45..0.45 in x and 2.55..3.45 in z.
  struct Case {
    const char* what;
    // Half extents, unlike the full size given to SetSize: 0.5 here makes a box 1 wide. At x =
    // 0.97 its west face is at 0.47, just clear of the car's 0.45, while at 0.93 it is at 0.43 and
    // overlaps.
    Vector3 center, half;
    // Positive yaw turns +z towards +x, so -45 swings the long x axis to (1, 0, 1). The car's
    // corner (0.45, 3.45) is about 0.92 from the thin box's centre along that line, within its
    // half length of 1.
    float yaw;  // degrees
    int mask;
    bool overlaps;
  } cases[] = {
      {"over the car", {0, 0, 3}, {0.5f, 0.5f, 0.5f}, 0, LayerMask::Of(kCarLayer), true},
      {"over the car, other layer", {0, 0, 3}, {0.5f, 0.5f, 0.5f}, 0, LayerMask::Of(kObstacleLayer), false},
      {"0.02 short of its east face", {0.97f, 0, 3}, {0.5f, 0.5f, 0.5f}, 0, LayerMask::Of(kCarLayer), false},
      {"0.02 into its east face", {0.93f, 0, 3}, {0.5f, 0.5f, 0.5f}, 0, LayerMask::Of(kCarLayer), true},
      {"the cell beside it", {1, 0, 3}, {0.45f, 0.45f, 0.45f}, 0, LayerMask::Of(kCarLayer), false},
      // A long thin box off the car's north-east corner: only the one turned towards the car
      // (its long axis along (1, 0, 1)) reaches it.
      {"thin box, not turned", {1.1f, 0, 4.1f}, {1, 0.5f, 0.05f}, 0, LayerMask::Of(kCarLayer), false},
      {"thin box turned towards the car", {1.1f, 0, 4.1f}, {1, 0.5f, 0.05f}, -45, LayerMask::Of(kCarLayer), true},
      {"thin box turned across", {1.1f, 0, 4.1f}, {1, 0.5f, 0.05f}, 45, LayerMask::Of(kCarLayer), false},
      {"turned a quarter: a tall box on its side", {0, 0, 1.6f}, {0.05f, 0.5f, 1.0f}, 90, LayerMask::Of(kCarLayer), false},
      {"long along z, reaching the car", {0, 0, 1.6f}, {0.05f, 0.5f, 1.0f}, 0, LayerMask::Of(kCarLayer), true},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.what);
    const Quaternion rotation = Quaternion::Euler(0, test_case.yaw, 0);
    EXPECT_EQ(Physics::CheckBox(test_case.center, test_case.half, rotation, test_case.mask), test_case.overlaps);
    std::vector<Collider*> found = Physics::OverlapBox(test_case.center, test_case.half, rotation, test_case.mask);
    // The far car is on the same layer but starts at z = 5.55, beyond these boxes, so one collider
    // is the most that can be found.
    EXPECT_EQ(found.size(), test_case.overlaps ? 1u : 0u);
    if (!found.empty()) {
      EXPECT_EQ(found[0], near_car->GetComponent<BoxCollider>());
    }
  }
}

TEST_F(QueryTest, OverlapBoxListsEachShapeOfABodyOnTheMaskOnce) {
  GameObject* bus = GameObject::Create("Bus");
  bus->transform().SetPosition({5, 0, 0});
  // The single Rigidbody sits on the parent. The colliders on the children below become shapes of
  // that one body.
  bus->AddComponent<Rigidbody>()->SetIsKinematic(true);
  // Each part has its own layer, and the mask is matched against the part that holds the collider,
  // not against the bus.
  auto add_part = [&](const char* name, float x, int layer) {
    GameObject* part = GameObject::Create(name, &bus->transform());
    part->layer = layer;
    part->transform().SetLocalPosition({x, 0, 0});
    auto* shape = part->AddComponent<BoxCollider>();
    shape->SetSize(kCell);
    return shape;
  };
  BoxCollider* front = add_part("Front", 0.5f, kCarLayer);
  BoxCollider* back = add_part("Back", -0.5f, kCarLayer);
  BoxCollider* roof = add_part("Roof", 0, kButtonLayer);
  // The box spans x from 4 to 6, so the fixture's obstacle and cars around x = 0 stay out even
  // with the mask open to all layers.
  std::vector<Collider*> found = Physics::OverlapBox({5, 0, 0}, {1, 1, 1}, Quaternion::identity(), Physics::AllLayers);
  // The test does not depend on the order of the result, so both lists are sorted by address. A
  // shape reported twice would still make them differ.
  std::sort(found.begin(), found.end());
  std::vector<Collider*> all{front, back, roof};
  std::sort(all.begin(), all.end());
  EXPECT_EQ(found, all);
  EXPECT_EQ(Physics::OverlapBox({5, 0, 0}, {1, 1, 1}, Quaternion::identity(), LayerMask::Of(kButtonLayer)),
            std::vector<Collider*>{roof});
  // The front part spans x 5.05..5.95 and the roof 4.55..5.45, so a box over 5.6..5.8 touches the
  // front alone.
  EXPECT_EQ(Physics::OverlapBox({5.7f, 0, 0}, {0.1f, 0.1f, 0.1f}, Quaternion::identity(), Physics::AllLayers),
            std::vector<Collider*>{front});
  // Straight down at x = 5.2 lie the front part and the roof, both with their tops at 0.45.
  const Ray down({5.2f, 10, 0}, {0, -1, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(down, 20, LayerMask::Of(kCarLayer), hit));
  EXPECT_EQ(hit.collider, front);
  EXPECT_EQ(hit.rigidbody, bus->GetComponent<Rigidbody>());
  // The transform of a hit is the body's, here the bus, while the collider names the child part
  // that was struck.
  EXPECT_EQ(hit.transform, &bus->transform());
  EXPECT_NEAR(hit.distance, 9.55f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(down, 20, LayerMask::Of(kButtonLayer), hit));
  EXPECT_EQ(hit.collider, roof);
  // The back part ends at x = 4.95, so the ray at 5.2 misses it and two hits remain.
  EXPECT_EQ(Physics::RaycastAll(down, 20, Physics::AllLayers).size(), 2u);
}

// Queries see the transforms as they are now, including children of a moved or scaled parent.
TEST_F(QueryTest, QueriesFindShapesWhereTheirTransformsPutThemNow) {
  GameObject* lot = GameObject::Create("Lot");
  GameObject* button = GameObject::Create("Button", &lot->transform());
  button->layer = kButtonLayer;
  button->transform().SetLocalPosition({0, 0, 1});
  button->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  const int mask = LayerMask::Of(kButtonLayer);
  // Drops a ray from y = 10 to y = -10 at the given spot. No frame runs in this test, so each
  // answer depends on the query picking up the moved parent itself.
  auto down_at = [&](float x, float z) { return Physics::Raycast(Ray({x, 10, z}, {0, -1, 0}), 20, mask); };
  EXPECT_TRUE(down_at(0, 1));

  lot->transform().SetPosition({20, 0, 0});
  EXPECT_FALSE(down_at(0, 1));
  EXPECT_TRUE(down_at(20, 1));

  lot->transform().SetEulerAngles({0, 90, 0});  // (0, 0, 1) turns to (1, 0, 0)
  EXPECT_TRUE(down_at(21, 0));
  EXPECT_FALSE(down_at(20, 1));

  lot->transform().SetLocalScale({3, 3, 3});  // the child now sits 3 east and is 3 wide
  EXPECT_TRUE(down_at(24.4f, 0));
  EXPECT_FALSE(down_at(21, 0)) << "the box now spans 21.5..24.5";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({23, 10, 0}, {0, -1, 0}), 20, mask, hit));
  // The child inherits the scale of 3, so its top rises from 0.5 to 1.5 and the ray travels 10 -
  // 1.5.
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
  EXPECT_NEAR(button->GetComponent<BoxCollider>()->bounds().size().x, 3, 1e-4f);
}

TEST_F(QueryTest, ShapesOfABodyAreFoundAtTheirNewSizeAfterAResizeOrRescale) {
  GameObject* truck = GameObject::Create("Truck");
  truck->transform().SetPosition({5, 0, 0});
  auto* body = truck->AddComponent<Rigidbody>();
  // Kinematic, so gravity does not pull the truck down during the frames below.
  body->SetIsKinematic(true);
  GameObject* cab = GameObject::Create("Cab", &truck->transform());
  cab->transform().SetLocalPosition({0, 0, 1});
  auto* cab_shape = cab->AddComponent<BoxCollider>();
  auto* bed_shape = truck->AddComponent<BoxCollider>();
  const int mask = Physics::AllLayers;
  // Returns the height of the highest surface at that spot, or -1 on a miss, which matches none of
  // the heights expected below.
  auto top_at = [&](float x, float z) {
    RaycastHit hit;
    return Physics::Raycast(Ray({x, 10, z}, {0, -1, 0}), 20, mask, hit) ? 10 - hit.distance : -1.0f;
  };
  EXPECT_NEAR(top_at(5, 1), 0.5f, 1e-3f);
  EXPECT_NEAR(top_at(5, 0), 0.5f, 1e-3f);

  // Only the cab is resized: its top goes to 3 / 2 = 1.5, while the bed on the same body must keep
  // its 0.5.
  cab_shape->SetSize({1, 3, 1});
  EXPECT_NEAR(top_at(5, 1), 1.5f, 1e-3f);
  EXPECT_NEAR(top_at(5, 0), 0.5f, 1e-3f);
  driver.Frame();

  truck->transform().SetLocalScale({2, 2, 2});  // the cab moves to z = 2 and doubles
  // The cab is 3 high and scaled by 2, so its top is at 3 * 2 / 2 = 3. The bed's is at 1 * 2 / 2 =
  // 1.
  EXPECT_NEAR(top_at(5, 2), 3.0f, 1e-3f);
  EXPECT_NEAR(top_at(5, 0), 1.0f, 1e-3f);
  // The centre offset is local and scales too: 1 * 2 lifts the bed's middle to y = 2, and its half
  // height of 1 puts the top at 3.
  bed_shape->SetCenter({0, 1, 0});
  EXPECT_NEAR(top_at(5, 0), 3.0f, 1e-3f);
  driver.Frame();
  EXPECT_EQ(Physics::OverlapBox({5, 2, 2}, {0.1f, 0.1f, 0.1f}), std::vector<Collider*>{cab_shape});
  (void)body;
}

TEST_F(QueryTest, SwitchedOffAndDestroyedShapesLeaveTheQueries) {
  const int mask = LayerMask::Of(kCarLayer);
  // With the near car gone the ray goes on to the far car on the same layer, so a plain hit proves
  // nothing and the object has to be compared.
  auto near_car_hit = [&] {
    RaycastHit hit;
    return Physics::Raycast(north, 200, mask, hit) && hit.collider->gameObject() == near_car;
  };
  ASSERT_TRUE(near_car_hit());
  near_car->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(near_car_hit());
  EXPECT_FALSE(Physics::CheckBox({0, 0, 3}, {0.1f, 0.1f, 0.1f}, Quaternion::identity(), mask));
  near_car->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_TRUE(near_car_hit());
  // Switching off the whole object must hide the shape just as disabling its collider did.
  near_car->SetActive(false);
  EXPECT_FALSE(near_car_hit());
  near_car->SetActive(true);
  EXPECT_TRUE(near_car_hit());

  const int objects_before = physics.bulletObjectCount();
  GameObject::Destroy(near_car);
  EXPECT_TRUE(near_car_hit()) << "a destroyed object lasts until the end of the frame";
  // Destruction takes effect in this frame. From here near_car no longer points at a live object,
  // so the checks below name far_car instead.
  driver.Frame();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(north, 200, mask, hit));
  EXPECT_EQ(hit.collider->gameObject(), far_car);
  EXPECT_FALSE(Physics::CheckBox({0, 0, 3}, {0.1f, 0.1f, 0.1f}, Quaternion::identity(), mask));
  // One Bullet object fewer shows that the body really left the world and was not merely filtered
  // out of the queries.
  EXPECT_EQ(physics.bulletObjectCount(), objects_before - 1);
}

// Uses plain TEST because the PhysicsTest fixture would already have created a world. The wall is
// built first, so the world has to pick up a collider and a body that exist before it does.
TEST(PhysicsWorldTest, TakesInTheShapesThatExistAndQueriesWithoutAWorldFindNothing) {
  Engine engine;
  GameObject* wall = GameObject::Create("Wall");
  wall->AddComponent<BoxCollider>();
  auto* body = wall->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  const Ray down({0, 10, 0}, {0, -1, 0});
  {
    // The scope ends the log capture before the world is made, so the count covers this one query.
    ScopedLogCapture log;
    EXPECT_FALSE(Physics::Raycast(down, 20));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no physics world"), 1u);
  }
  {
    // The world lives only in this block. Its end must clear Instance, which is checked right
    // after.
    PhysicsWorld physics(engine);
    EXPECT_EQ(PhysicsWorld::Instance(), &physics);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  }
  EXPECT_EQ(PhysicsWorld::Instance(), nullptr);
  GameObject::Destroy(wall);  // the world has gone: the shape leaves nothing behind
  // The frame carries out the delayed destruction of the wall, now with no world to take its shape
  // out of.
  HeadlessDriver(engine).Frame();
}

}  // namespace
}  // namespace gridlot
