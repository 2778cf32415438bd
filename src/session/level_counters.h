#pragma once
// What the game controller counts while one level is played, and how each event of the level's
// life resets it. Every reset of the counters is one of the functions below.
namespace gridlot {

class Level;

struct LevelCounters {
  // Moves granted by a move-limit video.
  static constexpr int kMoveContinueBonus = 4;

  int star = 0, currentCombo = 0, carFreed = 0, longCarFreed = 0;
  int moveUsed = 0, ambulanceMoveLeft = 0, timeLeft = 0;
  float tick = 0;  // seconds since the countdown last counted one down
  bool countingTime = false, isGameEnded = false;
  bool didShowOutOfMovePanel = false, didShowOutOfMoveAmbulancePanel = false;
  int hintUsed = 0, destroyCarUsed = 0;
  double startGameTime = 0;
  bool thisLevelHaveAmbulance = false;
  int starsFlying = 0;  // earned, still flying to the HUD's counter

  // What the star counter shows: the stars that have landed.
  int StarsLanded() const { return star > starsFlying ? star - starsFlying : 0; }

  // Moves made in the level, counted across a move-limit continue.
  int turn() const { return didShowOutOfMovePanel ? moveUsed + kMoveContinueBonus : moveUsed; }

  // A level starts (the first one, a load, the next one): everything from zero, the ambulance's
  // moves and the seconds from the level. The countdown is left running or stopped as it is:
  // the caller starts it once the cars are placed.
  void StartLevel(const Level* level, double now);
  // The level is played again: moves, stars, freed cars and power-ups from zero, the second-chance
  // offers open again. A timed level's countdown stops; its seconds and the combo chain are left
  // for the replay to restart once the cars are back.
  void ReplayLevel(const Level* level, double now);
  // The player pressed on after a win: the win's stars and combo chain are banked at once.
  void BankWinStars();
  // ... and once the next level is chosen, the moves, power-ups and freed cars start again, with
  // the finished level's ambulance moves. The level stays ended until the next one starts.
  void MoveOnAfterWin(const Level* finished, double now);
};

}  // namespace gridlot
