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

}  // namespace gridlot::testing_window
