// The player record's missions as a level is played: the freed cars, the long ones among them,
// the stars of a combo chain (its third car adds 3) and the bumps, each clamped at its target;
// and the garage button's red dot once a mission is completed past level 3.
#include <gtest/gtest.h>

#include <vector>

#include "content/mission_info.h"
#include "field/movable_controller.h"
#include "progress/mission_data.h"
#include "session_fixture.h"
#include "ui/game_ui_controller.h"

namespace gridlot {
namespace {

// Shipped missions used here: 1 FreeCar 15, 2 BumbCar 5, 3 CollectStar 20, 5 FreeLongCar 8.
constexpr int kFreeCar = 1, kBumbCar = 2, kCollectStar = 3, kFreeLongCar = 5;

struct MissionsInPlayTest : SessionTest {
  std::vector<int> Values() {
    std::vector<int> values;
    for (const MissionDataItem& mission : *record().missionData->missions) values.push_back(mission.currentValue);
    return values;
  }
  // A list of the record kept by the start-up check, as an unfinished one is.
  void Missions(std::vector<int> indices) {
    record().missionData.emplace();
    record().missionData->missions.emplace();
    for (int index : indices) record().missionData->missions->push_back(MissionDataItem(index));
  }
};

TEST_F(MissionsInPlayTest, FreedCarsLongCarsAndAComboChainsStarsCountInTheRecord) {
  Missions({kFreeCar, kFreeLongCar, kCollectStar});
  // Three cars north with clear ways, the middle one long.
  Play(LevelBuilder({6, 8}).Car("Car1x2", {0, 5}, 0).Car("Car1x3", {2, 4}, 0).Car("Car1x2", {4, 5}, 0).Build());
  ASSERT_EQ(record().missionData->missions->size(), 3u) << "an unfinished list is kept at the start";

  std::vector<int> starsAfter;
  for (Vector2Int car : {Vector2Int{0, 5}, Vector2Int{2, 4}, Vector2Int{4, 5}}) {
    ASSERT_TRUE(game.Swipe(car, Direction::up));
    ASSERT_TRUE(game.RunUntil([&] { return !game.Car(car) || game.Car(car)->IsFinishing; }, 5));
    starsAfter.push_back(Values()[2]);
  }
  EXPECT_EQ(starsAfter, (std::vector<int>{1, 3, 6})) << "combo steps 0, 1, 2 add 1, 2 and 3";
  game.RunUntilQuiet();
  EXPECT_EQ(Values(), (std::vector<int>{3, 1, 6})) << "three cars freed, one of them long";
}

TEST_F(MissionsInPlayTest, BumpsCountUpToTheTargetAndTheGarageButtonShowsItsRedDot) {
  record().CurrentLevelId = 3;
  Missions({kBumbCar});
  // A car that bumps into the one ahead of it every time it is swiped.
  Play(LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).Car("Car1x2", {2, 2}, 0).Build());
  GameUIController* hud = screens().gameUI;
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->redDotBuildCarButton->activeSelf());
  for (int bump = 1; bump <= 6; ++bump) {
    SCOPED_TRACE(bump);
    ASSERT_TRUE(SwipeAndSettle({2, 5}, Direction::up));
    EXPECT_EQ(Values()[0], std::min(bump, 5));
  }
  EXPECT_TRUE((*record().missionData->missions)[0].IsCompleted());
  EXPECT_TRUE(hud->redDotBuildCarButton->activeSelf()) << "a completed mission past level 3";
  EXPECT_TRUE(hud->collectBuildCarButton->activeSelf());
}

}  // namespace
}  // namespace gridlot
