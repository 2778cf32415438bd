#pragma once
// The coarse car, drawn while a cell spans a few dozen pixels (a lot of many small cells),
// where the full model's rounding, tyre facets and millimetre trim are a pixel or less. It
// keeps what a player reads at that size: the body block and roof in the car's colour, the
// glass cabin, dark wheels, bright lamps ahead and red ones behind on the body's top edge, and
// each kind's and skin's marks in a plainer form. Paint lies flat on the faces it marks (two
// triangles, not a thin box), round parts have three to eight sides, and the two wheels of
// an axle are one six-sided cylinder through the body.
#include "content/car_model.h"
#include "platform/engine/mesh.h"
#include "scenes/visuals/car_frame.h"

namespace gridlot {

// What the car's own material paints: the body block and, unless the skin has a two-tone
// roof, the roof. White vertices, so the material's colour shows.
Mesh CoarsePaintMesh(const car_frame::CarFrame& frame, const CarModel& model);
// Everything else, in vertex colours.
Mesh CoarseDetailMesh(const car_frame::CarFrame& frame, const CarModel& model, Vector2Int size);

}  // namespace gridlot
