/*
 * Drives the HUD's toast and progress bar frame by frame on a simulated clock, outside a real
 * game. MakeBar assembles a bar by hand, with its caption optional, and the toast comes out of
 * BuildGameHud. The tests set a value or show a message, let frames or seconds pass, then read the
 * widgets' public fields. Timing matters throughout, since hides and tweens advance only while the
 * clock is driven.
 */
#include <gtest/gtest.h>

#include "scenes/screens/hud_layout.h"
#include "screens_fixture.h"
#include "ui/progress_bar_controller.h"
#include "ui/toast_game_play_controller.h"

namespace gridlot {
namespace {

struct HudHelpersTest : ScreensFixture {
  ProgressBarController* MakeBar(bool withCaption) {
    Slider* slider = ui().MakeSlider("Bar", Anchor::Centre, {0, 0}, {600, 60}, Color::Black(), Color::White());
    ProgressBarController* bar = slider->gameObject()->AddComponent<ProgressBarController>();
    bar->slider = slider;
    if (withCaption) bar->txtProgress = UiBuilder(slider).MakeText("Caption", Anchor::Stretch, {0, 0}, {0, 0}, "");
    return bar;
  }
};

TEST_F(HudHelpersTest, TheGamePlayToastRegistersOnItsFirstFrameAndShowsWithOrWithoutBackground) {
  GameHudLayout hud = BuildGameHud();
  ToastGamePlayController* toast = hud.gamePlayToast;
  EXPECT_EQ(ToastGamePlayController::Find(), toast) << "found while still hidden";
  toast->ShowToast("I'm thinking...", 100000, false);
  driver.Frame();
  EXPECT_EQ(ToastGamePlayController::Instance, toast);
  EXPECT_EQ(toast->txtToast->text, "I'm thinking...");
  EXPECT_FLOAT_EQ(toast->ToastBackground->color.a, 0.0f);
  toast->HideToast(0);
  driver.Frame();
  EXPECT_FALSE(toast->IsShown()) << "0 hides on the next frame";

  toast->ShowToast("I surrender", 2, true);
  EXPECT_EQ(toast->ToastBackground->color, (Color{0, 0, 0, 0.8f}));
  // The second toast starts 1.5 s into the first. The check at 2.5 s lies past the first hide, due
  // at 2.0 s, and the one at 3.6 s lies past the second, due at 3.5 s.
  Seconds(1.5);
  toast->ShowToast("again", 2, true);  // cancels the first hide
  Seconds(1.0);
  EXPECT_TRUE(toast->IsShown());
  Seconds(1.1);
  EXPECT_FALSE(toast->IsShown());
}

TEST_F(HudHelpersTest, TheProgressBarShowsValueOverMaximum) {
  ProgressBarController* bar = MakeBar(true);
  bar->SetData(3, 10);
  EXPECT_EQ(bar->txtProgress->text, "3/10");
  EXPECT_FLOAT_EQ(bar->slider->value(), 0.3f);
  ProgressBarController* bare = MakeBar(false);
  bare->SetData(1, 4);
  EXPECT_FLOAT_EQ(bare->slider->value(), 0.25f) << "without a caption only the bar is set";
}

TEST_F(HudHelpersTest, TheProgressBarCountsToItsNextValueInHalfASecond) {
  ProgressBarController* bar = MakeBar(true);
  bar->SetData(2, 10);
  bar->StartRoutine(bar->TweenValue(7));
  Seconds(0.26);
  // The bar runs from 2/10 to 7/10, so about half way through it must lie strictly between 0.2 and
  // 0.7.
  EXPECT_GT(bar->slider->value(), 0.2f);
  EXPECT_LT(bar->slider->value(), 0.7f);
  // The expected caption is worked out from the slider itself, so the two must agree in the same
  // frame: a slider at 0.45 goes with "4/10".
  EXPECT_EQ(bar->txtProgress->text, std::to_string(int(bar->slider->value() * 10)) + "/10")
      << "the caption is the value truncated";
  Seconds(0.3);
  EXPECT_EQ(bar->txtProgress->text, "7/10");
  EXPECT_FLOAT_EQ(bar->slider->value(), 0.7f);
  EXPECT_EQ(bar->currentProgress, 7);
}

}  // namespace
}  // namespace gridlot
