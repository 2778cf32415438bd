/*
 * Computes the scale from the ratios of screen to reference width and height.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace gridlot {

float CanvasScaler::ScaleFactorFor(Vector2 screen_size) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen_size.x <= 0 || screen_size.y <= 0) return 1.0f;
  float width_fit = screen_size.x / referenceResolution.x;
  float height_fit = screen_size.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(width_fit, height_fit);
    case ScreenMatchMode::Shrink: return std::max(width_fit, height_fit);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  float match = Mathf::Clamp01(matchWidthOrHeight);
  // Blending logarithms balances opposite ratios: fits of 2 and 0.5 at match 0.5 give logs 1 and
  // -1, so the scale is 1, where a plain average gives 1.25.
  float log_scale = std::log2(width_fit) * (1 - match) + std::log2(height_fit) * match;
  return std::exp2(log_scale);
}

}  // namespace gridlot
