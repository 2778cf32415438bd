/*
 * Decides when a moving obstacle's step may end, and tests a red/green bollard's steps by playing
 * them through eight turns with that same rule.
 */
#include "content/obstacle_model.h"

#include <string>

namespace gridlot {

bool ObstacleMovementData::CheckStartMovement(int turn) const {
  switch (durationType) {
    case MovementDurationType::waitForTurn1: return turn % 4 == 1;
    case MovementDurationType::waitForTurn2: return turn % 4 == 2;
    case MovementDurationType::waitForTurn3: return turn % 4 == 3;
    // Turn 0 matches too, so a first step with this wait ends at once.
    case MovementDurationType::waitForTurn4: return (turn & 3) == 0;
    case MovementDurationType::fixedDuration: return false;
  }
  return false;
}

std::string BollardPhaseDisagreement(const ObstacleModel& model) {
  if (model.startingColor == BollardColor::None) return "a red/green bollard needs startingColor red or green";
  if (!model.isMoving || model.movementData.empty()) return "a red/green bollard needs movement steps";
  for (const ObstacleMovementData& step : model.movementData) {
    if (step.durationType == MovementDurationType::fixedDuration)
      return "a red/green bollard's steps must wait for turns, not for a fixed duration";
  }
  // Play the steps against turns 0…7: a step whose turn has come ends (one second later) and
  // the next begins, which may end at once if its turn has come too.
  const size_t count = model.movementData.size();
  // For a green bollard, a down step waiting for turn 1 and an up step waiting for turn 3 pass:
  // down at 0, up at 1 and 2, down at 3 and 4.
  size_t step = 0;
  for (int turn = 0; turn < 8; ++turn) {
    size_t advanced = 0;
    while (model.movementData[step].CheckStartMovement(turn)) {
      step = (step + 1) % count;
      // Without this limit, steps that all wait for the same turn would loop forever here. A
      // single step fails this way as well, since it follows itself.
      if (++advanced > count) return "its steps cycle without waiting at turn " + std::to_string(turn);
    }
    bool up = model.movementData[step].isInteractable;
    bool green_up = turn % 4 == 1 || turn % 4 == 2;
    bool expected_up = model.startingColor == BollardColor::Green ? green_up : !green_up;
    if (up != expected_up) {
      return std::string("at turn ") + std::to_string(turn) + " it is " + (up ? "up" : "down") +
             " but a " + (model.startingColor == BollardColor::Green ? "green" : "red") +
             " bollard must be " + (expected_up ? "up" : "down");
    }
  }
  return "";
}

}  // namespace gridlot
