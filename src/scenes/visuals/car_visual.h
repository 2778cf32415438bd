#pragma once
// The low-poly car: a rounded body block and roof in the car's colour, a cabin of dark glass,
// four dark wheels, headlights at the front (+z) so the heading reads at a glance, the kind's
// marks (a crown for the VIP car; a red cross and light bar for the ambulance) and the skin's
// (a two-tone roof, a siren bar, a roof sign with a chequered band, a spoiler with stripes, an
// underglow, chrome trim; a rounder or lower body).
//
// The visual is built under `parent` with its origin at the car's centre on the ground; the
// car faces +z of the parent. Meshes are shared by every car of the same size and model, so
// the renderer draws them instanced; only the body material is per car.
#include "content/car_model.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/particle_system.h"

namespace gridlot {

struct CarVisual {
  GameObject* root = nullptr;        // "CarVisual", child of the parent
  MeshRenderer* body = nullptr;      // the painted parts; its own material carries the colour
  MeshRenderer* details = nullptr;   // glass, wheels, lights, marks (vertex colours)
  ParticleSystem* exhaust = nullptr; // behind the car, not playing

  // Repaints this car (the body's own material).
  void SetBodyColor(Color color) const;
};

// `size` is the kind's (width, length) in cells; `body_color` one colour of the model's palette.
CarVisual BuildCarVisual(Transform* parent, const CarModel& model, Color body_color, Vector2Int size);

// The body colour for the car at `index` in a level: palette entries in turn, so that cars
// next to each other in the list differ whenever the palette has two colours or more.
Color PickBodyColor(const CarModel& model, int index);

}  // namespace gridlot
