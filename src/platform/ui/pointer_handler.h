#pragma once
// What a widget that reacts to the pointer implements (buttons, sliders, toggles, or a game
// component on a widget). The event system sends a press to the nearest handler on the
// touched graphic's object or above it; that handler then gets the drags and the release of
// the same press, and a click when the release lands on it again before the press was dragged
// beyond the drag threshold.
//
// A drag is separate: once a press moves beyond the threshold, the nearest DragHandler on the
// touched object or above (a scroll view round a list of buttons) gets the drag, while the
// press handler loses its click.
#include "platform/engine/math.h"

namespace gridlot {

struct PointerEvent {
  Vector2 position;        // screen pixels, y up from the bottom
  Vector2 pressPosition;   // where the press began
  Vector2 delta;           // since the previous event of this press
  bool overPressTarget = true;   // the pointer is over the handler that took the press
  bool eligibleForClick = true;  // not yet dragged beyond the threshold
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) {}
  virtual void OnPointerMove(const PointerEvent& event) {}  // each move while pressed
  virtual void OnPointerUp(const PointerEvent& event) {}
  virtual void OnPointerClick(const PointerEvent& event) {}  // after OnPointerUp
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& event) {}
  virtual void OnDrag(const PointerEvent& event) {}
  virtual void OnEndDrag(const PointerEvent& event) {}  // after the press handler's OnPointerUp
};

}  // namespace gridlot
