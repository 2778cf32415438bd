/*
 * Sorts the keys once, so that Evaluate can scan neighbouring pairs; keys at equal times keep
 * their given order and form a hard step.
 */
#include "field/scenery_color_gradient.h"

#include <algorithm>

namespace gridlot {

ColorGradient::ColorGradient(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color ColorGradient::Evaluate(float time) const {
  if (keys_.empty()) return Color::White();
  if (time <= keys_.front().time) return keys_.front().color;
  for (size_t i = 1; i < keys_.size(); ++i) {
    const Key& low = keys_[i - 1];
    const Key& high = keys_[i];
    // Here time is above low.time, so the span is never zero. Keys at 0.2 and 0.6 with time 0.3
    // blend by 0.25.
    if (time <= high.time) return Color::Lerp(low.color, high.color, Mathf::InverseLerp(low.time, high.time, time));
  }
  return keys_.back().color;
}

}  // namespace gridlot
