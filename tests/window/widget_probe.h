#pragma once
// Widget-side helpers of the screenshot tests, apart because the widget Image and the
// renderer's Image share a name.
#include <string>

#include "platform/ui/rect.h"

namespace gridlot {
class GameObject;
}

namespace gridlot::testing_window {

// A full-screen red panel on a canvas above everything, in the current engine: when the
// renderer draws widgets the whole frame turns red. Destroy the returned canvas object when done.
GameObject* AddWidgetProbe();

struct HudCaption {
  GameObject* object = nullptr;  // null when the scene has no HUD
  std::string text;
  Rect screenRect;  // screen pixels, y up
};
// The HUD's level caption of the running game.
HudCaption FindHudLevelCaption();

// The screens a skin test presses, by their objects (the popup roots are on while shown).
struct SkinScreens {
  GameObject* hud = nullptr;
  GameObject* garage = nullptr;
  GameObject* store = nullptr;
  GameObject* skinReward = nullptr;
};
SkinScreens FindSkinScreens();
// The `nth` switched-on object of that name under `root`, in tree order; null when none.
GameObject* FindShown(GameObject* root, const std::string& name, int nth = 0);
// Where a widget is on the screen (pixels, y up).
Rect ScreenRectOf(GameObject* widget);

}  // namespace gridlot::testing_window
