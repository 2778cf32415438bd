/*
 * Sizes the buffer that holds both views and does the lane search for lots whose lines need more
 * than one word.
 */
#include "solver/lot_bits.h"

#include <algorithm>

namespace gridlot {

// Both views use the word count of the longer side: 70 by 10 gives 2 words a line, so the 10 rows
// fill words 0 to 19 and the columns start at 20.
LotBits::LotBits(Vector2Int size) : size_(size), words_((std::max(size.x, size.y) + 63) / 64) {
  columnsStart_ = size_t(std::max(size.y, 0)) * size_t(words_);
  bits_.assign(columnsStart_ + size_t(std::max(size.x, 0)) * size_t(words_), 0);
}

void LotBits::Clear() {
  std::fill(bits_.begin(), bits_.end(), 0);
}

int LotBits::NearestBeyondInWords(bool columns, int firstLine, int lastLine, int from, int sign) const {
  const uint64_t* lines = bits_.data() + (columns ? columnsStart_ : 0) + size_t(firstLine) * size_t(words_);
  const auto gather = [&](int word) {
    uint64_t bits = 0;
    for (int line = 0; line <= lastLine - firstLine; ++line) bits |= lines[size_t(line) * size_t(words_) + size_t(word)];
    return bits;
  };
  // Clamped so that a far-off `from` still gives a usable start; the one value left outside means
  // nothing lies beyond.
  int at = std::clamp(from + sign, sign > 0 ? 0 : -1, sign > 0 ? words_ * 64 : words_ * 64 - 1);
  if (at < 0 || at >= words_ * 64) return -1;
  if (sign > 0) {
    for (int word = at >> 6; word < words_; ++word, at = word * 64) {
      // Cuts only the first word: later ones start at bit 0, where the mask keeps all bits.
      const uint64_t bits = gather(word) & (~uint64_t(0) << (at & 63));
      if (bits) return word * 64 + __builtin_ctzll(bits);
    }
    return -1;
  }
  for (int word = at >> 6; word >= 0; --word, at = word * 64 + 63) {
    const int high = at & 63;
    const uint64_t bits = gather(word) & (high == 63 ? ~uint64_t(0) : (uint64_t(1) << (high + 1)) - 1);
    if (bits) return word * 64 + 63 - __builtin_clzll(bits);
  }
  return -1;
}

}  // namespace gridlot
