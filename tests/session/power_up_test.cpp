// The power-ups: destroy car (the item spent at the press, the pick, the magnet's wins, the
// ambulance rule) and the hint through the live solver (the marker over the right car, the item
// spent only when a move was found).
#include <gtest/gtest.h>

#include "field/outline.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "session/hint_controller.h"
#include "session/power_up_pannel_controller.h"
#include "session_fixture.h"
#include "solver/solver2.h"
#include "support/recorded_meta_game.h"
#include "ui/toast_game_play_controller.h"

namespace gridlot {
namespace {

// The tests press the power-up buttons through the panel's click handlers and follow the effects
// in the player record, the level counters, the analytics events and the screens. Tests that need
// stock write the item count into the record before Play. Destroy car runs in two steps, a press
// that opens the selection shown by this panel and a tap that picks the car and closes it. A hint
// runs from the press, which turns input off, through the solver to a marker or a toast, and input
// comes back with the answer. The helper reads whether the selection panel is active.
bool SelectPanelShown(PowerUpPannelController& powerUps) {
  return powerUps.selectCarToDestroyPanel->gameObject()->activeSelf();
}

// An empty stock turns both presses into a video offer for one item, and neither starts its
// power-up: no solve, no selection panel, input still on and no hint event.
TEST_F(SessionTest, WithNoItemTheButtonsOfferOneForAVideo) {
  Play(LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).Build());
  PowerUpPannelController& powerUps = *screens().powerUps;
  game.Frame();
  EXPECT_EQ(powerUps.txtHintItemCount->text, "x0");
  EXPECT_TRUE(powerUps.hintIconPlus->activeSelf()) << "the + badge of an empty stock";
  powerUps.OnClickItemHint();
  powerUps.OnClickItemDestroyCar();
  const auto& offers = recorded::VideoOffersInUse().requests;
  // The size is asserted before indexing. The offers stand in the order of the presses, hint
  // first.
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[0].helpItemType, HelpItemType::Hint);
  EXPECT_EQ(offers[1].helpItemType, HelpItemType::DestroyCar);
  EXPECT_EQ(offers[0].quantity, 1);
  EXPECT_FALSE(screens().solver->IsSolving()) << "no solve without an item";
  EXPECT_FALSE(SelectPanelShown(powerUps));
  EXPECT_TRUE(UITouchHandler::Enabled);
  EXPECT_TRUE(Events("hint_used").empty());
}

TEST(DestroyCar, OnePressSpendsOneItemAndThePickedCarCountsAsFreed) {
  // The first case leaves an ordinary car on the lot, so the win can come from the VIP car alone.
  // In the second the picked car is the only one, so the win comes from emptying the lot.
  struct Case {
    const char* name;
    Level level;
    Vector2Int picked;
  } cases[] = {
      {"the VIP car wins a VIP level", LevelBuilder({6, 8}).Car("VIP1x2", {2, 5}, 0).Car("Car1x2", {4, 5}, 0).Build(),
       {2, 5}},
      {"the last car wins by the empty lot", LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).Build(), {2, 5}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A new session for each case starts with its own record, counters and analytics, so the
    // counts of 1 below hold for both.
    SessionGame session;
    // With two in stock, a second press that also spent an item would leave 0 instead of 1.
    session.record().destroyCarItemCount = 2;
    session.Play(test.level);
    PowerUpPannelController& powerUps = *session.screens().powerUps;
    powerUps.OnClickItemDestroyCar();
    powerUps.OnClickItemDestroyCar();  // a second press while choosing does nothing
    EXPECT_EQ(session.record().destroyCarItemCount, 1);
    EXPECT_EQ(session.controller().counters.destroyCarUsed, 1);
    EXPECT_TRUE(powerUps.isUsingDestroyCar);
    EXPECT_TRUE(SelectPanelShown(powerUps));
    EXPECT_TRUE(UITouchHandler::instance->isInSelectMode);
    for (MovableController* car : LevelObjectsSpawner::movables) EXPECT_TRUE(car->outline->enabled());
    ASSERT_EQ(session.Events("destroycar_used").size(), 1u);
    EXPECT_EQ(Parameter(session.Events("destroycar_used")[0], "location"), "normal");

    ASSERT_TRUE(session.game.Tap(test.picked));
    EXPECT_FALSE(powerUps.isUsingDestroyCar) << "the pick ends the choice";
    EXPECT_FALSE(SelectPanelShown(powerUps));
    EXPECT_FALSE(UITouchHandler::instance->isInSelectMode);
    for (MovableController* car : LevelObjectsSpawner::movables) EXPECT_FALSE(car->outline->enabled());
    // The win is not immediate: the picked car is first carried off, so game time has to run
    // before the end is recorded.
    ASSERT_TRUE(session.game.RunUntil([&] { return session.controller().counters.isGameEnded; }, 5))
        << "the magnet lifts it";
    // The count is the same as after the press, so the pick and the win spend nothing more.
    EXPECT_EQ(session.record().destroyCarItemCount, 1);
    EXPECT_EQ(session.controller().counters.star, 1) << "it reached the road as far as the combo goes";
    ASSERT_EQ(session.Events("game_end").size(), 1u);
    EXPECT_EQ(Parameter(session.Events("game_end")[0], "destroycar_used"), "1");
    EXPECT_EQ(Parameter(session.Events("game_end")[0], "win"), "True");
  }
}

