#pragma once
// Stacks the active children of this rectangle from the top down, each at its own height,
// with spacing between them and padding round them; optionally stretches them across the
// width and fits this rectangle's height to the stack (a scroll view's content). Arranges in
// LateUpdate, and at once on Rebuild() for code that needs the positions in the same frame.
#include "platform/engine/component.h"

namespace gridlot {

class VerticalLayoutGroup : public Component {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  Padding padding;
  float spacing = 0;
  bool childControlWidth = true;      // children span the width less the padding
  bool fitHeightToChildren = true;    // this rectangle's height follows the stack

  void Rebuild();
  void LateUpdate() override { Rebuild(); }
};

}  // namespace gridlot
