#pragma once
// A white hand with a dark outline whose fingertip touches a point of the lot: the hint marker's
// and the feature panels' pointer. It follows a field object (the marker loops at a height of
// its own, far above the cars) and touches the lot under it, just over the car roofs.
//
// The hand is drawn part of the way from the camera to that point, scaled down by the same
// fraction: on the screen it covers the car it shows at its own size, and nothing on the lot can
// stand between it and the camera, also in the darkness of a dark level (it is unlit).
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace gridlot {

class Camera;
class Transform;

class PointingHandVisual final : public Component {
 public:
  static constexpr float kTipHeight = 1.0f;    // over the roofs of the cars
  static constexpr float kCameraShare = 0.45f; // of the way from the lot to the camera

  // Shown while the followed object is active and below `hiddenAbove` (a parked marker).
  Ref<GameObject> followed;
  float hiddenAbove = 500.0f;

  // Builds the hand under a new object "name" that follows `followed`.
  static PointingHandVisual* Create(const std::string& name, GameObject* followed);

  // The point the fingertip touches now, when shown.
  bool IsShown() const;
  Vector3 TouchedPoint() const;

  void LateUpdate() override;

 private:
  void Place(const Camera& camera, Vector3 touched);
  GameObject* hand_ = nullptr;
};

}  // namespace gridlot
