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
  void Occupy(const CellRect& rect);
  void Free(const CellRect& rect);
  // Whether no cell of `rect` is occupied (true for an empty rectangle).
  bool AllFree(const CellRect& rect) const;

 private:
  static void SetRange(uint64_t* line, int from, int to);
  static void ClearRange(uint64_t* line, int from, int to);
  static bool AnyInRange(const uint64_t* line, int from, int to);

  Vector2Int size_;
  int words_ = 1;               // words per row or column
  std::vector<uint64_t> rows_;  // row y: bit x
  std::vector<uint64_t> columns_;  // column x: bit y
};

}  // namespace gridlot
