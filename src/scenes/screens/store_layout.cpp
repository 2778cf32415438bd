/*
 * Lays out the skin store and the popup for a newly won skin on one canvas, and wires their
 * buttons. BuildStore makes the static widgets first, then attaches the store controller, gives it
 * the widgets and adds the press handlers. Skin cells are not made here: the controller receives a
 * function that builds one cell in a given grid, and each cell finds its place by counting the
 * live children already there. The reward popup comes last and is linked to the store controller.
 */
#include "scenes/screens/store_layout.h"

#include <string>

#include "platform/engine/game_object.h"
#include "scenes/screens/screen_widgets.h"
#include "ui/popup_skin_reward_controller.h"
#include "ui/store_panel_controller.h"
#include "ui/store_panel_skin_preview_cell_controller.h"

namespace gridlot {

namespace {

using namespace screens;

constexpr Vector2 kPanelSize{980, 1680};
constexpr Vector2 kCellSize{196, 196};
// Cells of 196 at a step of 212 leave 16 between neighbours.
constexpr float kCellStep = 212;
constexpr int kCellsPerRow = 4;

Text* MakeCaption(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position, Vector2 size, int fontSize,
                  Color color) {
  Text* text = where.MakeText(std::move(name), anchor, position, size, "", fontSize, color);
  text->bold = true;
  text->wrap = false;
  text->bestFit = true;
  // The text may shrink to half its size, for example from 50 to 25. Wrapping is off, so a long
  // number gets smaller instead of breaking onto a second line.
  text->minFontSize = fontSize / 2;
  return text;
}

// The cells of a grid fill it row by row in the order they are made.
int LiveChildren(const RectTransform* parent) {
  // Children marked as destroyed can still be in the list, so they are left out. Otherwise a grid
  // that was cleared and refilled would start its new cells after the old ones.
  int count = 0;
  for (const Transform* child : parent->gameObject()->transform().children()) {
    if (!child->gameObject()->isDestroyed()) ++count;
  }
  return count;
}

StorePanelSkinPreviewCellController* MakeCell(RectTransform* parent) {
  // The index must be taken before the button is made, because the new button becomes a child of
  // the same parent and would count itself.
  const int index = LiveChildren(parent);
  // Columns are centred on the grid and rows run downwards. Index 0 gives x = -318, y = 0; index 5
  // is column 1 of row 1 and gives x = -106, y = -212.
  const float x = (float(index % kCellsPerRow) - (kCellsPerRow - 1) / 2.0f) * kCellStep;
  const float y = -float(index / kCellsPerRow) * kCellStep;
  LabelledButton cell = UiBuilder(parent).MakeButton("skinPreviewCells", Anchor::Top, {x, y}, kCellSize, "", {},
                                                     Color::FromHex(0xf2f5fa), "panel_rounded");
  cell.image->sliceBorder = {36, 36, 36, 36};
  UiBuilder inside(cell.image);
  StorePanelSkinPreviewCellController* controller =
      cell.button->gameObject()->AddComponent<StorePanelSkinPreviewCellController>();
  // Children are drawn in the order they are made, so the order here matters: border, face, icon,
  // lock veil, red dot. The border is 208 wide and the face over it 188, so a ring of 10 shows
  // around the face when the border is on.
  Image* border =
      inside.MakePanel("selectedBorder", Anchor::Stretch, {0, 0}, {12, 12}, Color::FromHex(0x43b649), "panel_rounded");
  border->sliceBorder = {40, 40, 40, 40};
  border->raycastTarget = false;
  Image* face = inside.MakePanel("Face", Anchor::Stretch, {0, 0}, {-8, -8}, Color::FromHex(0xf2f5fa), "panel_rounded");
  face->sliceBorder = {32, 32, 32, 32};
  face->raycastTarget = false;
  controller->selectedBorder = border->gameObject();
  controller->skinPreviewIcon = MakeIcon(inside, "skinPreviewIcon", Anchor::Centre, {0, 0}, {170, 120}, "");
  // A light veil with the padlock in the corner, so a locked skin's look still reads.
  Image* lock = inside.MakePanel("lockImage", Anchor::Stretch, {0, 0}, {-8, -8}, Color::FromHex(0x1b2a4a, 0.22f),
                                 "panel_rounded");
  lock->sliceBorder = {32, 32, 32, 32};
  lock->raycastTarget = false;
  MakeIcon(UiBuilder(lock), "Icon", Anchor::BottomRight, {-6, 6}, {70, 70}, "icon_lock");
  controller->lockImage = lock->gameObject();
  controller->redDot = MakeRedDot(cell.image);
  // The handler holds a Ref and tests it at the time of the press, so a press does nothing once
  // the controller is gone.
  Ref<StorePanelSkinPreviewCellController> self = controller;
  cell.button->onClick.AddListener([self] {
    if (self) self->OnClick();
  });
  return controller;
}

RectTransform* MakeSection(const UiBuilder& panel, std::string name, float y, const std::string& term) {
  // The name is read here for the caption and moved only in the return below, so the two
  // statements must keep their order. The grid starts 90 below the caption.
  Text* caption = MakeLocalisedText(panel, name + "Title", Anchor::Top, {0, y}, {860, 70}, term, 46, TextDark());
  caption->color = Color::FromHex(0x5b6780);
  return panel.MakeRect(std::move(name), Anchor::Top, {0, y - 90}, {4 * kCellStep, 2 * kCellStep});
}

PopupSkinRewardController* BuildSkinReward(const UiBuilder& canvas) {
  PopupFrame frame = MakePopupFrame(canvas, "PopupSkinReward", {820, 900});
  UiBuilder panel = frame.inside();
  MakeLocalisedText(panel, "Title", Anchor::Top, {0, -60}, {700, 120}, "UI/New skin!", 76, TextDark());
  // Made before the icon so that it lies behind it. Both are centred at the same point, and the
  // glow is the larger of the two.
  Image* glow = panel.MakePanel("Glow", Anchor::Centre, {0, 40}, {560, 420}, Color::FromHex(0xfff4c2), "circle");
  glow->type = Image::Type::Simple;
  glow->raycastTarget = false;
  Image* icon = MakeIcon(panel, "imgSkinIcon", Anchor::Centre, {0, 40}, {480, 300}, "");
  LabelledButton okay =
      MakeBigButton(panel, "OnCloseClicked", Anchor::Bottom, {0, 70}, {520, kBigButtonHeight}, "UI/Ok", "button_green");
  // The okay button was made without a handler, because the popup it calls exists only from here
  // on.
  PopupSkinRewardController* popup = AttachPopup<PopupSkinRewardController>(frame);
  popup->imgSkinIcon = icon;
  Ref<PopupSkinRewardController> self = popup;
  okay.button->onClick.AddListener([self] {
    if (self) self->OnCloseClicked();
  });
  return popup;
}

}  // namespace

StoreLayout BuildStore(int sortingOrder) {
  StoreLayout layout;
  layout.canvas = UiBuilder::MakeCanvas("StoreCanvas", sortingOrder);
  UiBuilder canvas(layout.canvas);
  PopupFrame frame = MakePopupFrame(canvas, "StorePanel", kPanelSize);
  UiBuilder panel = frame.inside();

  Text* title = MakeLocalisedText(panel, "Title", Anchor::Top, {30, -40}, {440, 110}, "UI/Skin Store", 64, TextDark());
  title->bestFit = true;
  title->minFontSize = 36;
  Image* coins = panel.MakePanel("CoinPanel", Anchor::TopLeft, {36, -50}, {250, 90}, Color::FromHex(0x1b2a4a, 0.85f),
                                 "panel_pill");
  // Half the height of 90, so the ends of the pill are round.
  coins->sliceBorder = {45, 45, 45, 45};
  coins->raycastTarget = false;
  MakeIcon(UiBuilder(coins), "Icon", Anchor::Left, {8, 0}, {76, 76}, "icon_coin");
  Text* coinText = MakeCaption(UiBuilder(coins), "coinText", Anchor::Right, {-20, 0}, {150, 76}, 50, TextLight());
  // The handler is left empty and added at the end, when the store controller exists. The random
  // and video buttons are treated the same way.
  IconButton close = MakeIconButton(panel, "OnCloseClicked", Anchor::TopRight, {-30, -40}, "icon_close", {}, 110);

  RectTransform* missionCells = MakeSection(panel, "cellMissionParent", -180, "UI/Mission Skins");
  RectTransform* randomCells = MakeSection(panel, "cellRandomParent", -560, "UI/Random Skins");

  LabelledButton random =
      MakeBigButton(panel, "RandomOnClick", Anchor::Bottom, {0, 300}, {760, 190}, "UI/Random skin", "button_orange");
  // Lifts the lower edge of the caption by 70, which leaves the strip under it for the coin icon
  // and the price.
  random.label->rectTransform()->SetOffsetMax({0, -10});
  random.label->rectTransform()->SetOffsetMin({0, 70});
  MakeIcon(UiBuilder(random.image), "CoinIcon", Anchor::Bottom, {-60, 16}, {70, 70}, "icon_coin");
  Text* price =
      MakeCaption(UiBuilder(random.image), "randomPriceText", Anchor::Bottom, {40, 16}, {160, 70}, 52, TextLight());
  price->shadow = true;

  LabelledButton video =
      MakeBigButton(panel, "WatchAdOnClick", Anchor::Bottom, {0, 90}, {760, 170}, "UI/Free coins", "button_green");
  MakeIcon(UiBuilder(video.image), "VideoIcon", Anchor::Left, {40, 0}, {110, 110}, "icon_video");
  // The caption is kept clear of the icons on both sides. The video icon ends at 40 + 110 = 150,
  // inside the inset of 160, and the coin reaches 120 + 70 = 190 from the right, inside the inset
  // of 200.
  video.label->rectTransform()->SetOffsetMin({160, 0});
  video.label->rectTransform()->SetOffsetMax({-200, 0});
  MakeIcon(UiBuilder(video.image), "CoinIcon", Anchor::Right, {-120, 0}, {70, 70}, "icon_coin");
  Text* reward =
      MakeCaption(UiBuilder(video.image), "watchAdsForGoldText", Anchor::Right, {-30, 0}, {90, 80}, 52, TextLight());
  reward->shadow = true;
  // Over the button, not inside it, so that it takes the press while the offer waits.
  Image* cover = panel.MakePanel("adButtonCover", Anchor::Bottom, {0, 90}, {760, 170}, Color::FromHex(0x4a5160, 0.92f),
                                 "panel_pill");
  // Half of 170. The cover has the same position and size as the video button, so move or resize
  // the two together.
  cover->sliceBorder = {85, 85, 85, 85};
  MakeIcon(UiBuilder(cover), "Clock", Anchor::Left, {40, 0}, {100, 100}, "icon_clock");
  // The box is 200 narrower than the cover and shifted 40 to the right, so it runs from 140 to 700
  // and begins where the clock icon ends.
  Text* countdown =
      MakeCaption(UiBuilder(cover), "adRemainingCoolDown", Anchor::Stretch, {40, 0}, {-200, -40}, 64, TextLight());
  cover->gameObject()->SetActive(false);

  StorePanelController* store = AttachPopup<StorePanelController>(frame);
  store->randomPriceText = price;
  store->coinText = coinText;
  store->watchAdsForGoldText = reward;
  // Called by the controller whenever it wants another cell. A null parent gives a null cell, so
  // the caller has to allow for that.
  store->skinPreviewCellController = [](RectTransform* parent) { return parent ? MakeCell(parent) : nullptr; };
  store->cellMissionParent = missionCells;
  store->cellRandomParent = randomCells;
  store->adButtonCover = cover->gameObject();
  store->adRemainingCoolDown = countdown;
  Ref<StorePanelController> self = store;
  random.button->onClick.AddListener([self] {
    if (self) self->RandomOnClick();
  });
  video.button->onClick.AddListener([self] {
    if (self) self->WatchAdOnClick();
  });
  close.button->onClick.AddListener([self] {
    if (self) self->OnCloseClicked();
  });

  // Built after the store panel on the same canvas, so the reward popup is drawn over the store.
  layout.skinReward = BuildSkinReward(canvas);
  store->popupSkinRewardController = layout.skinReward;
  layout.store = store;
  return layout;
}

}  // namespace gridlot
