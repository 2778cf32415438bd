// The missions of the skin being assembled: progress by type with the clamp, and the list
// moving on from skin to skin as pieces are claimed.
#include "progress/mission_data.h"

#include <gtest/gtest.h>

#include "progress/store_module.h"
#include "support/skin_catalogue.h"

namespace gridlot {
namespace {

using testing_support::SkinCatalogue;

// Runs MissionData against a catalogue in which skin 3 is built from missions 0 to 2 and skin 5
// from missions 3 and 4. CheckAndGenerateMissions creates the list or moves it on,
// AddValueToMission adds progress to it, and the tests claim a piece by setting isReceived
// directly. The store's record of finished skins is static, so the destructor clears it before the
// next test.
struct MissionDataTest : testing::Test {
  SkinCatalogue catalogue;
  MissionData missions;
  MissionDataTest() { catalogue.UseStore(); }
  ~MissionDataTest() override { StoreModule::ClearStatics(); }

  std::vector<int> Indices() const {
    std::vector<int> indices;
    for (const MissionDataItem& mission : *missions.missions) indices.push_back(mission.index);
    return indices;
  }
  std::vector<int> Values() const {
    std::vector<int> values;
    for (const MissionDataItem& mission : *missions.missions) values.push_back(mission.currentValue);
    return values;
  }
  // Sets the claim flags alone and leaves the values below their targets: the list moves on by
  // claims, not by progress.
  void ClaimAll() {
    for (MissionDataItem& mission : *missions.missions) mission.isReceived = true;
  }
};

TEST_F(MissionDataTest, AFreshRecordGetsTheFirstPieceBuiltSkinsMissionsAtZero) {
  missions.CheckAndGenerateMissions();
  // The helpers below dereference the list unchecked, so the test has to stop here if there is
  // none.
  ASSERT_TRUE(missions.missions);
  EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Values(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(missions.ClaimedCount(), 0);
}

TEST_F(MissionDataTest, ProgressGoesToMissionsOfTheTypeAndStopsAtTheTarget) {
  missions.CheckAndGenerateMissions();  // ClearNormal 3, FreeCar 10, CollectStar 10
  // The steps add up: 9 + 3 is cut to FreeCar's target of 10 and stays there. BumbObstacle has no
  // mission in this list, and adding 0 changes nothing.
  struct Step {
    MissionType type;
    int value;
    std::vector<int> after;
  } steps[] = {
      {MissionType::FreeCar, 9, {0, 9, 0}},       {MissionType::FreeCar, 3, {0, 10, 0}},
      {MissionType::FreeCar, 1, {0, 10, 0}},      {MissionType::CollectStar, 3, {0, 10, 3}},
      {MissionType::BumbObstacle, 5, {0, 10, 3}}, {MissionType::ClearNormal, 0, {0, 10, 3}},
      {MissionType::ClearNormal, 1, {1, 10, 3}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "type " << int(step.type) << " +" << step.value);
    missions.AddValueToMission(step.type, step.value);
    EXPECT_EQ(Values(), step.after);
  }
  EXPECT_TRUE((*missions.missions)[1].IsCompleted());
  // Only FreeCar is at its target here, the others being at 1 of 3 and 3 of 10, so claiming it
  // turns the answer false.
  EXPECT_TRUE(missions.HasCompletedNotReceived());
  (*missions.missions)[1].isReceived = true;
  EXPECT_FALSE(missions.HasCompletedNotReceived());
  missions.AddValueToMission(MissionType::ClearNormal, 5);
  EXPECT_EQ(Values(), (std::vector<int>{3, 10, 3})) << "claimed or not, clamped";
}

TEST_F(MissionDataTest, TheListMovesOnOnlyOnceEveryPieceIsClaimedAndTheSkinIsComplete) {
  missions.CheckAndGenerateMissions();
  (*missions.missions)[0].isReceived = true;
  (*missions.missions)[1].isReceived = true;
  missions.CheckAndGenerateMissions();
  EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2})) << "one piece still to claim";

  ClaimAll();
  // Setting the flags does not touch the store, so skin 3 is marked complete by hand to let the
  // list go on to skin 5.
  StoreModule::Data().collectedAllPiecesProduct.push_back(3);
  missions.CheckAndGenerateMissions();
  EXPECT_EQ(Indices(), (std::vector<int>{3, 4})) << "skin 5's missions continue after skin 3's pieces";
  EXPECT_EQ(Values(), (std::vector<int>{0, 0}));

  ClaimAll();
  StoreModule::Data().collectedAllPiecesProduct.push_back(5);
  missions.CheckAndGenerateMissions();
  EXPECT_EQ(Indices(), (std::vector<int>{3, 4})) << "no piece-built skin left: the list stays";
  // Both missions are already claimed and progress still reaches the one of this type, where 9 is
  // cut to its target of 4.
  missions.AddValueToMission(MissionType::BumbCar, 9);
  EXPECT_EQ(Values(), (std::vector<int>{0, 4})) << "and still counts, clamped";
}

TEST_F(MissionDataTest, ASkinBoughtAnotherWayIsSkippedButAnUnfinishedListIsKept) {
  missions.CheckAndGenerateMissions();
  // Skin 3 is now owned, but this has no effect on the list until its missions are claimed below.
  StoreModule::Data().UnlockProduct(3);
  missions.CheckAndGenerateMissions();
  EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2})) << "missions still to claim keep their list";
  ClaimAll();
  missions.CheckAndGenerateMissions();
  EXPECT_EQ(Indices(), (std::vector<int>{3, 4}));
}

TEST_F(MissionDataTest, TheEarlierSingleMissionPositionIsTakenOver) {
  // The older form is one mission and its position. Converted to a list, mission 0 counts as
  // claimed at its target of 3, mission 1 keeps its own state and mission 2 is still open.
  missions.currentMissionIndex = 1;
  missions.currentMission = MissionDataItem(1);
  missions.currentMission->isReceived = true;
  missions.CheckAndGenerateMissions();
  ASSERT_EQ(missions.missions->size(), 3u);
  const auto& list = *missions.missions;
  EXPECT_TRUE(list[0].isReceived);
  EXPECT_EQ(list[0].currentValue, 3) << "before the old position: claimed at its target";
  EXPECT_TRUE(list[1].isReceived);
  EXPECT_EQ(list[1].currentValue, 0) << "at it: claimed as the old mission was";
  EXPECT_FALSE(list[2].isReceived);
  EXPECT_EQ(missions.ClaimedCount(), 2);
}

TEST_F(MissionDataTest, WithoutAListProgressIsIgnored) {
  // CheckAndGenerateMissions has not run, and adding progress does not create the list, so these 3
  // are dropped.
  missions.AddValueToMission(MissionType::FreeCar, 3);
  EXPECT_FALSE(missions.missions);
}

}  // namespace
}  // namespace gridlot
