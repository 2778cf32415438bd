#pragma once
// The touch input of the play area: a press picks the car under the finger by a ray from the
// main camera (200 units, cars' layer 8 only); once the finger has moved more than 50 pixels the
// swipe (press point minus pointer) goes to the car's TryMove. A release taps the prop under it
// (layer 13). In select mode the pressed car is lifted off by the magnet instead.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/play_field_touch_listener.h"

namespace gridlot {

class MovableController;

class UITouchHandler final : public Component, public PlayFieldTouchListener {
 public:
  static constexpr float kDragThreshold = 50.0f;  // screen pixels
  static constexpr float kRayLength = 200.0f;

  static bool Enabled;  // input on or off; off on creation
  static UITouchHandler* instance;

  struct DragData {
    Ref<MovableController> Movable;
    Vector2 PressPosition;
  };

  std::function<void()> actionClickDestroyCar;
  bool isInSelectMode = false;
  bool isMouseDown = false;
  DragData dragData;

  void OnPress(Vector2 screen_point) override;
  void OnDrag(Vector2 screen_point) override;
  void OnRelease(Vector2 screen_point) override;

  // The interactable car under a screen point, or null.
  static MovableController* CarAt(Vector2 screen_point);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace gridlot
