#pragma once
// The root of a widget tree drawn over the screen. Canvases draw in ascending sortingOrder
// (equal orders in the order they were switched on), each one's widgets in hierarchy order, parents before
// children. A canvas under another canvas is laid out and drawn as a plain rectangle of its
// parent's tree.
//
// The screen size is set by whoever owns the window (the front end, or a test); until it is
// set it is the reference size 1080 x 1920.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"

namespace gridlot {

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  void Awake() override;  // adds the RectTransform every canvas has
  void OnEnable() override;
  void OnDisable() override;
  // The canvases switched on, in the order they were switched on.
  static const std::vector<Canvas*>& Enabled();

  void SetScreenSize(Vector2 pixels);
  Vector2 screenSize() const { return screenSize_; }
  // Screen pixels per canvas pixel: the CanvasScaler's on this object, else 1.
  float scaleFactor() const;
  Vector2 canvasSize() const;

  bool isRootCanvas() const;
  // The canvas's own rectangle: (0, 0) to canvasSize(), pivot in the middle.
  RectLayout RootLayout() const;

  Vector2 ScreenToCanvas(Vector2 screen_point) const { return screen_point / scaleFactor(); }
  Vector2 CanvasToScreen(Vector2 canvas_point) const { return canvas_point * scaleFactor(); }

 private:
  Vector2 screenSize_{1080, 1920};
};

}  // namespace gridlot
