/*
 * Keeps the list of enabled canvases and works out each one's coordinates. The screen size
 * determines the scale factor, and dividing one by the other gives the canvas size that RootLayout
 * spans. These values are computed on each call, so a changed screen or scaler shows at once.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/services/log.h"
#include "platform/ui/canvas_scaler.h"

namespace gridlot {

void Canvas::Awake() {
  if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

namespace {
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

void Canvas::OnEnable() { EnabledCanvases().push_back(this); }

void Canvas::OnDisable() {
  auto& canvases = EnabledCanvases();
  canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
}

// This is the live list: enabling or disabling a canvas while iterating over it invalidates the
// iterators.
const std::vector<Canvas*>& Canvas::Enabled() { return EnabledCanvases(); }

void Canvas::SetScreenSize(Vector2 pixels) {
  if (pixels.x <= 0 || pixels.y <= 0) {
    Log::Warning("canvas '{}' was given a screen of {}x{} pixels; kept its own size", gameObject()->name, pixels.x,
                 pixels.y);
    return;
  }
  screenSize_ = pixels;
  screenSizeSet_ = true;
}

Vector2 Canvas::screenSize() const {
  if (screenSizeSet_) return screenSize_;
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
  CanvasScaler* scaler = gameObject()->GetComponent<CanvasScaler>();
  return scaler ? scaler->ScaleFactorFor(screenSize()) : 1.0f;
}

// A 540x960 screen at scale 0.5 gives a canvas of 1080x1920.
Vector2 Canvas::canvasSize() const { return screenSize() / scaleFactor(); }

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so the canvas does not count itself.
  for (const Transform* above = transform()->parent(); above; above = above->parent()) {
    if (above->gameObject()->GetComponent<Canvas>()) return false;
  }
  return true;
}

RectLayout Canvas::RootLayout() const {
  RectLayout layout;
  layout.size = canvasSize();
  layout.pivot = {0.5f, 0.5f};
  // In canvas pixels: a 1080x1920 canvas has its pivot at (540, 960).
  layout.pivotPoint = layout.size * 0.5f;
  layout.scale = {1, 1};
  return layout;
}

}  // namespace gridlot
