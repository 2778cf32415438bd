// The occupancy bits against the cells themselves, on a lot wider and taller than one word so
// that ranges cross word boundaries in rows and in columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "solver/lot_bits.h"

namespace gridlot {
namespace {

TEST(LotBits, AgreesWithTheCellsAcrossWordBoundaries) {
  const Vector2Int size{150, 130};
  LotBits bits(size);
  std::vector<uint8_t> cells(size_t(size.x * size.y), 0);
  const auto mark = [&](const CellRect& r, uint8_t value) {
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x) cells[size_t(y * size.x + x)] = value;
  };
  const auto anyMarked = [&](const CellRect& r) {
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x)
        if (cells[size_t(y * size.x + x)]) return true;
    return false;
  };
  const std::vector<CellRect> occupied = {
      {62, 3, 66, 4},      // across the first word boundary of a row
      {127, 70, 128, 70},  // across the second
      {10, 63, 10, 64},    // across a column's word boundary
      {149, 129, 149, 129},
      {0, 0, 0, 0},
  };
  // The same lot kept through word lists made once per rectangle, as the exit closure keeps it.
  LotBits byWords(size);
  const auto wordsOf = [&](const LotBits::Span& first, const LotBits::Span* second) {
    std::vector<LotBits::Word> words;
    byWords.AppendWords(first, words);
    if (second) byWords.AppendWords(*second, words);
    return words;
  };
  for (const CellRect& r : occupied) {
    bits.Occupy(r);
    const LotBits::Span columns = byWords.ColumnSpan(r);
    const std::vector<LotBits::Word> words = wordsOf(byWords.RowSpan(r), &columns);
    byWords.Occupy(words.data(), words.data() + words.size());
    mark(r, 1);
  }
  bits.Free(occupied[1]);
  {
    const LotBits::Span columns = byWords.ColumnSpan(occupied[1]);
    const std::vector<LotBits::Word> words = wordsOf(byWords.RowSpan(occupied[1]), &columns);
    byWords.Free(words.data(), words.data() + words.size());
  }
  mark(occupied[1], 0);
  const std::vector<CellRect> lanes = {
      {67, 3, 149, 4},   {0, 3, 61, 4},    {0, 3, 62, 3},     {0, 70, 149, 70},  {129, 70, 149, 70},
      {10, 65, 10, 129}, {10, 0, 10, 62},  {10, 0, 10, 63},   {149, 0, 149, 128}, {149, 0, 149, 129},
      {1, 0, 149, 0},    {0, 1, 0, 129},   {63, 0, 64, 129},  {5, 5, 4, 9},       {0, 0, 149, 129},
  };
  int free = 0, taken = 0;
  for (const CellRect& lane : lanes) {
    const bool expected = !anyMarked(lane);
    EXPECT_EQ(bits.AllFree(lane), expected) << lane.x0 << "," << lane.y0 << " to " << lane.x1 << "," << lane.y1;
    const std::vector<LotBits::Word> words = wordsOf(byWords.LongSpan(lane), nullptr);
    EXPECT_EQ(byWords.AllFree(words.data(), words.data() + words.size()), expected)
        << "as words: " << lane.x0 << "," << lane.y0 << " to " << lane.x1 << "," << lane.y1;
    (expected ? free : taken) += 1;
  }
  EXPECT_GT(free, 4);
  EXPECT_GT(taken, 4);
  bits.Clear();
  EXPECT_TRUE(bits.AllFree({0, 0, 149, 129}));
}

// The nearest occupied position beyond a point along one or more lines, both ways, in rows and
// in columns, on a lot of one word per line and on one of three.
TEST(LotBits, NearestBeyondAgreesWithTheCells) {
  for (const Vector2Int size : {Vector2Int{15, 12}, Vector2Int{150, 130}}) {
    LotBits bits(size);
    std::vector<uint8_t> cells(size_t(size.x * size.y), 0);
    uint64_t random = 7;
    for (int i = 0; i < size.x * size.y / 40; ++i) {
      random = random * 6364136223846793005ull + 1442695040888963407ull;
      const int x = int((random >> 33) % uint64_t(size.x)), y = int((random >> 13) % uint64_t(size.y));
      bits.Occupy(CellRect{x, y, x, y});
      cells[size_t(y * size.x + x)] = 1;
    }
    int found = 0, none = 0;
    for (bool columns : {false, true}) {
      const int lines = columns ? size.x : size.y, length = columns ? size.y : size.x;
      for (int first = 0; first < lines; first += 3)
        for (int last = first; last < std::min(lines, first + 3); ++last)
          for (int from = -8; from < length + 8; ++from)
            for (int sign : {-1, 1}) {
              int expected = -1;
              for (int at = from + sign; expected < 0 && (sign > 0 ? at < length : at >= 0); at += sign)
                for (int line = first; line <= last && at >= 0 && at < length; ++line)
                  if (cells[size_t(columns ? at * size.x + line : line * size.x + at)]) expected = at;
              ASSERT_EQ(bits.NearestBeyond(columns, first, last, from, sign), expected)
                  << size.x << "x" << size.y << (columns ? " columns " : " rows ") << first << ".." << last << " from " << from
                  << " sign " << sign;
              (expected < 0 ? none : found) += 1;
            }
    }
    EXPECT_GT(found, 200);
    EXPECT_GT(none, 50);
  }
}

}  // namespace
}  // namespace gridlot
