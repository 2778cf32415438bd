#pragma once
// Counts kept in the player record (levels cleared, stars, coins, items) stay within a billion
// either way: far beyond what play reaches, and far enough from the int32 edge that the game's
// own arithmetic on them (a level more, a few stars more) cannot overflow. A record edited by
// hand or damaged on disk is brought back into this range when it is loaded.
#include <algorithm>
#include <cstdint>

namespace gridlot {

inline constexpr int32_t kRecordCountLimit = 1'000'000'000;

inline int32_t WithinRecordCountLimit(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, -kRecordCountLimit, kRecordCountLimit));
}

// count + amount, held at the limit instead of wrapping.
inline int32_t AddToCount(int32_t count, int64_t amount) {
  return WithinRecordCountLimit(int64_t{count} + std::clamp<int64_t>(amount, -kRecordCountLimit, kRecordCountLimit));
}

}  // namespace gridlot
