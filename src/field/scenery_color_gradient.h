#pragma once
// A colour gradient: colour keys at times 0..1, blended linearly between neighbours and held
// beyond the first and last key. Without keys it is white.
#include <vector>

#include "platform/engine/math.h"

namespace gridlot {

class ColorGradient {
 public:
  struct Key {
    float time;  // 0..1
    Color color;
  };

  ColorGradient() = default;
  // Keys in any order.
  explicit ColorGradient(std::vector<Key> keys);

  Color Evaluate(float time) const;
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;  // by time
};

}  // namespace gridlot
