/*
 * Recolours cars already placed in a level by setting the colour of each body's material.
 * PaintApart walks the list once, remembers what each painted car wears, and compares footprints
 * on the ground plane to find the colours a car should avoid.
 */
#include "scenes/visuals/car_paint.h"

#include <algorithm>
#include <cmath>

#include "content/movable_object.h"
#include "field/movable_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh_renderer.h"

namespace gridlot {

namespace {

struct Footprint {
  float minX, maxX, minZ, maxZ;
};

Footprint FootprintOf(const MovableController& car) {
  const Vector3 front = car.ForwardPosition(), back = car.BackPosition();
  // Half the car's width in cells, or half a cell when it has no kind.
  const float halfWidth = car.Kind() ? float(car.Kind()->size.x) / 2 : 0.5f;
  const bool alongX = std::fabs(front.x - back.x) > std::fabs(front.z - back.z);
  Footprint f{std::min(front.x, back.x), std::max(front.x, back.x), std::min(front.z, back.z),
              std::max(front.z, back.z)};
  // The two end points already span the length, so only the other axis is widened.
  if (alongX) {
    f.minZ -= halfWidth;
    f.maxZ += halfWidth;
  } else {
    f.minX -= halfWidth;
    f.maxX += halfWidth;
  }
  return f;
}

bool SameColor(Color a, Color b) {
  // Compares with a small tolerance and ignores alpha.
  return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
}

}  // namespace

Color CarPaint::ColorAt(size_t index) const { return palette.empty() ? Color::White() : palette[index % palette.size()]; }

void CarPaint::Paint(size_t index) const {
  if (palette.empty() || !body) return;
  body->material()->SetColor(ColorAt(index));
}

bool CarPaint::Touch(const MovableController& a, const MovableController& b) {
  constexpr float kSlack = 0.25f;  // less than a cell: cars one cell apart do not touch
  const Footprint p = FootprintOf(a), q = FootprintOf(b);
  // The boxes must meet within the slack on both axes, which is why corner contact counts too.
  return p.minX <= q.maxX + kSlack && q.minX <= p.maxX + kSlack && p.minZ <= q.maxZ + kSlack &&
         q.minZ <= p.maxZ + kSlack;
}

void CarPaint::PaintApart(const std::vector<MovableController*>& cars) {
  std::vector<const CarPaint*> painted;
  std::vector<Color> worn;
  for (size_t i = 0; i < cars.size(); ++i) {
    MovableController* car = cars[i];
    const CarPaint* paint = car ? car->gameObject()->GetComponent<CarPaint>() : nullptr;
    if (!paint || paint->palette.empty() || !paint->body) continue;
    std::vector<Color> taken;
    for (size_t j = 0; j < painted.size(); ++j) {
      if (Touch(*car, *painted[j]->gameObject()->GetComponent<MovableController>())) taken.push_back(worn[j]);
    }
    // Stays at the car's own place when its whole palette is taken, so a clash is accepted. With
    // three colours, car 4 tries entries 1, 2 and 0.
    size_t chosen = i;
    for (size_t step = 0; step < paint->palette.size(); ++step) {
      const Color candidate = paint->ColorAt(i + step);
      if (std::none_of(taken.begin(), taken.end(), [&](Color c) { return SameColor(c, candidate); })) {
        chosen = i + step;
        break;
      }
    }
    paint->Paint(chosen);
    // painted and worn grow together: entry j of one belongs to entry j of the other.
    painted.push_back(paint);
    worn.push_back(paint->ColorAt(chosen));
  }
}

}  // namespace gridlot
