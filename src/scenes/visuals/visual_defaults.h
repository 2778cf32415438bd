#pragma once
// Built-in looks for when no skin content is at hand (tests, previews without assets): the
// same colours as the default car skin and the default environment skin.
#include "content/car_model.h"
#include "content/obstacle_model.h"
#include "platform/engine/math.h"

namespace gridlot {

enum class CarVisualKind { Car1x2, Car1x3, Bus2x3, VIP1x2, Ambulance1x2 };

// The lot, its cell lines, the road round it and the ground beyond.
struct LotColors {
  Color lot = Color::FromHex(0xC9CDD2);
  Color line = Color::FromHex(0xF4F6F8);
  Color road = Color::FromHex(0x5B6168);
  Color ground = Color::FromHex(0x8CCB6A);
};

CarModel DefaultCarModel(CarVisualKind kind);
ObstacleModel DefaultObstacleModel(ObstacleModelType type, BollardColor bollard = BollardColor::None);

}  // namespace gridlot