TEST_F(SessionTest, DestroyCarIsOffWhileAnAmbulanceIsOnTheLot) {
  // An item is in stock, so the button is off because of the ambulance and not for want of items.
  record().destroyCarItemCount = 1;
  Play(LevelBuilder({6, 8}).Car("Ambulance1x2", {2, 5}, 0).Car("Car1x2", {4, 5}, 0).Build());
  Button* button = screens().powerUps->btnDestroyCar.get();
  EXPECT_FALSE(button->interactable);
  ASSERT_TRUE(game.Swipe({2, 5}, Direction::up));
  ASSERT_TRUE(game.RunUntil([&] { return button->interactable; }, 5)) << "once it is leaving";
  // The button may come back as soon as the ambulance starts to leave, so the car may still exist.
  // Either state is accepted, as long as it is no longer simply parked.
  EXPECT_TRUE(game.Car({2, 5}) == nullptr || game.Car({2, 5})->IsFinishing);
}

// Car (1, 4) is boxed in by cones; car (4, 5) has a clear way north.
Level HintLevel() {
  // The 2-cell car at (1, 4) fills cells 4 and 5 of its column, so the cones at 3 and 6 touch it
  // at both ends. That leaves the car at (4, 5) as the one a hint can point to.
  return LevelBuilder({6, 8})
      .Car("Car1x2", {1, 4}, 0)
      .Obstacle("Cone1x1", {1, 3}, 0)
      .Obstacle("Cone1x1", {1, 6}, 0)
      .Car("Car1x2", {4, 5}, 0)
      .Build();
}

TEST_F(SessionTest, AHintOnTheLiveFieldMarksTheCarThatCanLeaveAndSpendsOneItem) {
  // Starting from two items makes the spending exact: the count must end at 1.
  record().hintItemCount = 2;
  Play(HintLevel());
  PowerUpPannelController& powerUps = *screens().powerUps;
  ToastGamePlayController* toast = ToastGamePlayController::Find();
  ASSERT_NE(toast, nullptr);

  powerUps.OnClickItemHint();
  EXPECT_FALSE(UITouchHandler::Enabled) << "no car moves while the solver works";
  EXPECT_TRUE(toast->IsShown());
  EXPECT_EQ(toast->txtToast->text, "I'm thinking...");
  ASSERT_EQ(Events("hint_used").size(), 1u);
  EXPECT_EQ(Parameter(Events("hint_used")[0], "level"), "0");
  ASSERT_TRUE(game.RunUntilRealtime([&] { return !screens().solver->IsSolving(); })) << "the solver answers";
  // The item count, toast and marker are read one frame after the solver has stopped, which gives
  // the game a step to act on the answer.
  game.Frame();

  EXPECT_EQ(record().hintItemCount, 1);
  EXPECT_EQ(controller().counters.hintUsed, 1);
  EXPECT_TRUE(UITouchHandler::Enabled);
  EXPECT_FALSE(toast->IsShown());
  HintController* marker = screens().hintMarker;
  ASSERT_TRUE(marker->IsShowing());
  const Vector3 car = game.Car({4, 5})->Position();
  // The marker slides along the swipe, so its z is checked against a range on each of 30 frames,
  // while x and height must stay fixed. The two cars stand in different columns, so x alone tells
  // which one is marked.
  for (int frame = 0; frame < 30; ++frame) {
    const Vector3 at = marker->transform()->position();
    EXPECT_NEAR(at.x, car.x, 1e-4) << "over the free car, not the boxed one";
    EXPECT_NEAR(at.y, HintController::kMarkerHeight, 1e-4);
    EXPECT_GE(at.z, car.z - HintController::kSwipeReach - 1e-4) << "a swipe north";
    EXPECT_LE(at.z, car.z + HintController::kSwipeReach + 1e-4);
    game.Frame();
  }
  ASSERT_TRUE(game.Swipe({4, 5}, Direction::up));
  EXPECT_FALSE(marker->IsShowing()) << "a swipe stops the hint";
  EXPECT_EQ(marker->transform()->position(), HintController::kParkedPosition);
}

// The lot holds just the boxed-in car, so the solver has no move to offer. The failed search must
// still give input back, or the player would be locked out of the level.
TEST_F(SessionTest, AHintThatFindsNothingKeepsTheItemAndSurrenders) {
  record().hintItemCount = 1;
  Play(LevelBuilder({6, 8}).Car("Car1x2", {1, 4}, 0).Obstacle("Cone1x1", {1, 3}, 0).Obstacle("Cone1x1", {1, 6}, 0).Build());
  screens().powerUps->OnClickItemHint();
  ASSERT_TRUE(game.RunUntilRealtime([&] { return !screens().solver->IsSolving(); }));
  game.Frame();
  EXPECT_EQ(record().hintItemCount, 1);
  EXPECT_EQ(controller().counters.hintUsed, 0);
  EXPECT_TRUE(UITouchHandler::Enabled);
  ToastGamePlayController* toast = ToastGamePlayController::Find();
  EXPECT_TRUE(toast->IsShown());
  // The toast that showed the thinking text now carries the result, so it stays up instead of
  // closing as it does after a found move.
  EXPECT_EQ(toast->txtToast->text, "I surrender, it should take more than 3 swipes to free a car");
  // The extra 0.1 s carries the clock past the moment the toast is due to close.
  game.Advance(Solver2::kSurrenderToastSeconds + 0.1);
  EXPECT_FALSE(toast->IsShown());
  EXPECT_FALSE(screens().hintMarker->IsShowing());
}

}  // namespace
}  // namespace gridlot
