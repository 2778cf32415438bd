#pragma once
// Receives the presses that no widget takes: the play field's touch handler implements it and
// registers with the event system. A press that begins on a widget never reaches it, even when
// the finger is dragged off the widget. Points are screen pixels, y up from the bottom.
#include "platform/engine/math.h"

namespace gridlot {

class PlayFieldTouchListener {
 public:
  virtual ~PlayFieldTouchListener() = default;
  virtual void OnPress(Vector2 screen_point) = 0;
  virtual void OnDrag(Vector2 screen_point) = 0;  // every move while pressed
  virtual void OnRelease(Vector2 screen_point) = 0;
};

}  // namespace gridlot
