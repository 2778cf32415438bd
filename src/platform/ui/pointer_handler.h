#pragma once
// What a widget that reacts to the pointer implements (buttons, sliders, toggles, or a game
// component on a widget). The event system sends a press to the nearest handler on the
// touched graphic's object or above it; that handler then gets the drags and the release of
// the same press, and a click when the release lands on it again before the press was dragged
// beyond the drag threshold.
#include "platform/engine/math.h"

namespace gridlot {

struct PointerEvent {
  Vector2 position;        // screen pixels, y up from the bottom
  Vector2 pressPosition;   // where the press began
  bool overPressTarget = true;   // the pointer is over the handler that took the press
  bool eligibleForClick = true;  // not yet dragged beyond the threshold
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) {}
  virtual void OnDrag(const PointerEvent& event) {}  // each move while pressed
  virtual void OnPointerUp(const PointerEvent& event) {}
  virtual void OnPointerClick(const PointerEvent& event) {}  // after OnPointerUp
};

}  // namespace gridlot
