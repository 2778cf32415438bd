#pragma once
// Scripted swipe tutorials, each belonging to one level.
#include <vector>

namespace gridlot {

class Level;

class TutorialInfo {
 public:
  enum class SwipeDirection : int { Left = 0, Top = 1, Right = 2, Down = 3 };
  struct TutorialStep {
    int carId = 0;  // position of the car in the level's placement order
    SwipeDirection direction = SwipeDirection::Left;
  };

  const gridlot::Level* level = nullptr;  // owned by the level database
  std::vector<TutorialStep> steps;

  const gridlot::Level* Level() const { return level; }
  int StepsCount() const { return int(steps.size()); }
  const TutorialStep& GetStep(int index) const;  // index below StepsCount()
};

class TutorialDatabase {
 public:
  std::vector<TutorialInfo> tutorials;

  // The first tutorial of that level, or none.
  const TutorialInfo* GetTutorial(const Level* level) const;
};

}  // namespace gridlot
