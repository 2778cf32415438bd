#include "solver/lot_bits.h"

#include <algorithm>

namespace gridlot {

namespace {
// The bits from..to (inclusive) of word `word`, where bit i of a line sits in word i / 64.
uint64_t WordMask(int word, int from, int to) {
  const int low = std::max(from - word * 64, 0), high = std::min(to - word * 64, 63);
  const uint64_t upTo = high == 63 ? ~uint64_t(0) : (uint64_t(1) << (high + 1)) - 1;
  return upTo & ~((uint64_t(1) << low) - 1);
}
}  // namespace

LotBits::LotBits(Vector2Int size) : size_(size), words_((std::max(size.x, size.y) + 63) / 64) {
  rows_.assign(size_t(std::max(size.y, 0)) * size_t(words_), 0);
  columns_.assign(size_t(std::max(size.x, 0)) * size_t(words_), 0);
}

void LotBits::Clear() {
  std::fill(rows_.begin(), rows_.end(), 0);
  std::fill(columns_.begin(), columns_.end(), 0);
}

void LotBits::SetRange(uint64_t* line, int from, int to) {
  for (int word = from >> 6; word <= to >> 6; ++word) line[word] |= WordMask(word, from, to);
}

void LotBits::ClearRange(uint64_t* line, int from, int to) {
  for (int word = from >> 6; word <= to >> 6; ++word) line[word] &= ~WordMask(word, from, to);
}

bool LotBits::AnyInRange(const uint64_t* line, int from, int to) {
  for (int word = from >> 6; word <= to >> 6; ++word)
    if (line[word] & WordMask(word, from, to)) return true;
  return false;
}

void LotBits::Occupy(const CellRect& rect) {
  if (rect.Empty()) return;
  for (int y = rect.y0; y <= rect.y1; ++y) SetRange(&rows_[size_t(y * words_)], rect.x0, rect.x1);
  for (int x = rect.x0; x <= rect.x1; ++x) SetRange(&columns_[size_t(x * words_)], rect.y0, rect.y1);
}

void LotBits::Free(const CellRect& rect) {
  if (rect.Empty()) return;
  for (int y = rect.y0; y <= rect.y1; ++y) ClearRange(&rows_[size_t(y * words_)], rect.x0, rect.x1);
  for (int x = rect.x0; x <= rect.x1; ++x) ClearRange(&columns_[size_t(x * words_)], rect.y0, rect.y1);
}

bool LotBits::AllFree(const CellRect& rect) const {
  if (rect.Empty()) return true;
  // Along whichever axis the rectangle is longer: fewer lines, more bits per word.
  if (rect.x1 - rect.x0 >= rect.y1 - rect.y0) {
    for (int y = rect.y0; y <= rect.y1; ++y)
      if (AnyInRange(&rows_[size_t(y * words_)], rect.x0, rect.x1)) return false;
  } else {
    for (int x = rect.x0; x <= rect.x1; ++x)
      if (AnyInRange(&columns_[size_t(x * words_)], rect.y0, rect.y1)) return false;
  }
  return true;
}

}  // namespace gridlot
