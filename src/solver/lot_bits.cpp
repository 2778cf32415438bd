#include "solver/lot_bits.h"

#include <algorithm>

namespace gridlot {

LotBits::LotBits(Vector2Int size) : size_(size), words_((std::max(size.x, size.y) + 63) / 64) {
  rows_.assign(size_t(std::max(size.y, 0)) * size_t(words_), 0);
  columns_.assign(size_t(std::max(size.x, 0)) * size_t(words_), 0);
}

void LotBits::Clear() {
  std::fill(rows_.begin(), rows_.end(), 0);
  std::fill(columns_.begin(), columns_.end(), 0);
}

}  // namespace gridlot
