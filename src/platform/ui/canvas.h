#pragma once
// The root of a widget tree drawn over the screen. Canvases draw in ascending sortingOrder
// (equal orders in the order they were switched on), each one's widgets in hierarchy order, parents before
// children. A canvas under another canvas is laid out and drawn as a plain rectangle of its
// parent's tree.
//
// The screen size is the engine's Screen (the window, or a phone's portrait size headless),
// unless SetScreenSize gives this canvas one of its own (tests, off-screen captures).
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
  void ClearScreenSize() { screenSizeSet_ = false; }  // follow Screen again
  Vector2 screenSize() const;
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
  bool screenSizeSet_ = false;
};

}  // namespace gridlot
