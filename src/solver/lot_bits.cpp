#include "solver/lot_bits.h"

#include <algorithm>

namespace gridlot {

LotBits::LotBits(Vector2Int size) : size_(size), words_((std::max(size.x, size.y) + 63) / 64) {
  columnsStart_ = size_t(std::max(size.y, 0)) * size_t(words_);
  bits_.assign(columnsStart_ + size_t(std::max(size.x, 0)) * size_t(words_), 0);
}

void LotBits::Clear() {
  std::fill(bits_.begin(), bits_.end(), 0);
}

}  // namespace gridlot
