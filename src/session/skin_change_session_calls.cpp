/*
 * Passes the pool reset and the level reload on to the running pool handler and game controller,
 * and does nothing when they are absent.
 */
#include "session/skin_change_session_calls.h"

#include "field/level_pool_handler.h"
#include "session/game_controller.h"

namespace gridlot {

SkinChangeSessionCalls& SkinChangeSessionCalls::Shared() {
  static SkinChangeSessionCalls calls;
  return calls;
}

void SkinChangeSessionCalls::ResetMovableSkinPools() {
  if (LevelPoolHandler::instance) LevelPoolHandler::instance->ResetMovableSkinPools(false);
}

void SkinChangeSessionCalls::ReloadLevelWithTransition() {
  if (GameController::instance) GameController::instance->LoadLevel(true);
}

// Without a game controller there is no level to play, which counts as ended.
bool SkinChangeSessionCalls::IsLevelEnded() const {
  return !GameController::instance || GameController::instance->counters.isGameEnded;
}

}  // namespace gridlot
