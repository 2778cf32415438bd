/*
 * Builds the HUD, the end-of-level panels and the service popups together and checks rules that
 * hold across them: captions are translated, buttons are big enough, panels are centred and the
 * lot stays free. OpenEverything fills in the counters and opens the panels, after which most
 * tests search the engine for the widgets of one type and measure them. Sizes and positions are in
 * canvas units on a 1080 by 1920 canvas, with y growing upwards. The last test opens just the HUD,
 * as an open panel's backdrop would cover the lot.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/content.h"
#include "scenes/screens/end_of_level_panels_layout.h"
#include "scenes/screens/hud_layout.h"
#include "scenes/screens/service_popups_layout.h"
#include "screens_fixture.h"
#include "support/game_harness.h"
#include "ui/game_ui_controller.h"
#include "ui/localised_text.h"
#include "ui/hit_robot_panel_controller.h"
#include "ui/out_of_move_panel_controller.h"
#include "ui/out_of_time_panel_controller.h"
#include "ui/popup_notice_controller.h"
#include "ui/popup_win_controller.h"
#include "ui/toast_game_play_controller.h"

namespace gridlot {
namespace {

// Every screen built and opened at once, as a player would meet them.
struct LayoutsTest : ScreensFixture {
  // Members are initialised in the order they are declared, so the HUD is built first, then the
  // panels, then the services.
  GameHudLayout hud = BuildGameHud();
  EndOfLevelPanels panels = BuildEndOfLevelPanels(&GameHarness::ShippedContent()->gameInformation);
  ServicePopups services = BuildServicePopups();

  // Gives the counters sample values so that their texts hold real content, and ends with a wait
  // of 0.3 s so that measurements are not taken at the start of the opening animations.
  void OpenEverything() {
    hud.gameUI->SetLevelText(GameMode::NormalLevel, 0);
    hud.gameUI->SetMoveUsed(true, 3, 20, 9999, false, false);
    hud.gameUI->SetTimeText(true, 75);
    hud.gameUI->ShowToastNewChallenge();
    panels.win->TaskDoWhenUserClickNextLevel = [](bool) {};
    panels.outOfMove->Show(4, false);
    panels.outOfTime->Show();
    panels.hitRobot->Show();
    services.notice->Show("", Localised("UI/Quit Game?"), Localised("UI/Yes"), Localised("UI/No"), {}, {});
    Seconds(0.3);
  }
  static Rect CanvasRectOf(const Component* widget) {
    return widget->gameObject()->GetComponent<RectTransform>()->CanvasRect();
  }
};

TEST_F(LayoutsTest, EveryShownTextIsLocalisedOrAValue) {
  OpenEverything();
  const std::vector<Text*> texts = engine.FindObjectsOfType<Text>();
  // An empty list would let the loop below pass without checking a single text.
  ASSERT_FALSE(texts.empty()) << "the opened screens show texts";
  for (Text* text : texts) {
    // Searching backwards from position 0 can match only at the very start. "UI/Yes" gives 0 and
    // fails, while "Yes" gives npos and passes.
    EXPECT_EQ(text->text.rfind("UI/", 0), std::string::npos)
        << text->gameObject()->name << " shows the bare term " << text->text;
  }
}

TEST_F(LayoutsTest, PopupButtonsAreLargeAndHudButtonsAreAtLeastThumbSized) {
  OpenEverything();
  const std::vector<Button*> buttons = engine.FindObjectsOfType<Button>();
  ASSERT_FALSE(buttons.empty()) << "the opened screens show buttons";
  for (Button* button : buttons) {
    const Rect rect = CanvasRectOf(button);
    // The limit applies to both sides, so a wide but flat button fails as well.
    EXPECT_GE(rect.height, 120.0f) << button->gameObject()->name;
    EXPECT_GE(rect.width, 120.0f) << button->gameObject()->name;
  }
}

TEST_F(LayoutsTest, PanelsAreCentredOverABackdropThatCoversTheScreen) {
  OpenEverything();
  const PopupBaseController* popups[] = {panels.outOfMove, panels.outOfTime, panels.hitRobot, services.notice};
  for (const PopupBaseController* popup : popups) {
    const Rect content = popup->panelContent->CanvasRect();
    // The centre of the canvas is 1080 / 2 = 540 by 1920 / 2 = 960. A panel 800 wide must
    // therefore start at x 140, give or take half a unit.
    EXPECT_NEAR(content.x + content.width / 2, 540.0f, 0.5f) << popup->gameObject()->name;
    EXPECT_NEAR(content.y + content.height / 2, 960.0f, 0.5f) << popup->gameObject()->name;
    const Rect backdrop = CanvasRectOf(popup->imgBackground.get());
    EXPECT_EQ(backdrop.width, 1080.0f);
    EXPECT_EQ(backdrop.height, 1920.0f);
  }
}

TEST_F(LayoutsTest, TheHudKeepsItsCountersAtTheTopAndThePowerUpsAtTheBottom) {
  hud.gameUI->SetLevelText(GameMode::NormalLevel, 0);
  hud.gameUI->SetMoveUsed(true, 3, 20, 9999, false, false);
  hud.gameUI->SetTimeText(true, 75);
  hud.gameUI->SetSpecificCarTypeCount(0, 3, 3, 2);
  hud.gameUI->ShowToastNewChallenge();
  hud.gamePlayToast->ShowToast("I'm thinking...", 10, false);
  Seconds(0.1);
  // Compares the lower edge, so the whole counter lies above the limit.
  EXPECT_GT(CanvasRectOf(hud.gameUI->levelText.get()).y, 1700.0f);
  EXPECT_GT(CanvasRectOf(hud.gameUI->moveLeftText.get()).y, 1550.0f);
  // Compares the upper edge, so the whole button lies below 400, clear of the area probed further
  // down.
  EXPECT_LT(CanvasRectOf(hud.hint.button).max().y, 400.0f);
  EXPECT_LT(CanvasRectOf(hud.destroyCar.button).max().y, 400.0f);
  // Nothing in between takes a press: the lot stays free for swipes.
  for (float y = 500; y <= 1400; y += 100) {
    // Probes 10 rows of 9 points, 90 in all, across the middle of the screen. A widget that takes
    // presses there would swallow swipes meant for the cars.
    for (float x = 100; x <= 980; x += 110) {
      EXPECT_EQ(events->WidgetAt({x, y}), nullptr) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace gridlot
