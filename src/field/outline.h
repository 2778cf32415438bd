#pragma once
// The highlight round a car while the destroy-car power-up picks one. The car only switches
// it on and off; the renderer draws it for a switched-on component.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace gridlot {

class Outline final : public Component {
 public:
  Color color = Color::FromHex(0xFFD23F);
  float width = 0.06f;  // world units round the body
};

}  // namespace gridlot
