#pragma once
// Exit-route progress of a car: the stage reached and the pose at which it began, so that a
// snapshot taken on the way out can resume the route.
#include "platform/engine/math.h"

namespace gridlot {

enum class FinishStage : int {
  WAITING = 0,            // yielding to a leaving car close ahead on the same road
  MOVING_IN_PARKING = 1,  // driving straight to the lot's edge
  ROTATING = 2,           // the quarter turn onto the road
  FINISHING = 3,          // along the road to its end point, until out of view
};

struct FinishSnap {
  FinishStage stage = FinishStage::WAITING;
  Vector3 position;        // world position when the stage began
  Vector3 euler;           // Euler angles (degrees) when the stage began
  Vector3 finishPosition;  // end point of the road the car touched

  // Records the stage and pose; finishPosition is left as it is.
  void Save(FinishStage new_stage, Vector3 new_position, Vector3 new_euler) {
    stage = new_stage;
    position = new_position;
    euler = new_euler;
  }
};

// A snapshot of one car (MovableController::State), fields in their fixed order.
struct MovableState {
  Vector3 position;
  Vector3 euler;
  float speed = 0;
  Vector3 offset;
  Vector3 movementDirection;
  bool isMoving = false;
  bool isFinishing = false;
  bool isMovingBackwards = false;
  FinishSnap finishSnap;
};

}  // namespace gridlot
