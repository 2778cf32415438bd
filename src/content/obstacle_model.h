#pragma once
// One environment skin's model of one obstacle kind: what the renderer builds and what the
// obstacle's behaviour reads (bollard movement steps, robot speed, arrow trigger).
#include <string>
#include <vector>

#include "platform/engine/easing.h"
#include "platform/engine/math.h"

namespace gridlot {

enum class ObstacleModelType : int { Cone = 0, Barrier = 1, Bollard = 2, Robot = 3, Arrow = 4 };

enum class MovementDurationType : int {
  fixedDuration = 0,  // the step lasts its duration
  waitForTurn1 = 1,   // ends once turn % 4 == 1
  waitForTurn2 = 2,   // ends once turn % 4 == 2
  waitForTurn3 = 3,   // ends once turn % 4 == 3
  waitForTurn4 = 4,   // ends once turn % 4 == 0
};

// A red/green bollard's colour at turn 0: green ones start down (passable), red ones up.
enum class BollardColor : int { None = 0, Red = 1, Green = 2 };

// One movement step of a moving obstacle.
struct ObstacleMovementData {
  Ease easeFunction = Ease::OutQuad;
  float duration = 0.3f;  // seconds of the move (and of a fixedDuration step)
  Vector3 position;       // target local position of the movable part
  bool isInteractable = true;  // the blocking shape is on during this step
  MovementDurationType durationType = MovementDurationType::fixedDuration;

  Ease EaseFunction() const { return easeFunction; }
  float Duration() const { return duration; }
  Vector3 Position() const { return position; }
  bool IsSnteractable() const { return isInteractable; }
  // Whether the turn counter lets the step end; false for fixedDuration.
  bool CheckStartMovement(int turn) const;
};

struct ObstacleModel {
  std::string name;  // "Day/Cone1x1"
  ObstacleModelType type = ObstacleModelType::Cone;
  Color color;        // main colour
  Color accentColor;  // band, stripes, ring, chevron
  float height = 0.6f;          // visible height in cells
  bool isBlocking = true;       // the blocking shape starts on (moving ones: the steps decide)
  bool isMoving = false;        // runs movementData
  std::vector<ObstacleMovementData> movementData;
  bool isRedGreenBollard = false;
  BollardColor startingColor = BollardColor::None;  // red/green bollards only
  bool isRobot = false;
  float robotSpeed = 1.0f;      // cells per second
  bool isRedirectingArrow = false;
  bool hasCollisionAnimation = false;  // plays a hit animation by direction
  bool hasCollisionParticle = false;
};

// Whether a red/green bollard's steps give the phases the hint solver predicts (green down at
// turn % 4 in {0, 3}, up in {1, 2}; red the opposite). Empty on agreement, else the reason.
std::string BollardPhaseDisagreement(const ObstacleModel& model);

}  // namespace gridlot
