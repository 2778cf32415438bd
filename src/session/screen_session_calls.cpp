/*
 * Answers the screens' questions from GameController and passes their requests on to it. Mode,
 * challenge id and level database are static and can be read at any time, while turn, star and the
 * ambulance flag belong to the running instance and read as 0 or false without one.
 */
#include "session/screen_session_calls.h"

#include "field/level_objects_spawner.h"
#include "session/game_controller.h"
#include "session/level_controller.h"

namespace gridlot {

ScreenSessionCalls& ScreenSessionCalls::Shared() {
  static ScreenSessionCalls calls;
  return calls;
}

GameMode ScreenSessionCalls::gameMode() const { return GameController::gameMode; }

int ScreenSessionCalls::currentChallengeId() const { return GameController::currentChallengeId; }

int ScreenSessionCalls::turn() const { return GameController::instance ? GameController::instance->turn() : 0; }

int ScreenSessionCalls::star() const { return GameController::instance ? GameController::instance->counters.star : 0; }

bool ScreenSessionCalls::thisLevelHaveAmbulance() const {
  return GameController::instance && GameController::instance->counters.thisLevelHaveAmbulance;
}

const LevelDatabase* ScreenSessionCalls::levelDatabase() const { return GameController::LevelDatabase(); }

void ScreenSessionCalls::OnChallengeListClosed() {
  // Leaving a challenge, or a normal level already cleared, loads the next normal level at once;
  // a normal level that still has cars goes on unchanged.
  if (GameController::gameMode != GameMode::NormalLevel || LevelObjectsSpawner::MovablesCount() == 0) {
    // The mode is set before FinishLevel so that finishing and loading already run as a normal
    // level. With 3 cars left in a normal level this branch is skipped; with 0 left, or in a
    // challenge, it runs.
    GameController::gameMode = GameMode::NormalLevel;
    LevelController::FinishLevel(true, true);
  }
}

void ScreenSessionCalls::SwitchToChallengeMode(int challengeIndex, bool isChallengeEasy) {
  if (GameController::instance) GameController::instance->SwitchToChallengeMode(challengeIndex, isChallengeEasy);
}

}  // namespace gridlot
