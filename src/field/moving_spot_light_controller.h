#pragma once
// The spot of light of a dark level: sizes the lit circle of the dark overlay to the lot and
// sweeps its light back and forth along the lot's longer side, forever. The overlay's shared
// material gets "_FogRadius" and "_FogMaxRadius" (ground radius b of the circle, scaled by the
// overlay's height under the camera) and, on every step of a sweep, "_Player1_Pos" (the light's
// world position, w = 0). "_ColorAlpha" (0 clear .. 1 full darkness) is the game controller's.
//
//   object (this, at the overlay's height) ─┬─ meshRenderer: the dark overlay
//                                            └─ movingLight: centre of the lit circle (may hold a spot Light)
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween_handle.h"

namespace gridlot {

class Light;
class Material;
class MeshRenderer;
class Transform;

class MovingSpotLightController final : public Component {
 public:
  static constexpr float kDefaultMoveTime = 5.0f;  // seconds of one sweep
  static constexpr float kDarkFadeMargin = 5.0f;   // "_FogMaxRadius" − "_FogRadius", world units

  bool isVertical = false;  // the lot is at least as deep as wide: the sweep runs along z
  float edge1 = 0;          // start of the sweep axis
  float edge2 = 0;          // end of the sweep axis: the lot's depth (vertical) or width
  Vector3 positionOffset;   // authored; not used
  float yRatioToCamera = 0; // the overlay's height over the camera's resting height
  float moveTime = kDefaultMoveTime;
  MeshRenderer* meshRenderer = nullptr;
  Transform* movingLight = nullptr;
  RoutineHandle moveRoutine;

  // (Re)starts the spot light for a lot of `width` × `height` cells. The object must be
  // switched on: a switched-off component starts no routine.
  void SetData(float width, float height);

  // The overlay's "_ColorAlpha"; 0 without an overlay.
  float ColorAlpha() const;
  void SetColorAlpha(float alpha);

  // The radius base b given by the last SetData: half the lot's shorter cross-section.
  float litRadiusBase() const { return litRadiusBase_; }
  // The camera's resting height the radii were last worked out against.
  float cameraRestingHeight() const { return cameraRestingHeight_; }

  // Keeps the radii right when the camera's resting position changes after SetData (a level
  // transition frames the new lot only once its objects start dropping in).
  void Update() override;
  void OnDisable() override;

 private:
  Material* OverlayMaterial() const;
  Routine Sweep();
  void ApplyRadii();
  void WriteLightPosition();
  float SweepSeconds() const;

  float litRadiusBase_ = 0;
  float cameraRestingHeight_ = 0;
  bool hasData_ = false;
};

}  // namespace gridlot
