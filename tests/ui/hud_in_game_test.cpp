/*
 * Runs the HUD over a real game scene to check which presses the widgets keep and which reach the
 * lot, and what closing the challenge list does in either game mode. A test first boots or plays
 * the two-car level, then calls BuildScreens, then links the popup it needs to the HUD's
 * controller. Input is injected as raw pointer or back key events and takes effect in the next
 * frame. Results are read from the static state of GameController and LevelController and from the
 * harness.
 */
#include <gtest/gtest.h>

#include "field/level_objects_spawner.h"
#include "platform/engine/game_object.h"
#include "platform/ui/input.h"
#include "content/content.h"
#include "scenes/screens/challenge_screens_layout.h"
#include "scenes/screens/hud_layout.h"
#include "scenes/screens/screen_widgets.h"
#include "scenes/screens/service_popups_layout.h"
#include "session/game_controller.h"
#include "session/level_controller.h"
#include "support/game_harness.h"
#include "ui/challenge_panel_controller.h"
#include "ui/game_ui_controller.h"
#include "ui/popup_base_controller.h"

namespace gridlot {
namespace {

// The HUD over the real game scene: presses on its buttons stay off the field.
struct HudInGameTest : testing::Test {
  GameHarness game;
  // Initialised through game, so it has to stay declared after it. The two cars start at {2, 5}
  // and {4, 5}, the cells the tests use to address them.
  const Level& level = game.Keep(LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).Car("Car1x2", {4, 5}, 0).Build());

  GameHudLayout hud;
  PopupBaseController* popup = nullptr;
  ChallengePanelController* challengeList = nullptr;

  // Makes the screens but leaves the HUD's popup links to the test, because each test needs a
  // different one. Call it once the level is running.
  void BuildScreens() {
    BuildServicePopups();
    hud = BuildGameHud();
    Canvas* popups = UiBuilder::MakeCanvas("Popups", 20);
    popup = screens::AttachPopup<PopupBaseController>(screens::MakePopupFrame(UiBuilder(popups), "List", {800, 900}));
    challengeList = BuildChallengeScreens(&game.content().levelDatabase, &game.content().gameInformation).panel;
  }
  // Press and release fall in separate frames, so the event system sees a full click and not both
  // events at once.
  void Tap(Vector2 screen) {
    Input::InjectPointerDown(screen.x, screen.y);
    game.Frame();
    Input::InjectPointerUp(screen.x, screen.y);
    game.Frame();
  }
  void BackKey() {
    Input::InjectBackKey();
    game.Frame();
  }
  // Works in screen coordinates, the same space the injected pointer uses. A rect at x 100 with
  // width 200 gives 200.
  static Vector2 CentreOf(const Component* widget) {
    const Rect rect = widget->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
  }
};

TEST_F(HudInGameTest, APressOnAButtonLeavesTheHomeScreenUpAndOneOnTheLotStartsTheGame) {
  game.Boot(level);
  BuildScreens();
  hud.gameUI->popupSettingController = popup;
  game.Frame();
  // StartStage is true while the home screen is up. Without this check the later expectation that
  // a button press leaves it true could pass for the wrong reason.
  ASSERT_TRUE(GameController::StartStage);

  Tap(CentreOf(hud.gameUI->btnSetting.get()));
  EXPECT_TRUE(popup->IsShowing());
  EXPECT_TRUE(GameController::StartStage) << "the press did not reach the touch handler";
  // Gives the popup time to finish opening before the back key, and then the same time to finish
  // closing.
  game.Advance(0.4);
  BackKey();
  game.Advance(0.4);
  ASSERT_FALSE(popup->IsShowing());

  Tap({540, 1000});
  EXPECT_FALSE(GameController::StartStage) << "the first touch on the lot leaves the home screen";
}

TEST_F(HudInGameTest, ClosingTheChallengeListDuringANormalLevelWithCarsKeepsTheLevel) {
  game.Play(level);
  BuildScreens();
  hud.gameUI->challengePanelController = challengeList;
  ASSERT_TRUE(game.Swipe({2, 5}, Direction::up)) << "a swipe on a car reaches it under the HUD";
  game.RunUntilQuiet();
  // One of the two cars has left, so one movable remains. With none left the level could be
  // finishing by itself, which would hide what closing the list does.
  ASSERT_EQ(game.FreedCount(), 1);
  const int turn = game.Turn();
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 1);

  Tap(CentreOf(hud.gameUI->btnChallenge.get()));
  EXPECT_TRUE(challengeList->IsShowing());
  game.Advance(0.4);
  BackKey();
  // Waits well past the closing animation, so that a delayed finish of the level would show up
  // too.
  game.Advance(1.0);
  EXPECT_FALSE(challengeList->IsShowing());
  EXPECT_FALSE(LevelController::isFinishingLevel);
  EXPECT_EQ(game.Turn(), turn);
  EXPECT_NE(game.Car({4, 5}), nullptr) << "the level goes on unchanged";
  EXPECT_FALSE(challengeList->onCloseClicked) << "the close action clears itself";
}

TEST_F(HudInGameTest, ClosingTheChallengeListInAChallengeReturnsToNormalLevelsAtOnce) {
  game.Play(level);
  BuildScreens();
  hud.gameUI->challengePanelController = challengeList;
  GameController::gameMode = GameMode::Challenge;
  // The mode is set directly, so the HUD has to be told to swap its buttons before the one that
  // leaves the challenge can be tapped.
  hud.gameUI->RefreshUINormalOrChallengeMode();
  Tap(CentreOf(hud.gameUI->backOfChallengeMode.get()));
  ASSERT_TRUE(challengeList->IsShowing());
  game.Advance(0.4);
  // No time is advanced after the key's own frame: the mode, the level and the HUD must all have
  // changed before the list finishes its closing animation.
  BackKey();
  EXPECT_EQ(GameController::gameMode, GameMode::NormalLevel);
  EXPECT_TRUE(LevelController::isFinishingLevel) << "the challenge is left at once";
  EXPECT_TRUE(hud.gameUI->btnChallenge->gameObject()->activeSelf()) << "the HUD is back in its normal look";
  EXPECT_FALSE(hud.gameUI->backOfChallengeMode->gameObject()->activeSelf());
}

}  // namespace
}  // namespace gridlot
