/*
 * Parses small level texts against the in-code kind catalogue and checks what the resulting level
 * answers: defaults for absent members, limits, the car-kind goal, feature flags and placement
 * equality. Placements point to kinds owned by the fixture, so the levels of a test must not
 * outlive it. Because the texts go through the loader, each one must also be a level that the
 * loader accepts.
 */
#include "content/level.h"

#include <gtest/gtest.h>

#include "content/content_loader.h"
#include "content/test_kinds.h"

namespace gridlot {
namespace {

class LevelTest : public testing::Test {
 protected:
  // A parse failure is recorded without ending the test, and an empty Level is returned so that no
  // value is read from a failed Result.
  Level Parse(const std::string& text) {
    Result<Level> level = ContentLoader::ParseLevel(text, "test.json", kinds_);
    EXPECT_TRUE(level.IsOk()) << level.ErrorMessage();
    return level.IsOk() ? level.Value() : Level();
  }
  // The lot and its one car stay the same, so only the three limits can change an answer.
  Level WithLimits(int time, int maximum_move, int maximum_ambulance_move) {
    return Parse(R"({ "size": [5, 6], "time": )" + std::to_string(time) + R"(, "maximumMove": )" +
                 std::to_string(maximum_move) + R"(, "maximumAmbulanceMove": )" +
                 std::to_string(maximum_ambulance_move) +
                 R"(, "movableObjects": [ { "kind": "Car1x2", "position": [0, 0], "angle": 0 } ] })");
  }
  LevelDatabase kinds_ = testing_support::MakeTestKinds();
};

TEST_F(LevelTest, MissingMembersTakeTheirDefaults) {
  Level level = Parse(R"({ "movableObjects": [ { "kind": "Car1x2", "position": [1, 1], "angle": 0 } ] })");
  EXPECT_EQ(level.Size(), (Vector2Int{15, 15}));
  EXPECT_EQ(level.time, 0);
  EXPECT_EQ(level.maximumMove, 9999);
  EXPECT_EQ(level.maximumAmbulanceMove, 9999);
  EXPECT_EQ(level.specificCarTypeCount, 0);
  EXPECT_FALSE(level.darkMode);
  EXPECT_EQ(level.ObstaclesCount(), 0);
  // The name comes from the second argument that Parse hands to the loader, not from the text.
  EXPECT_EQ(level.name, "test.json");
}

TEST_F(LevelTest, TimeLimit) {
  EXPECT_FALSE(WithLimits(0, 9999, 9999).HaveTimeLimit());
  // Zero and negative times both mean no limit.
  EXPECT_FALSE(WithLimits(-5, 9999, 9999).HaveTimeLimit());
  Level timed = WithLimits(90, 9999, 9999);
  EXPECT_TRUE(timed.HaveTimeLimit());
  EXPECT_EQ(timed.Time(), 90);
}

TEST_F(LevelTest, SpecialLevelNeedsBothLimitsReal) {
  // 99 counts as no real limit, just like 9999: 30 / 12 is special, while 30 / 99 and 99 / 12 are
  // not.
  struct {
    int maximum_move, maximum_ambulance_move;
    bool special;
  } cases[] = {
      {30, 9999, false}, {30, 12, true}, {30, 99, false}, {99, 12, false}, {9999, 12, false}, {9999, 9999, false},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(testing::Message() << test_case.maximum_move << " / " << test_case.maximum_ambulance_move);
    EXPECT_EQ(IsSpecialLevel(WithLimits(0, test_case.maximum_move, test_case.maximum_ambulance_move)),
              test_case.special);
  }
}

TEST_F(LevelTest, SpecificCarTypeGoalNeedsAPositiveCount) {
  // The two texts differ only in the count, 0 against 1, so naming a kind is not a goal by itself.
  Level no_goal = Parse(R"({ "size": [6, 6], "specificCarTypeIndex": 1, "specificCarTypeCount": 0,
    "movableObjects": [ { "kind": "Car1x3", "position": [0, 0], "angle": 0 } ] })");
  EXPECT_FALSE(no_goal.IsSpecificCarTypeLevel());
  Level goal = Parse(R"({ "size": [6, 6], "specificCarTypeIndex": 1, "specificCarTypeCount": 1,
    "movableObjects": [ { "kind": "Car1x3", "position": [0, 0], "angle": 0 } ] })");
  EXPECT_TRUE(goal.IsSpecificCarTypeLevel());
}

