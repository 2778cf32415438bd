/*
 * Keeps the two pointers through which the field reaches the session, and answers the level height
 * from one of them. The pointers are not owned: an implementation must unregister before it is
 * destroyed, and registering another simply replaces it.
 */
#include "field/session_calls.h"

#include <string>

#include "content/level.h"
#include "platform/services/log.h"

namespace gridlot {

namespace {
GameControllerCalls* g_game_controller_calls = nullptr;
LevelControllerCalls* g_level_controller_calls = nullptr;
}  // namespace

GameControllerCalls* GameControllerCalls::Instance() { return g_game_controller_calls; }
void GameControllerCalls::Register(GameControllerCalls* calls) { g_game_controller_calls = calls; }
void GameControllerCalls::Unregister(GameControllerCalls* calls) {
  // An implementation that goes away after its successor has registered must not clear the
  // successor's entry.
  if (g_game_controller_calls == calls) g_game_controller_calls = nullptr;
}

LevelControllerCalls* LevelControllerCalls::Instance() { return g_level_controller_calls; }
void LevelControllerCalls::Register(LevelControllerCalls* calls) { g_level_controller_calls = calls; }
void LevelControllerCalls::Unregister(LevelControllerCalls* calls) {
  if (g_level_controller_calls == calls) g_level_controller_calls = nullptr;
}

int CurrentLevelHeight(const char* placed) {
  const Level* level = g_level_controller_calls ? g_level_controller_calls->CurrentLevel() : nullptr;
  if (!level) {
    // `placed` must not be null, since a string is built from it.
    Log::Warning(std::string(placed) + " was placed without a current level; the grid height 0 is used");
    return 0;
  }
  return level->size.y;
}

}  // namespace gridlot
