// Cars and obstacles stand where the grid convention puts them, and read back to their cell.
#include <gtest/gtest.h>

#include "content/level.h"
#include "field/ambulance_controller.h"
#include "field/movable_controller.h"
#include "field/obstacle_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "session/game_controller.h"
#include "support/game_harness.h"

namespace gridlot {
namespace {

// Loads small levels and checks where cars, obstacles and the ambulance counter end up. A level
// cell holds a car's front: columns grow with x, rows run against z, and the body trails behind
// its heading. At angle 0 the car at {3, 5} covers rows 5 and 6, so its centre is z = 8 - 6 = 2;
// at 90 it covers columns 2 and 3, so its centre is x = 3.
TEST(Placement, CarsStandOnTheirCellsAtEveryAngle) {
  struct Case {
    const char* kind;
    Vector2Int cell;
    int angle;
    Vector3 centre;  // on a lot 8 rows deep
  } cases[] = {
      {"Car1x2", {3, 5}, 0, {3.5f, 0, 8 - 6}},
      {"Car1x2", {3, 5}, 90, {3.0f, 0, 8 - 5.5f}},
      {"Car1x2", {3, 5}, 180, {3.5f, 0, 8 - 5.0f}},
      {"Car1x2", {3, 5}, 270, {4.0f, 0, 8 - 5.5f}},
      {"Car1x2", {3, 5}, -90, {4.0f, 0, 8 - 5.5f}},
      {"Bus2x3", {1, 2}, 0, {2.0f, 0, 8 - 3.5f}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.kind << " at angle " << test.angle);
    GameHarness game;
    game.Play(game.Keep(LevelBuilder({8, 8}).Car(test.kind, test.cell, test.angle).Build()));
    const MovableController* car = game.Car(test.cell);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(ApproximatelyEqual(car->Position(), test.centre)) << car->Position().x << ", " << car->Position().z;
    // Compares the angles modulo a full turn, so that -90 matches a reading of 270.
    EXPECT_NEAR(Mathf::DeltaAngle(car->Euler().y, float(test.angle)), 0.0f, 1e-3f);
    // The centre lies off the middle of the front cell, so the way back has to undo the offset for
    // the car's angle.
    EXPECT_EQ(game.CarCell(test.cell), std::optional<Vector2Int>(test.cell));
    EXPECT_FALSE(car->isMoving);
    EXPECT_TRUE(car->IsInteractable);
  }
}

TEST(Placement, ObstaclesStandOnTheirCells) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({8, 8}).Obstacle("Barrier1x3", {2, 1}, 90).Obstacle("BollardGreen_3x1", {0, 6}, 0).Build()));
  // A 1 x 3 barrier at 90 covers columns 0..2 of row 1; the bollard row columns 0..2 of row 6.
  EXPECT_TRUE(ApproximatelyEqual(game.ObstacleAt({2, 1})->Position(), {1.5f, 0, 8 - 1.5f}));
  EXPECT_TRUE(ApproximatelyEqual(game.ObstacleAt({0, 6})->Position(), {1.5f, 0, 8 - 6.5f}));
  EXPECT_TRUE(game.ObstacleAt({0, 6})->isRedGreenBollard);
}

TEST(AmbulanceCounter, ShowsTheMovesLeftAsANumberAndAFill) {
  GameHarness game;
  Level level = LevelBuilder({5, 5}).Car("Ambulance1x2", {2, 2}, 0).Build();
  level.maximumAmbulanceMove = 12;
  game.Play(game.Keep(level));
  const AmbulanceController* counter = game.Car({2, 2})->gameObject()->GetComponent<AmbulanceController>();
  ASSERT_NE(counter, nullptr);
  // Sets the count directly instead of driving any moves; the frame after it brings the display up
  // to date. The fill is moves left over the level's maximum, 3 / 12 = 0.25.
  GameController::instance->counters.ambulanceMoveLeft = 3;
  game.Frame();
  EXPECT_EQ(counter->txtMoveValue->text, "3");
  EXPECT_FLOAT_EQ(counter->sliderValue->fillAmount(), 0.25f);
}

}  // namespace
}  // namespace gridlot