TEST_F(LevelTest, FeatureFlagsAndKindQueries) {
  // The Car1x3 cars stand at places 0, 2 and 4 with other kinds between them, so the query below
  // must filter the list and keep its order.
  Level level = Parse(R"({ "size": [8, 8],
    "movableObjects": [
      { "kind": "Car1x3", "position": [0, 0], "angle": 0 },
      { "kind": "VIP1x2", "position": [2, 0], "angle": 0 },
      { "kind": "Car1x3", "position": [4, 4], "angle": 90 },
      { "kind": "Car1x2", "position": [7, 7], "angle": 180 },
      { "kind": "Car1x3", "position": [4, 7], "angle": -90 } ],
    "obstacles": [
      { "kind": "Cone1x1", "position": [6, 0], "angle": 0 },
      { "kind": "Arrow1x1", "position": [6, 2], "angle": 90 } ] })");
  EXPECT_TRUE(level.HaveVIP());
  EXPECT_FALSE(level.HaveAmbulance());
  EXPECT_FALSE(level.HaveRobot());
  EXPECT_TRUE(level.HaveRedirectingArrow());
  EXPECT_EQ(level.ObstaclesCount(), 2);
  EXPECT_EQ(level.GetObstacle(1).Obstacle()->name, "Arrow1x1");
  EXPECT_EQ(level.GetObstacle(1).Position(), (Vector2Int{6, 2}));

  // The argument is the kind's own index, 1 for Car1x3, not a place in the level's car list.
  std::vector<MovableObjectData> long_cars = level.GetMovableObjWithIndex(1);
  ASSERT_EQ(long_cars.size(), 3u);
  EXPECT_TRUE(long_cars[0].EqualTo(level.MovableObjects()[0]));
  EXPECT_TRUE(long_cars[1].EqualTo(level.MovableObjects()[2]));
  EXPECT_TRUE(long_cars[2].EqualTo(level.MovableObjects()[4]));
  // The authored angle is kept as written and not turned into 270.
  EXPECT_EQ(long_cars[2].Angle(), -90);
  // Index 2 is the bus, which this level does not place; index 3 is its one VIP car.
  EXPECT_TRUE(level.GetMovableObjWithIndex(2).empty());
  EXPECT_EQ(level.GetMovableObjWithIndex(3).size(), 1u);
}

TEST_F(LevelTest, PlacementEqualityComparesKindIdentityCellAndAngle) {
  const MovableObject* car = kinds_.FindMovableObject("Car1x2");
  const MovableObject* vip = kinds_.FindMovableObject("VIP1x2");  // same size, other kind
  MovableObjectData placement{car, {2, 3}, 90};
  EXPECT_TRUE(placement.EqualTo(MovableObjectData{car, {2, 3}, 90}));
  EXPECT_FALSE(placement.EqualTo(MovableObjectData{vip, {2, 3}, 90}));
  EXPECT_FALSE(placement.EqualTo(MovableObjectData{car, {2, 4}, 90}));
  // -270 and 90 face the same way, but angles are compared as plain numbers, so these placements
  // differ.
  EXPECT_FALSE(placement.EqualTo(MovableObjectData{car, {2, 3}, -270}));
  MovableObject copy = *car;  // an equal-looking kind is still another kind
  // Kinds are compared by pointer: the copy has the same fields at another address.
  EXPECT_FALSE(placement.EqualTo(MovableObjectData{&copy, {2, 3}, 90}));
}

}  // namespace
}  // namespace gridlot
