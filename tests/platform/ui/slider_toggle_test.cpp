/*
 * Drives sliders and toggles, partly through their setters and partly through injected touches,
 * and checks the values, events and rectangles that result. A touch is injected first and takes
 * effect in the next frame, and the play-field listener records the presses the UI lets through.
 * Listeners append to a local vector, so one comparison proves the order of the events and that no
 * extra one was raised.
 */
#include <gtest/gtest.h>

#include "platform/ui/toggle_group.h"
#include "ui_fixture.h"

namespace gridlot {
namespace {

using SliderTest = UiFixture;
using ToggleTest = UiFixture;

TEST_F(SliderTest, ValueIsClampedRoundedAndNotifiedOnlyWhenItChanges) {
  Slider* slider = ui().MakeSlider("Bar", Anchor::Centre, {0, 0}, {816, 56}, Color::Black(), Color::White(), 8);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->SetValue(0.625f);
  slider->SetValue(0.625f);  // unchanged: no event
  slider->SetValue(3.0f);    // clamped to 1
  slider->SetValueWithoutNotify(0.25f);
  EXPECT_EQ(seen, (std::vector<float>{0.625f, 1.0f}));
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);

  // The value is still 0.25 here. Raising the maximum raises no event because 0.25 still fits; the
  // next two calls change the value themselves, by rounding and by clamping, and so do notify.
  seen.clear();
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);  // 0.25 rounds to 0
  slider->SetValue(6.5f);         // half to even: 6
  slider->SetValue(7.4f);
  slider->SetMaxValue(5);         // 7 no longer fits
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 6.0f, 7.0f, 5.0f}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST_F(SliderTest, TheFillFollowsTheValue) {
  Slider* slider = ui().MakeSlider("Bar", Anchor::Centre, {0, 0}, {816, 56}, Color::Black(), Color::White(), 8);
  RectTransform* fill = slider->fillRect.get();
  slider->SetValue(0.625f);
  // The fill area is the bar less 8 pixels on each side: 800 wide from x = 140.
  Rect rect = fill->CanvasRect();
  // 0.625 of the 800 wide area is 500, and a height of 56 less 8 above and below leaves 40.
  EXPECT_NEAR(rect.x, 140, 0.01f);
  EXPECT_NEAR(rect.width, 500, 0.01f);
  EXPECT_NEAR(rect.height, 40, 0.01f);
  // Setting the direction is followed by an explicit refresh. The fill then hangs from the right
  // end: 940 - 500 = 440.
  slider->direction = Slider::Direction::RightToLeft;
  slider->UpdateVisuals();
  EXPECT_NEAR(fill->CanvasRect().x, 440, 0.01f);
  // A filled image is filled instead of stretched.
  Image* fill_image = fill->gameObject()->GetComponent<Image>();
  fill_image->type = Image::Type::Filled;
  slider->SetValue(0.875f);
  EXPECT_FLOAT_EQ(fill_image->fillAmount(), 0.875f);
}

TEST_F(SliderTest, AnInteractableSliderFollowsTheFingerAndAProgressBarDoesNot) {
  Slider* slider = ui().MakeSlider("Volume", Anchor::Centre, {0, 0}, {816, 56}, Color::Black(), Color::White(), 8);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The track runs from canvas x 140 to 940, screen 70 to 470, at screen height 480.
  Press({170, 480});  // a quarter along
  driver.Frame();
  EXPECT_TRUE(seen.empty()) << "made as a progress bar";
  EXPECT_TRUE(field.calls.empty()) << "but it still covers the play field";
  Release({170, 480});
  driver.Frame();

  // Screen x 170 is canvas x 340, so (340 - 140) / 800 = 0.25; 370 gives 600 / 800 = 0.75, and 900
  // is clamped to 1.
  slider->interactable = true;
  Press({170, 480});
  driver.Frame();
  Move({370, 470});  // three quarters, a little off the bar: the drag goes on
  driver.Frame();
  // Move and release share one frame, and the move's value must still arrive.
  Move({900, 470});  // beyond the end
  Release({900, 470});
  driver.Frame();
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

TEST_F(ToggleTest, AClickFlipsTheToggleAndShowsItsCheckmark) {
  Toggle* toggle = ui().MakeToggle("Vibration", Anchor::BottomLeft, {100, 100}, {120, 120}, true);
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  EXPECT_TRUE(toggle->graphic->enabled());
  Tap({80, 80});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(toggle->graphic->enabled());
  Tap({80, 80});
  EXPECT_TRUE(toggle->graphic->enabled());
  // The third tap raises no event, yet the disabled toggle still keeps it from the play field.
  toggle->interactable = false;
  Tap({80, 80});
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_TRUE(field.calls.empty());
}

TEST_F(ToggleTest, AGroupKeepsOneToggleOn) {
  auto* group = ui().MakeRect("Tabs", Anchor::Stretch, {0, 0}, {0, 0})->gameObject()->AddComponent<ToggleGroup>();
  UiBuilder tabs(group);
  Toggle* first = tabs.MakeToggle("Challenges", Anchor::BottomLeft, {0, 0}, {200, 200}, true);
  Toggle* second = tabs.MakeToggle("Easy", Anchor::BottomLeft, {400, 0}, {200, 200}, false);
  first->SetGroup(group);
  second->SetGroup(group);
  std::vector<std::string> seen;
  first->onValueChanged.AddListener([&](bool on) { seen.push_back(on ? "first on" : "first off"); });
  second->onValueChanged.AddListener([&](bool on) { seen.push_back(on ? "second on" : "second off"); });

  // Canvas point (500, 100) is the middle of the second toggle. The one being replaced reports off
  // before the new one reports on.
  Tap(UiFixture::Screen({500, 100}));
  EXPECT_EQ(seen, (std::vector<std::string>{"first off", "second on"}));
  Tap(UiFixture::Screen({500, 100}));  // the one that is on cannot be clicked off
  EXPECT_TRUE(second->isOn());
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{second}));

  // With switching off allowed, the same tap now leaves the group with none on.
  group->allowSwitchOff = true;
  Tap(UiFixture::Screen({500, 100}));
  EXPECT_FALSE(group->AnyTogglesOn());
  first->SetIsOn(true);
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{first}));
}

}  // namespace
}  // namespace gridlot
