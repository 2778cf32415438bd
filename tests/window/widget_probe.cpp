#include "widget_probe.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "session/game_controller.h"
#include "ui/game_ui_controller.h"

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
  if (!text) return caption;
  caption.object = text->gameObject();
  caption.text = text->text;
  caption.screenRect = text->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  return caption;
}

}  // namespace gridlot::testing_window
