#pragma once
// What the screen shows, read the way a player sees it: the widget tree flattened in draw order
// (UiDrawList), only what is drawn with some opacity and lies on the screen. `gridlot drive`
// finds the widgets it presses here, lists the popups and the texts, and names what covers a
// widget.
//
//   ScreenReading screen(engine);
//   std::vector<GameObject*> next = screen.VisibleNamed("nextButton", "PopupWinController");
//   screen.Popups();   // {"PopupWinController"}, bottom to top
//   screen.Texts();    // {"LEVEL 3", "Next", ...}, top to bottom, left to right
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/ui/rect.h"
#include "platform/ui/ui_draw_list.h"

namespace gridlot {

class Component;
class Engine;
class GameObject;
class PopupBaseController;

// The class of a component without its namespace ("PopupWinController").
std::string ComponentClassName(const Component& component);
std::string ClassNameOf(const std::type_info& type);
template <class T>
std::string ComponentClassName() {
  return ClassNameOf(typeid(T));
}

class ScreenReading {
 public:
  explicit ScreenReading(const Engine& engine);

  // The visible objects named `name`, inside a visible popup of class `popupClass` when that is
  // not empty, in screen order: rows from the top, each row from the left.
  std::vector<GameObject*> VisibleNamed(const std::string& name, const std::string& popupClass = "") const;
  // The visible popups, bottom to top.
  std::vector<PopupBaseController*> Popups() const;
  std::vector<std::string> PopupClasses() const;
  // Every visible non-empty text as shown, in screen order; a text under an opaque image that
  // spans it whole is not seen.
  std::vector<std::string> Texts() const;

  // Where the object is drawn on the screen (its own graphic, else its rectangle), pixels, y up.
  Rect ScreenRectOf(const GameObject& object) const;
  // "Backdrop of PopupWinController", or the object's name alone outside popups.
  static std::string Describe(const GameObject& object);
  // The popup the object lies in, or null.
  static PopupBaseController* PopupOf(const GameObject& object);

 private:
  bool IsVisible(const GameObject& object) const;
  bool IsHidden(size_t visibleIndex) const;
  std::vector<const UiDrawItem*> visibleItems_;  // draw order
  std::unordered_map<const GameObject*, size_t> firstDrawn_;  // object (or an ancestor of a drawn one) -> first item index
  std::unordered_map<const GameObject*, const UiDrawItem*> ownItem_;
  UiDrawList list_;
};

// Screen order of two rectangles: the higher centre first (in whole pixels), then the left one.
bool ComesBeforeOnScreen(const Rect& a, const Rect& b);

}  // namespace gridlot
