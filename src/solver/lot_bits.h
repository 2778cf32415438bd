#pragma once
// The occupied cells of a lot as bits, kept twice: row by row and column by column, so that a
// lane (a rectangle running to the edge along one axis) is tested with a few word ANDs along
// its length instead of a walk over the cars or the cells.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "solver/puzzle.h"

namespace gridlot {

class LotBits {
 public:
  explicit LotBits(Vector2Int size);

  void Clear();
  // Inline: the full solver's closure calls these for every car of every state it takes.
  void Occupy(const CellRect& rect) {
    if (rect.Empty()) return;
    for (int y = rect.y0; y <= rect.y1; ++y) SetRange(&rows_[size_t(y * words_)], rect.x0, rect.x1);
    for (int x = rect.x0; x <= rect.x1; ++x) SetRange(&columns_[size_t(x * words_)], rect.y0, rect.y1);
  }
  void Free(const CellRect& rect) {
    if (rect.Empty()) return;
    for (int y = rect.y0; y <= rect.y1; ++y) ClearRange(&rows_[size_t(y * words_)], rect.x0, rect.x1);
    for (int x = rect.x0; x <= rect.x1; ++x) ClearRange(&columns_[size_t(x * words_)], rect.y0, rect.y1);
  }
  // Whether no cell of `rect` is occupied (true for an empty rectangle).
  bool AllFree(const CellRect& rect) const {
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

 private:
  // The bits from..to (inclusive) of word `word`, where bit i of a line sits in word i / 64.
  static uint64_t WordMask(int word, int from, int to) {
    const int low = from - word * 64 > 0 ? from - word * 64 : 0;
    const int high = to - word * 64 < 63 ? to - word * 64 : 63;
    const uint64_t upTo = high == 63 ? ~uint64_t(0) : (uint64_t(1) << (high + 1)) - 1;
    return upTo & ~((uint64_t(1) << low) - 1);
  }
  static void SetRange(uint64_t* line, int from, int to) {
    for (int word = from >> 6; word <= to >> 6; ++word) line[word] |= WordMask(word, from, to);
  }
  static void ClearRange(uint64_t* line, int from, int to) {
    for (int word = from >> 6; word <= to >> 6; ++word) line[word] &= ~WordMask(word, from, to);
  }
  static bool AnyInRange(const uint64_t* line, int from, int to) {
    for (int word = from >> 6; word <= to >> 6; ++word)
      if (line[word] & WordMask(word, from, to)) return true;
    return false;
  }

  Vector2Int size_;
  int words_ = 1;               // words per row or column
  std::vector<uint64_t> rows_;  // row y: bit x
  std::vector<uint64_t> columns_;  // column x: bit y
};

}  // namespace gridlot
