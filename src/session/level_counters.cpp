/*
 * Resets a level's counters at each turn of its life; the functions differ in what they leave
 * alone, and that difference is what a change here must keep.
 */
#include "session/level_counters.h"

#include "content/level.h"

namespace gridlot {

void LevelCounters::StartLevel(const Level* level, double now) {
  // Saved across the wipe below, which would otherwise stop a running countdown.
  const bool counting = countingTime;
  *this = LevelCounters{};
  countingTime = counting;
  thisLevelHaveAmbulance = level && level->HaveAmbulance();
  startGameTime = now;
  ambulanceMoveLeft = level ? level->maximumAmbulanceMove : 0;
  timeLeft = level ? level->time : 0;
}

void LevelCounters::ReplayLevel(const Level* level, double now) {
  startGameTime = now;
  // currentCombo is left out on purpose, as are timeLeft and thisLevelHaveAmbulance, which a
  // replay of the same level still needs.
  moveUsed = star = starsFlying = carFreed = longCarFreed = hintUsed = destroyCarUsed = 0;
  isGameEnded = false;
  didShowOutOfMovePanel = didShowOutOfMoveAmbulancePanel = false;
  ambulanceMoveLeft = level ? level->maximumAmbulanceMove : 0;
  // The old countdown would run on under the replay; it restarts once the cars are back.
  if (level && level->time > 0) countingTime = false;
}

void LevelCounters::BankWinStars() { star = currentCombo = starsFlying = 0; }

void LevelCounters::MoveOnAfterWin(const Level* finished, double now) {
  startGameTime = now;
  moveUsed = hintUsed = destroyCarUsed = carFreed = longCarFreed = 0;
  ambulanceMoveLeft = finished ? finished->maximumAmbulanceMove : 0;
}

}  // namespace gridlot
