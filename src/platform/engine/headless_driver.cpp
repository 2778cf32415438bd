/*
 * Turns spans of seconds into runs of fixed-length frames, by count or until a condition holds.
 */
#include "platform/engine/headless_driver.h"

#include <cmath>

namespace gridlot {

void HeadlessDriver::Advance(double seconds) {
  // The slack absorbs float error: 60.0000004 frames runs 60, not 61.
  int frames = static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-6));
  Frames(frames);
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& done, double max_seconds) {
  double elapsed = 0;
  while (!done()) {
    if (elapsed >= max_seconds) return false;
    Frame();
    elapsed += frameSeconds_;
  }
  return true;
}

}  // namespace gridlot
