/*
 * Picks the index of the next normal level: the number of cleared levels while that lies inside
 * the list, otherwise a draw near its end through the random source the caller passes in.
 */
#include "session/level_choice.h"

#include <algorithm>
#include <random>

#include "progress/record_counts.h"

namespace gridlot::LevelChoice {

int UniformRandom(int minimum, int maximum) {
  static std::mt19937 generator{std::random_device{}()};
  // The distribution needs a lower bound no greater than its upper one, so an empty or one-value
  // range is answered here.
  if (maximum - minimum <= 1) return minimum;
  return std::uniform_int_distribution<int>(minimum, maximum - 1)(generator);
}

int DrawFromLastLevels(int levelsCount, int span, int previous, const RandomRange& random) {
  if (levelsCount <= 0) return 0;
  const int first = std::max(0, levelsCount - span);
  if (levelsCount - first == 1) return first;
  // Starting at `previous` forces a first draw. With 200 levels and a span of 50 the range is 150
  // to 199, and the clamp turns a source's stray 200 into 199.
  int drawn = previous;
  while (drawn == previous) drawn = std::clamp(random(first, levelsCount), first, levelsCount - 1);
  return drawn;
}

int CheckedActualLevelId(int actualLevelId, int levelsCount, const RandomRange& random) {
  if (actualLevelId >= 0 && actualLevelId < levelsCount) return actualLevelId;
  return DrawFromLastLevels(levelsCount, kStartDrawSpan, actualLevelId, random);
}

NormalLevelPosition NextAfterWin(NormalLevelPosition now, int levelsCount, const RandomRange& random) {
  NormalLevelPosition next = now;
  next.CurrentLevelId = AddToCount(next.CurrentLevelId, 1);
  if (next.CurrentLevelId < levelsCount) {
    next.ActualLevelId = next.CurrentLevelId;
  } else {
    next.ActualLevelId = DrawFromLastLevels(levelsCount, kNextLevelDrawSpan, now.ActualLevelId, random);
  }
  return next;
}

}  // namespace gridlot::LevelChoice
