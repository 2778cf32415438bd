#pragma once
// Which normal level comes next. Past the end of the normal list the player keeps playing
// levels drawn at random from the last ones of the list, never the same one twice in a row:
// the last 150 when a level starts with a stored position beyond the list, the last 50 when a
// win moves on.
//
// The draw range is cut to the list: with fewer levels than the span it starts at 0, and a
// range of one level gives that level (a draw that must differ from the only candidate would
// never end).
#include <functional>

namespace gridlot {

// A uniform integer in [minimum, maximum).
using RandomRange = std::function<int(int minimum, int maximum)>;

struct NormalLevelPosition {
  int CurrentLevelId = 0;  // normal levels cleared
  int ActualLevelId = 0;   // index in the normal list of the level to play

  bool operator==(const NormalLevelPosition&) const = default;
};

namespace LevelChoice {

inline constexpr int kStartDrawSpan = 150;
inline constexpr int kNextLevelDrawSpan = 50;

// The random source the game uses: a generator seeded once per run.
int UniformRandom(int minimum, int maximum);

// A level index drawn from the last `span` levels of a list of `levelsCount`, different from
// `previous` whenever the range holds another level.
int DrawFromLastLevels(int levelsCount, int span, int previous, const RandomRange& random);

// The range check at a level start: a position inside the list stands, one beyond it (or a
// negative one, from a damaged record) is redrawn from the last 150.
int CheckedActualLevelId(int actualLevelId, int levelsCount, const RandomRange& random);

// After a normal win: one more level cleared, and the position of the next one to play.
NormalLevelPosition NextAfterWin(NormalLevelPosition now, int levelsCount, const RandomRange& random);

}  // namespace LevelChoice
}  // namespace gridlot
