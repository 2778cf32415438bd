/*
 * Checks how canvas groups act on the widgets below them and what the draw list hands to the
 * renderer. A group's alpha, interactable and blocksRaycasts are combined with those of the groups
 * above it; the result dims graphics, disables buttons or lets presses fall through to whatever
 * lies behind. The fixture supplies the canvas, the event system and a play field that records the
 * presses reaching it. The canvas is 1080 x 1920 on a 540 x 960 screen, so canvas values are
 * halved on screen.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_draw_list.h"
#include "ui_fixture.h"

namespace gridlot {
namespace {

using CanvasGroupTest = UiFixture;
using Calls = std::vector<std::string>;

// Null when the graphic has no entry in the list. The result points into the list's items, so use
// it before the list is built again.
const UiDrawItem* ItemOf(const UiDrawList& list, const Graphic* graphic) {
  for (const UiDrawItem& item : list.items()) {
    if (item.graphic == graphic) return &item;
  }
  return nullptr;
}

TEST_F(CanvasGroupTest, NestedGroupsMultiplyAlphaAndAllMustAllowInteraction) {
  Image* outer = ui().MakePanel("Outer", Anchor::Stretch, {0, 0}, {0, 0}, Color::White());
  Image* inner = UiBuilder(outer).MakePanel("Inner", Anchor::Centre, {0, 0}, {400, 400}, Color{1, 1, 1, 0.8f});
  CanvasGroup* outer_group = UiBuilder::AddGroup(outer, 0.5f);
  CanvasGroup* inner_group = UiBuilder::AddGroup(inner, 0.5f);

  UiDrawList list;
  list.Build(engine);
  ASSERT_NE(ItemOf(list, inner), nullptr);
  EXPECT_FLOAT_EQ(ItemOf(list, outer)->color.a, 0.5f);
  EXPECT_FLOAT_EQ(ItemOf(list, inner)->color.a, 0.2f) << "0.8 x 0.5 x 0.5";
  // The combined state covers the groups alone, 0.5 x 0.5; the image's own 0.8 enters only in the
  // draw item.
  EXPECT_FLOAT_EQ(CanvasGroup::Combined(inner->gameObject()).alpha, 0.25f);

  struct Case {
    bool outerInteractable, innerInteractable, outerBlocks, innerBlocks;
    bool interactable, blocks;
  } cases[] = {
      {true, true, true, true, true, true},
      {false, true, true, true, false, true},  // an inner group cannot switch back on what an outer one switched off
      {true, false, true, true, false, true},
      {true, true, false, true, true, false},
      {true, true, true, false, true, false},
  };
  // Each pass sets all four flags, so no case depends on the one before it. Both expected values
  // are the logical AND of the outer and the inner flag.
  for (const Case& c : cases) {
    outer_group->interactable = c.outerInteractable;
    inner_group->interactable = c.innerInteractable;
    outer_group->blocksRaycasts = c.outerBlocks;
    inner_group->blocksRaycasts = c.innerBlocks;
    CanvasGroup::State state = CanvasGroup::Combined(inner->gameObject());
    EXPECT_EQ(state.interactable, c.interactable);
    EXPECT_EQ(state.blocksRaycasts, c.blocks);
  }
  // A disabled group has no effect.
  outer_group->SetEnabled(false);
  // Only the inner group's 0.5 is left, where both together gave 0.25.
  EXPECT_FLOAT_EQ(CanvasGroup::Combined(inner->gameObject()).alpha, 0.5f);
}

TEST_F(CanvasGroupTest, AButtonUnderANonInteractableGroupIgnoresPressesButStillTakesThem) {
  int clicks = 0;
  Image* hud = ui().MakePanel("Hud", Anchor::Stretch, {0, 0}, {0, 0}, Color::Clear());
  // The panel covers the whole canvas and would take presses itself; with this off, only the
  // button's face is there to be hit.
  hud->raycastTarget = false;
  CanvasGroup* group = UiBuilder::AddGroup(hud);
  LabelledButton made = CountingButton(UiBuilder(hud), "Hint", {100, 100}, {200, 100}, &clicks);
  group->interactable = false;  // objects animating in: the HUD is switched off
  driver.Frame();
  EXPECT_EQ(made.button->currentState(), Selectable::State::Disabled);
  EXPECT_EQ(made.image->transitionTint, made.button->colors.disabledColor);
  Tap({100, 75});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(field.calls.empty()) << "the button's face still covers the play field";

  // A press that began while switched off does not click when the group comes back on.
  Press({100, 75});
  driver.Frame();
  // The group is on again before the release arrives, so the click has to be refused because of
  // how the press began, not because of the state at release.
  group->interactable = true;
  Release({100, 75});
  driver.Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(made.image->transitionTint, made.button->colors.normalColor);
  Tap({100, 75});
  EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasGroupTest, AButtonUnderANonBlockingGroupLetsThePressThrough) {
  int clicks = 0, behind = 0;
  // Made before the HUD, so it lies behind it and gets a press only when the HUD lets one through.
  CountingButton(ui(), "Behind", {0, 0}, {400, 400}, &behind);
  Image* hud = ui().MakePanel("Hud", Anchor::Stretch, {0, 0}, {0, 0}, Color::Clear());
  CanvasGroup* group = UiBuilder::AddGroup(hud);
  CountingButton(UiBuilder(hud), "Garage", {600, 600}, {200, 100}, &clicks);
  CountingButton(UiBuilder(hud), "Hint", {100, 100}, {200, 100}, &clicks);
  // The garage opens: the HUD fades, stops reacting and lets touches through.
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  // Canvas (700, 650) is screen (350, 325): inside the garage button (600..800, 600..700) but
  // outside the one behind (0..400), so the play field gets the press.
  Tap(Screen({700, 650}));
  EXPECT_EQ(field.calls, (Calls{"press 350,325", "release 350,325"}));
  EXPECT_FALSE(events->IsPointerOverWidget(Screen({700, 650})));
  Tap(Screen({200, 150}));  // over the HUD's hint button and the button behind it
  EXPECT_EQ(behind, 1);
  EXPECT_EQ(clicks, 0);
  group->alpha = 1;
  group->interactable = true;
  group->blocksRaycasts = true;
  Tap(Screen({200, 150}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(behind, 1);
}

TEST_F(CanvasGroupTest, DrawOrderAndColoursAreReadableForTheRenderer) {
  Image* panel = ui().MakePanel("Panel", Anchor::Centre, {0, 0}, {800, 600}, Color::FromHex(0xffffff), "panel_rounded");
  panel->sliceBorder = {40, 40, 40, 40};
  Text* title = UiBuilder(panel).MakeText("Title", Anchor::Top, {0, -40}, {700, 100}, "UI/Level failed!", 64);
  title->outline = true;
  LabelledButton ok = UiBuilder(panel).MakeButton("Ok", Anchor::Bottom, {0, 40}, {400, 140}, "OK");
  Canvas* top = UiBuilder::MakeCanvas("Toast", 10, {540, 960});
  Text* toast = UiBuilder(top).MakeText("Toast", Anchor::Centre, {0, 0}, {600, 100}, "hello");
  // An inactive object must leave no entry in the list, so this name is absent from the expected
  // order.
  ui().MakePanel("Hidden", Anchor::Centre, {0, 0}, {10, 10}, Color::White())->gameObject()->SetActive(false);

  UiDrawList list;
  list.Build(engine);
  std::vector<std::string> order;
  for (const UiDrawItem& item : list.items()) order.push_back(item.graphic->gameObject()->name);
  // Parents come before their children and siblings follow in the order they were made; the canvas
  // with sorting order 10 comes last, on top.
  EXPECT_EQ(order, (std::vector<std::string>{"Panel", "Title", "Ok", "Label", "Toast"}));
  const UiDrawItem* panel_item = ItemOf(list, panel);
  // The canvas centre is (540, 960); taking off half of 800 x 600 gives the corner (140, 660).
  EXPECT_EQ(panel_item->canvasRect, (Rect{140, 660, 800, 600}));
  EXPECT_EQ(panel_item->screenRect, (Rect{70, 330, 400, 300}));
  EXPECT_EQ(panel->type, Image::Type::Sliced);
  // The panel's top edge is at 660 + 600 = 1260. The title's top lies 40 below it at 1220, and its
  // height of 100 puts the lower edge at 1120.
  EXPECT_EQ(ItemOf(list, title)->canvasRect, (Rect{190, 1120, 700, 100}));
  // The label fills its button, whose lower edge is 40 above the panel's: 660 + 40 = 700.
  EXPECT_EQ(ItemOf(list, ok.label)->canvasRect, (Rect{340, 700, 400, 140}));
  EXPECT_EQ(ItemOf(list, toast)->canvas, top);
}

}  // namespace
}  // namespace gridlot
