#pragma once
// The result of one challenge level, kept at the same index as the authored challenge list.
#include <cstdint>

namespace gridlot {

struct ChallengeData {
  static constexpr const char* kJsonTypeName = "ChallengeData";

  int32_t moveUsed = 0;  // moves of the last win; 0 while never won
  bool playedForFirstTime = false;  // started at least once

  bool IsCleared() const { return moveUsed > 0; }

  template <typename Self, typename Visit>
  static void JsonFields(Self& self, Visit&& visit) {
    visit("moveUsed", self.moveUsed);
    visit("playedForFirstTime", self.playedForFirstTime);
  }
};

}  // namespace gridlot
