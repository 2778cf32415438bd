#pragma once
// Widget scenes for the interface pass's tests. They are built in their own file because the
// widget Image and the renderer's read-back Image share a name: a file that reads pixels
// cannot see the widget headers.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace gridlot {

class Canvas;
class GameObject;

namespace ui_scenes {

// A canvas on the engine's Screen (1080 x 1920 reference).
Canvas* MakeCanvas(int sortingOrder = 0);
// A caption in the middle of the canvas, offset by `position`; returns its screen rectangle.
Rect AddCaption(Canvas* canvas, const std::string& text, Color color, Vector2 position, Vector2 size, int fontSize,
                TextAnchor alignment = TextAnchor::MiddleCenter, Text** made = nullptr);
// A sprite in the middle of the canvas; `sliced` uses half the height as its slice border.
Rect AddSprite(Canvas* canvas, const std::string& sprite, Color color, Vector2 position, Vector2 size,
               bool sliced = false, GameObject** made = nullptr);
// A white square filled radially by `amount` from `origin` (0 bottom, 1 right, 2 top, 3 left).
Rect AddRadialFill(Canvas* canvas, Vector2 size, float amount, int origin, bool clockwise, Color color);
// A panel under a canvas group of `alpha` covering the canvas.
void AddPanelInGroup(Canvas* canvas, Color color, float alpha);
// A clipping viewport on the left half of the canvas with a child panel across the whole
// width; returns the viewport's screen rectangle.
Rect AddMaskedChild(Canvas* canvas, Color color);

// Every sprite name the screens' layouts give their images (built into the current engine).
std::vector<std::string> SpriteNamesOfTheScreens();
// Every sprite name the shipped content gives: car kinds' icons, items, store previews, coins.
std::vector<std::string> SpriteNamesOfTheContent();

// The game's HUD with the English texts and "LEVEL <level>" in its caption.
struct Hud {
  Rect levelCaption;        // screen pixels
  GameObject* caption = nullptr;
  std::string captionText;
};
Hud BuildHud(int level);

}  // namespace ui_scenes
}  // namespace gridlot
