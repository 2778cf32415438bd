#pragma once
// Plays the game as a player would, from its home screen: a press on the lot starts the level
// the game chose, the full solver's plan is swiped through the touch path, the win popup's Next
// button is pressed, and the game loads the next level of its own choosing. Panels that wait for
// a press (the challenge-unlocked notice) get one.
#include <functional>
#include <string>

namespace gridlot {

struct Content;
class HeadlessPlay;

struct AutoplayLevel {
  int number = 0;              // 1-based, in the order played
  std::string file;            // the level the game chose
  int actualLevelId = 0;       // its index in the normal list
  int swipes = 0;
  int stars = 0;
  double gameSeconds = 0;
};

struct AutoplayReport {
  int levelsWon = 0;
  int swipes = 0;
  int stars = 0;
  double gameSeconds = 0;
  std::string failure;  // why the run stopped early, naming the level; empty when every level was won
};

class Autoplayer {
 public:
  // `play` has booted the game on its own level choice (HeadlessPlay::BootGame).
  Autoplayer(HeadlessPlay& play, const Content& content) : play_(play), content_(content) {}

  // Plays `levels` levels; after each win presses Next and waits for the next level to stand.
  AutoplayReport Run(int levels, const std::function<void(const AutoplayLevel&)>& onWon = {});

 private:
  bool StartFromHomeScreen(std::string& failure);
  bool PlayCurrentLevel(int number, AutoplayLevel& played, std::string& failure);
  bool MoveOnFromWinPopup(std::string& failure);
  void AnswerWaitingPanels();
  void TapAt(float x, float y);

  HeadlessPlay& play_;
  const Content& content_;
};

}  // namespace gridlot
