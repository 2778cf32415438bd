/*
 * Checks the turn arithmetic of obstacle steps and the comparison of a bollard's authored steps
 * with the four-turn rule for its colour. Two helpers build steps and bollards in memory, without
 * level text. The comparison answers with an empty string when the steps agree and with a sentence
 * otherwise, so the tests compare text.
 */
#include "content/obstacle_model.h"

#include <gtest/gtest.h>

namespace gridlot {
namespace {

ObstacleMovementData Step(bool up, MovementDurationType type) {
  ObstacleMovementData step;
  step.isInteractable = up;
  step.durationType = type;
  step.position = up ? Vector3(0, 0, 0) : Vector3(0, -0.6f, 0);
  return step;
}

ObstacleModel Bollard(BollardColor colour, std::vector<ObstacleMovementData> steps) {
  ObstacleModel model;
  model.type = ObstacleModelType::Bollard;
  model.isRedGreenBollard = true;
  model.startingColor = colour;
  model.movementData = std::move(steps);
  model.isMoving = !model.movementData.empty();
  return model;
}

TEST(ObstacleMovementData, TurnResidues) {
  // A waitForTurn step ends when the turn modulo 4 equals its number modulo 4, so waitForTurn4
  // ends at 0, 4 and 8. A fixed duration does not end on any turn.
  struct {
    MovementDurationType type;
    std::vector<int> ending_turns;
  } cases[] = {
      {MovementDurationType::waitForTurn1, {1, 5, 9}},
      {MovementDurationType::waitForTurn2, {2, 6, 10}},
      {MovementDurationType::waitForTurn3, {3, 7, 11}},
      {MovementDurationType::waitForTurn4, {0, 4, 8}},
      {MovementDurationType::fixedDuration, {}},
  };
  for (const auto& test_case : cases) {
    ObstacleMovementData step = Step(true, test_case.type);
    for (int turn = 0; turn < 12; ++turn) {
      bool expected = std::find(test_case.ending_turns.begin(), test_case.ending_turns.end(), turn) !=
                      test_case.ending_turns.end();
      EXPECT_EQ(step.CheckStartMovement(turn), expected) << int(test_case.type) << " at turn " << turn;
    }
  }
}

TEST(BollardPhases, AuthoredStepsMustMatchTheSolversRule) {
  using T = MovementDurationType;
  // Green is down at turn 0, up at turns 1 and 2, and down again at turn 3: the down step ends at
  // turn 1 and the up step at turn 3.
  EXPECT_EQ(BollardPhaseDisagreement(Bollard(BollardColor::Green, {Step(false, T::waitForTurn1), Step(true, T::waitForTurn3)})),
            "");
  // Red is the mirror image: up at turn 0, down at 1 and 2, up again at 3.
  EXPECT_EQ(BollardPhaseDisagreement(Bollard(BollardColor::Red, {Step(true, T::waitForTurn1), Step(false, T::waitForTurn3)})),
            "");
  // Four steps that say the same thing are fine too.
  EXPECT_EQ(BollardPhaseDisagreement(Bollard(BollardColor::Green, {Step(false, T::waitForTurn1), Step(true, T::waitForTurn2),
                                                                   Step(true, T::waitForTurn3), Step(false, T::waitForTurn4)})),
            "");

  EXPECT_EQ(BollardPhaseDisagreement(Bollard(BollardColor::Green, {Step(true, T::waitForTurn1), Step(false, T::waitForTurn3)})),
            "at turn 0 it is up but a green bollard must be down");
  // Switching on the wrong turn: up from turn 2 instead of 1.
  EXPECT_EQ(BollardPhaseDisagreement(Bollard(BollardColor::Green, {Step(false, T::waitForTurn2), Step(true, T::waitForTurn3)})),
            "at turn 1 it is down but a green bollard must be up");
  // These steps have the right states for red, but no turn ends them, so they cannot follow the
  // move count.
  EXPECT_NE(BollardPhaseDisagreement(Bollard(BollardColor::Red, {Step(true, T::fixedDuration), Step(false, T::fixedDuration)})),
            "");
  EXPECT_NE(BollardPhaseDisagreement(Bollard(BollardColor::None, {Step(false, T::waitForTurn1), Step(true, T::waitForTurn3)})),
            "");
  EXPECT_NE(BollardPhaseDisagreement(Bollard(BollardColor::Green, {})), "");
  // Steps that all end on the same turn would cycle without rest.
  EXPECT_NE(BollardPhaseDisagreement(Bollard(BollardColor::Green, {Step(false, T::waitForTurn1), Step(true, T::waitForTurn1)})),
            "");
}

}  // namespace
}  // namespace gridlot
