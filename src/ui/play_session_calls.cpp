/*
 * Keeps one non-owning pointer to the registered session and answers mode and challenge queries
 * through it, with fixed defaults when it is null.
 */
#include "ui/play_session_calls.h"

namespace gridlot {

namespace {
PlaySessionCalls* g_play_session_calls = nullptr;
}  // namespace

PlaySessionCalls* PlaySessionCalls::Instance() { return g_play_session_calls; }
void PlaySessionCalls::Register(PlaySessionCalls* calls) { g_play_session_calls = calls; }
void PlaySessionCalls::Unregister(PlaySessionCalls* calls) {
  // After Register(A), Register(B), Unregister(A), B stays registered.
  if (g_play_session_calls == calls) g_play_session_calls = nullptr;
}

GameMode PlayedGameMode() {
  const PlaySessionCalls* session = PlaySessionCalls::Instance();
  return session ? session->gameMode() : GameMode::NormalLevel;
}

int PlayedChallengeId() {
  const PlaySessionCalls* session = PlaySessionCalls::Instance();
  return session ? session->currentChallengeId() : 0;
}

}  // namespace gridlot
