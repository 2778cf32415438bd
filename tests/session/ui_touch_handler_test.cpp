// The press-and-drag path: a press picks the interactable car under the finger, a drag of more
// than 50 pixels sends the swipe once, a release taps the prop under it.
#include <gtest/gtest.h>

#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "platform/engine/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/input.h"
#include "session/game_controller.h"
#include "session/ui_touch_handler.h"
#include "session/world_space_button.h"
#include "support/game_harness.h"

namespace gridlot {
namespace {

// The length of the drag decides, not one axis: (36, 36) is about 50.9 pixels and moves the car,
// (30, 30) is about 42.4 and does not. Exactly 50 is still too short.
TEST(UITouchHandler, OnlyADragOfMoreThanFiftyPixelsMovesTheCar) {
  struct Case {
    Vector2 drag;
    bool moves;
  } cases[] = {
      {{0, 40}, false}, {{0, 50}, false}, {{0, 51}, true}, {{36, 36}, true}, {{30, 30}, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.drag.x << ", " << test.drag.y);
    GameHarness game;
    game.Play(game.Keep(LevelBuilder({6, 9}).Car("Car1x2", {2, 4}, 0).Build()));
    EXPECT_EQ(game.Drag({2, 4}, test.drag), test.moves);
    EXPECT_EQ(game.Car({2, 4})->isMoving, test.moves);
  }
}

TEST(UITouchHandler, OneSwipePerPressHowEverFarTheFingerGoes) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({6, 12}).Car("Car1x2", {2, 9}, 0).Build()));
  const Vector2 press = game.play().ScreenPoint(game.Car({2, 9})->Position());
  Input::InjectPointerDown(press.x, press.y);
  game.Frame();
  // Six moves of 30 pixels pass the threshold at the second one, 60 pixels, and go on to 180. The
  // further 120 pixels would be enough for more swipes, but the press has already sent its one.
  for (int step = 1; step <= 6; ++step) {
    Input::InjectPointerMove(press.x, press.y + 30.0f * step);
    game.Frame();
  }
  Input::InjectPointerUp(press.x, press.y + 180);
  game.Frame();
  EXPECT_EQ(game.Turn(), 1);
}

TEST(UITouchHandler, PressesThatFindNoInteractableCarDoNothing) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({6, 6}).Car("Car1x2", {1, 1}, 0).Car("Car1x2", {4, 1}, 0).Build()));
  // Empty ground.
  const Vector2 ground = game.play().ScreenPoint({3.0f, 0, 1.5f});
  Input::InjectPointerDown(ground.x, ground.y);
  game.Frame();
  Input::InjectPointerMove(ground.x, ground.y + 80);
  game.Frame();
  Input::InjectPointerUp(ground.x, ground.y + 80);
  game.Frame();
  EXPECT_EQ(game.Turn(), 0);
  // A car made non-interactable (as the tutorial does for every car but one).
  LevelObjectsSpawner::SetInteractables(game.Car({4, 1}));
  // Just the car handed to SetInteractables still answers; the same swipe works on it in the next
  // line.
  EXPECT_FALSE(game.Swipe({1, 1}, Direction::up));
  EXPECT_TRUE(game.Swipe({4, 1}, Direction::up));
  LevelObjectsSpawner::ResetInteractables();
  // Input switched off.
  UITouchHandler::Enabled = false;
  // This car has been made interactable again, so the refusal comes from the global switch.
  EXPECT_FALSE(game.Swipe({1, 1}, Direction::up));
}

TEST(UITouchHandler, TheFirstTouchOnTheHomeScreenStartsTheGame) {
  GameHarness game;
  // Boots without starting play, which leaves the game on its home screen.
  game.Boot(game.Keep(LevelBuilder({5, 5}).Car("Car1x2", {2, 1}, 0).Build()));
  ASSERT_TRUE(GameController::StartStage);
  Input::InjectPointerDown(540, 960);
  game.Frame();
  Input::InjectPointerUp(540, 960);
  game.Frame();
  EXPECT_FALSE(GameController::StartStage);
  // The touch that starts the game does nothing else: the level's one car is on the lot.
  EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
}

TEST(UITouchHandler, AReleaseTapsTheWorldSpaceButtonUnderIt) {
  GameHarness game;
  game.Play(game.Keep(LevelBuilder({5, 5}).Car("Car1x2", {0, 1}, 0).Build()));
  GameObject* prop = GameObject::Create("Prop");
  prop->layer = kWorldSpaceButtonLayer;
  prop->tag = "WorldSpaceButton";
  prop->AddComponent<BoxCollider>();
  auto* button = prop->AddComponent<WorldSpaceButton>();
  int taps = 0;
  button->onTap.AddListener([&] { ++taps; });
  prop->transform().SetPosition({3.5f, 0.5f, 2.5f});
  const Vector2 point = game.play().ScreenPoint({3.5f, 0.5f, 2.5f});
  game.Frame();
  Input::InjectPointerDown(point.x, point.y);
  game.Frame();
  // Released where it was pressed, so the drag has no length and counts as a tap, not a swipe.
  Input::InjectPointerUp(point.x, point.y);
  game.Frame();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(game.Turn(), 0);
}

}  // namespace
}  // namespace gridlot
