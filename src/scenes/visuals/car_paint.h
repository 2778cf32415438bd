#pragma once
// The body colours a car may wear (its model's palette, from the worn skin) and the painting of
// a placed level so that cars that touch, also corner to corner, wear different colours
// whenever their palettes allow it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace gridlot {

class MeshRenderer;
class MovableController;

class CarPaint final : public Component {
 public:
  std::vector<Color> palette;  // empty: the car keeps the colour it was built with
  Ref<MeshRenderer> body;

  // Repaints the car with palette entry `index` (wrapping).
  void Paint(size_t index) const;
  Color ColorAt(size_t index) const;

  // Paints the cars in list order: each takes the first colour of its palette, starting from
  // its place in the list, that no already painted car touching it wears.
  static void PaintApart(const std::vector<MovableController*>& cars);
  // Whether the footprints of two placed cars share an edge or a corner.
  static bool Touch(const MovableController& a, const MovableController& b);
};

}  // namespace gridlot
