#pragma once
// Makes widget objects in code, so screens read as their layout:
//
//   Canvas* canvas = UiBuilder::MakeCanvas("HUD", 10);
//   UiBuilder hud(canvas);
//   Text* level = hud.MakeText("LevelText", Anchor::Top, {0, -120}, {800, 120}, "LEVEL 1", 72);
//   auto hint = hud.MakeButton("HintButton", Anchor::BottomLeft, {180, 180}, {240, 240}, "", OnHint);
//   UiBuilder panel = hud.Under(hud.MakePanel("Panel", Anchor::Centre, {0, 0}, {900, 1100}, white));
//
// Positions are canvas pixels from the anchor to the widget's pivot, which sits on the same
// corner or edge as the anchor (Centre: the middle). Stretch fills the parent; then position
// and size are the offsets from its edges (size adds to the parent's size).
// Texts made here do not take touches; panels and buttons do.
#include <functional>
#include <string>

#include "platform/engine/math.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/vertical_layout_group.h"

namespace gridlot {

enum class Anchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight, Stretch };

struct LabelledButton {
  Button* button = nullptr;
  Image* image = nullptr;  // the button's face (its target graphic)
  Text* label = nullptr;
};

class UiBuilder {
 public:
  explicit UiBuilder(Transform* parent) : parent_(parent) {}
  explicit UiBuilder(const Component* parent) : parent_(parent->transform()) {}

  // A root canvas with a scaler to the 1080 x 1920 portrait reference, on the engine's Screen
  // unless given a screen size of its own.
  static Canvas* MakeCanvas(std::string name, int sorting_order = 0);
  static Canvas* MakeCanvas(std::string name, int sorting_order, Vector2 screen_size);
  // Sets anchors, pivot, position and size for one of the anchor presets.
  static void Place(RectTransform* rect, Anchor anchor, Vector2 position, Vector2 size);
  static CanvasGroup* AddGroup(Component* widget, float alpha = 1.0f);

  UiBuilder Under(const Component* widget) const { return UiBuilder(widget); }
  Transform* parent() const { return parent_; }

  RectTransform* MakeRect(std::string name, Anchor anchor, Vector2 position, Vector2 size) const;
  Image* MakePanel(std::string name, Anchor anchor, Vector2 position, Vector2 size, Color color,
                   std::string sprite = "") const;
  Text* MakeText(std::string name, Anchor anchor, Vector2 position, Vector2 size, std::string text,
                 int font_size = 48, Color color = Color::FromHex(0x323232)) const;
  LabelledButton MakeButton(std::string name, Anchor anchor, Vector2 position, Vector2 size, std::string label,
                            std::function<void()> on_click = {}, Color face = Color::White(),
                            std::string sprite = "") const;
  // A horizontal bar: background, a fill area inset by `inset`, and a fill. Not interactable
  // (a progress bar) unless the caller switches it on.
  Slider* MakeSlider(std::string name, Anchor anchor, Vector2 position, Vector2 size, Color background, Color fill,
                     float inset = 8) const;
  // A vertical list: a clipping viewport (which takes the drags between the rows) over a
  // content rectangle that stacks its children from the top. Add the rows under content.
  ScrollRect* MakeScrollList(std::string name, Anchor anchor, Vector2 position, Vector2 size, float spacing = 0) const;
  // A box with a checkmark panel inside it.
  Toggle* MakeToggle(std::string name, Anchor anchor, Vector2 position, Vector2 size, bool is_on,
                     Color box = Color::White(), Color checkmark = Color::FromHex(0x2e7d32)) const;

 private:
  Transform* parent_;
};

}  // namespace gridlot
