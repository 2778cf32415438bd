#pragma once
// The 3D marker that shows the hinted swipe: it loops over the car at height 9, two cells either
// side of it along the swipe, once a second, facing the main camera, until stopped; then it is
// parked out of sight.
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/tween_handle.h"
#include "solver/solver_action.h"

namespace gridlot {

class MovableController;

class HintController final : public Component {
 public:
  static constexpr float kMarkerHeight = 9.0f;
  static constexpr float kSwipeReach = 2.0f;     // world units either side of the car
  static constexpr float kSwipeSeconds = 1.0f;   // one run of the marker
  static constexpr Vector3 kParkedPosition{0, 1000, 0};

  static HintController* Instance;  // set on creation and on the first frame

  // Loops the swipe over the live car whose placement is the action's; parks the marker when
  // no such car is on the field.
  void ShowHint(const SolverAction& action);
  void StopShowHint();
  // The game controller's call at every level start and swipe; nothing without a marker.
  static void StopShowHintIfAny();
  bool IsShowing() const;

  // Start and end of the marker's run over a car at `carPosition`.
  static std::pair<Vector3, Vector3> SwipePath(Vector3 carPosition, Direction direction);
  // The live car placed at that cell, or null.
  static MovableController* LiveCarPlacedAt(Vector2Int placement);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  TweenHandle animation_;
};

}  // namespace gridlot
