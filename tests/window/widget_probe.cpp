/*
 * Gives the screenshot tests their grip on live widgets: it builds a red panel, reaches the HUD
 * and its popups through the running GameController, and searches object trees by name. The
 * lookups report a missing object as null or a default value, so a test can probe before the UI
 * exists.
 */
#include "widget_probe.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "session/game_controller.h"
#include "ui/game_ui_controller.h"
#include "ui/popup_garage_controller.h"
#include "ui/store_panel_controller.h"

namespace gridlot::testing_window {

GameObject* AddWidgetProbe() {
  Canvas* canvas = UiBuilder::MakeCanvas("WidgetProbe", 1000);
  UiBuilder(canvas).MakePanel("Red", Anchor::Stretch, {0, 0}, {0, 0}, Color::FromHex(0xFF0000));
  return canvas->gameObject();
}

HudCaption FindHudLevelCaption() {
  HudCaption caption;
  GameUIController* hud = GameController::instance ? GameController::instance->screens().gameUI.get() : nullptr;
  Text* text = hud ? hud->levelText.get() : nullptr;
  // Also taken when the HUD exists but its level text doesn't, so a null object covers both cases.
  if (!text) return caption;
  caption.object = text->gameObject();
  caption.text = text->text;
  caption.screenRect = text->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  return caption;
}

SkinScreens FindSkinScreens() {
  SkinScreens screens;
  GameUIController* hud = GameController::instance ? GameController::instance->screens().gameUI.get() : nullptr;
  if (!hud) return screens;
  screens.hud = hud->gameObject();
  if (PopupGarageController* garage = hud->popupGarageController.get()) screens.garage = garage->gameObject();
  if (StorePanelController* store = hud->storePanelController.get()) {
    screens.store = store->gameObject();
    // The reward popup is reached through the store, so without a store panel skinReward stays
    // null too.
    if (PopupSkinRewardController* reward = store->popupSkinRewardController.get())
      screens.skinReward = reward->gameObject();
  }
  return screens;
}

namespace {
GameObject* FindShownCounting(GameObject* root, const std::string& name, int& skip) {
  // An inactive object ends the search of its whole subtree.
  if (!root || !root->activeInHierarchy()) return nullptr;
  // Since skip is shared by reference across the recursion, matches count in pre-order, parent
  // before children. With skip 1, the first match lowers it to 0 and its children are searched
  // next; the second match is returned.
  if (root->name == name && skip-- == 0) return root;
  for (Transform* child : root->transform().children()) {
    if (GameObject* found = FindShownCounting(child->gameObject(), name, skip)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* FindShown(GameObject* root, const std::string& name, int nth) { return FindShownCounting(root, name, nth); }

Rect ScreenRectOf(GameObject* widget) {
  RectTransform* rect = widget ? widget->GetComponent<RectTransform>() : nullptr;
  // An empty Rect stands for both a null widget and one without a RectTransform.
  return rect ? rect->ScreenRect() : Rect{};
}

}  // namespace gridlot::testing_window
