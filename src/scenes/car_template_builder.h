#pragma once
// The model template of a car kind, as code: the car component with the skin model's speed
// settings, a dynamic body with every axis locked and no gravity, one box collider on the cars'
// layer a little smaller than the car's cells, the collidable part holding the body visual,
// the exhaust and hit particles, the outline, and for an ambulance its move counter.
#include <functional>

#include "field/level_pool_handler.h"

namespace gridlot {

class CarSkinProduct;
struct CarModel;
class MovableController;
class MovableObject;

// Gap left between a car's collider and the edges of its cells, each side (world units).
inline constexpr float kCarColliderInset = 0.05f;
// The collider's bottom sits this far above the ground, clear of the floor.
inline constexpr float kCarColliderLift = 0.03f;

// A new switched-on car of the kind. `paletteIndex` picks the body colour from the model.
MovableController* BuildCarTemplate(const MovableObject& kind, const CarModel* model, int paletteIndex);

// The pools' factory: every new instance is built from the model of the skin `selectedSkin`
// names at that moment (so pools made again after a skin change wear the new skin), and takes
// the next colour of it.
using SelectedCarSkin = std::function<const CarSkinProduct*()>;
LevelPoolHandler::MovableFactory MakeCarFactory(SelectedCarSkin selectedSkin);

}  // namespace gridlot
