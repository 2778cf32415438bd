#pragma once
// The pointer (a finger, or the mouse on the desktop) and the back key, as the game reads them.
// Positions are screen pixels with y up from the bottom of the screen.
//
// Input arrives through the Inject calls (the desktop front end's mouse and keys, tests,
// headless tools). Events injected before a frame take effect at the start of that frame:
// every query during the frame sees them, and the event system dispatches them in order.
// Events injected while a frame runs wait for the next one. Main thread only.
#include <vector>

#include "platform/engine/math.h"

namespace gridlot {

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, BackKey };
  Kind kind;
  Vector2 position;  // pointer events only
};

class Input {
 public:
  static void InjectPointerDown(float x, float y);
  static void InjectPointerMove(float x, float y);
  static void InjectPointerUp(float x, float y);
  static void InjectBackKey();  // one press and release of the back key

  static bool PointerDownThisFrame();
  static bool PointerHeld();  // after this frame's events
  static bool PointerUpThisFrame();
  static Vector2 PointerPosition();  // the latest known position
  static bool BackKeyThisFrame();
  // This frame's events in the order they were injected.
  static const std::vector<InputEvent>& FrameEvents();

  // Forgets queued events and the pointer state (a new engine does this by itself).
  static void Reset();
};

}  // namespace gridlot
