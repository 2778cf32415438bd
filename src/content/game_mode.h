#pragma once
// Where the current level comes from.
namespace gridlot {

enum class GameMode : int {
  NormalLevel = 0,    // the normal list that the database's levelType selects
  Challenge = 1,      // the database's challenges
  ChallengeEasy = 2,  // the database's challengeEasys
};

}  // namespace gridlot
