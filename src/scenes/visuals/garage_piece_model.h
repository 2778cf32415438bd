#pragma once
// The garage's 3D piece model of a skin built from pieces: the skin's long car taken apart into
// its named pieces (hood, doors, roof, wheels, siren, spoiler, exhaust; any other name becomes a
// roof box), one renderer each, in piece order, facing +x so it shows its side. Collected pieces
// take the car material (the skin's first body colour), missing ones a pale blue glass.
#include "content/car_skin_product.h"
#include "platform/engine/transform.h"

namespace gridlot {

class CarSkinInGarageController;

// Built under `parent` at its origin, switched on.
CarSkinInGarageController* BuildGaragePieceModel(const CarSkinProduct& skin, Transform* parent);

}  // namespace gridlot
