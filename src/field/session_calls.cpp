#include "field/session_calls.h"

namespace gridlot {

namespace {
GameControllerCalls* g_game_controller_calls = nullptr;
LevelControllerCalls* g_level_controller_calls = nullptr;
}  // namespace

GameControllerCalls* GameControllerCalls::Instance() { return g_game_controller_calls; }
void GameControllerCalls::Register(GameControllerCalls* calls) { g_game_controller_calls = calls; }
void GameControllerCalls::Unregister(GameControllerCalls* calls) {
  if (g_game_controller_calls == calls) g_game_controller_calls = nullptr;
}

LevelControllerCalls* LevelControllerCalls::Instance() { return g_level_controller_calls; }
void LevelControllerCalls::Register(LevelControllerCalls* calls) { g_level_controller_calls = calls; }
void LevelControllerCalls::Unregister(LevelControllerCalls* calls) {
  if (g_level_controller_calls == calls) g_level_controller_calls = nullptr;
}

}  // namespace gridlot
