#pragma once
// The occupied cells of a lot as bits, kept twice: row by row and column by column, so that a
// lane (a rectangle running to the edge along one axis) is tested with a few word ANDs along
// its length instead of a walk over the cars or the cells.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "solver/cell_rect.h"

namespace gridlot {

class LotBits {
 public:
  // A rectangle seen along one axis: bits from..to of the lines first..last of the rows (or of
  // the columns), with its word masks worked out once, so that a caller that meets the same
  // rectangle again and again (a car at one shift, its lanes) pays for them only once.
  struct Span {
    bool columns = false;
    int firstLine = 0, lastLine = -1;  // none for an empty rectangle
    int firstWord = 0, lastWord = 0;
    uint64_t firstMask = 0, lastMask = 0;  // the bits in the first and the last word
  };

  // One word of the bits (the rows' words, then the columns') and the bits in it: a rectangle
  // as a short list of these is set, cleared or tested with one operation per word.
  struct Word {
    uint32_t index = 0;
    uint64_t mask = 0;
  };

  LotBits() : LotBits(Vector2Int{0, 0}) {}
  explicit LotBits(Vector2Int size);

  void Clear();

  // The rectangle as rows (bits x0..x1 of rows y0..y1), as columns, and along whichever axis
  // it is longer (fewer lines, more bits per word: the cheaper test).
  Span RowSpan(const CellRect& rect) const { return MakeSpan(false, rect.y0, rect.y1, rect.x0, rect.x1, rect.Empty()); }
  Span ColumnSpan(const CellRect& rect) const { return MakeSpan(true, rect.x0, rect.x1, rect.y0, rect.y1, rect.Empty()); }
  Span LongSpan(const CellRect& rect) const {
    return rect.x1 - rect.x0 >= rect.y1 - rect.y0 ? RowSpan(rect) : ColumnSpan(rect);
  }

  // Inline: the full solver's closure calls these for every car of every state it takes.
  // A rectangle's cells are set or cleared in both views, given as its row and column spans.
  void Occupy(const Span& rows, const Span& columns) {
    Apply<true>(rows);
    Apply<true>(columns);
  }
  void Free(const Span& rows, const Span& columns) {
    Apply<false>(rows);
    Apply<false>(columns);
  }
  // Whether no cell of the span is occupied (true for an empty one).
  bool AllFreeIn(const Span& span) const {
    const uint64_t* line = (bits_.data() + (span.columns ? columnsStart_ : 0)) + size_t(span.firstLine) * size_t(words_);
    for (int at = span.firstLine; at <= span.lastLine; ++at, line += words_) {
      if (span.firstWord == span.lastWord) {
        if (line[span.firstWord] & span.firstMask) return false;
        continue;
      }
      if ((line[span.firstWord] & span.firstMask) || (line[span.lastWord] & span.lastMask)) return false;
      for (int word = span.firstWord + 1; word < span.lastWord; ++word)
        if (line[word]) return false;
    }
    return true;
  }

  // Appends the words of a span.
  void AppendWords(const Span& span, std::vector<Word>& words) const {
    const size_t base = span.columns ? columnsStart_ : 0;
    for (int at = span.firstLine; at <= span.lastLine; ++at)
      for (int word = span.firstWord; word <= span.lastWord; ++word) {
        const uint64_t mask = word == span.firstWord ? span.firstMask : word == span.lastWord ? span.lastMask : ~uint64_t(0);
        words.push_back({uint32_t(base + size_t(at) * size_t(words_) + size_t(word)), mask});
      }
  }
  void Occupy(const Word* begin, const Word* end) {
    for (; begin != end; ++begin) Line(begin->index) |= begin->mask;
  }
  void Free(const Word* begin, const Word* end) {
    for (; begin != end; ++begin) Line(begin->index) &= ~begin->mask;
  }
  bool AllFree(const Word* begin, const Word* end) const {
    for (; begin != end; ++begin)
      if (Line(begin->index) & begin->mask) return false;
    return true;
  }

  // Along the rows firstLine..lastLine (or the columns), the occupied position nearest to
  // `from` strictly beyond it in the direction of `sign` (+1 or -1); -1 when there is none up
  // to the edge. A car's slide asks this of its own lines.
  int NearestBeyond(bool columns, int firstLine, int lastLine, int from, int sign) const {
    if (words_ != 1) return NearestBeyondInWords(columns, firstLine, lastLine, from, sign);
    // Every lot up to 64 cells a side: one word per line.
    const uint64_t* line = bits_.data() + (columns ? columnsStart_ : 0) + size_t(firstLine);
    // Cars are one or two lines wide: those first, without a loop.
    uint64_t bits = line[0];
    if (lastLine > firstLine) {
      bits |= line[1];
      for (int at = 2; at <= lastLine - firstLine; ++at) bits |= line[at];
    }
    if (sign > 0) {
      if (from >= 63) return -1;
      if (from >= 0) bits &= ~uint64_t(0) << (from + 1);
      return bits ? __builtin_ctzll(bits) : -1;
    }
    if (from <= 0) return -1;
    if (from < 64) bits &= (uint64_t(1) << from) - 1;
    return bits ? 63 - __builtin_clzll(bits) : -1;
  }

  void Occupy(const CellRect& rect) { Occupy(RowSpan(rect), ColumnSpan(rect)); }
  void Free(const CellRect& rect) { Free(RowSpan(rect), ColumnSpan(rect)); }
  // Whether no cell of `rect` is occupied (true for an empty rectangle).
  bool AllFree(const CellRect& rect) const { return AllFreeIn(LongSpan(rect)); }

 private:
  int NearestBeyondInWords(bool columns, int firstLine, int lastLine, int from, int sign) const;
  uint64_t& Line(uint32_t index) { return bits_[index]; }
  uint64_t Line(uint32_t index) const { return bits_[index]; }
  Span MakeSpan(bool columns, int firstLine, int lastLine, int from, int to, bool empty) const {
    Span span;
    span.columns = columns;
    if (empty) return span;
    span.firstLine = firstLine;
    span.lastLine = lastLine;
    span.firstWord = from >> 6;
    span.lastWord = to >> 6;
    span.firstMask = WordMask(span.firstWord, from, to);
    span.lastMask = WordMask(span.lastWord, from, to);
    return span;
  }
  // The bits from..to (inclusive) of word `word`, where bit i of a line sits in word i / 64.
  static uint64_t WordMask(int word, int from, int to) {
    const int low = from - word * 64 > 0 ? from - word * 64 : 0;
    const int high = to - word * 64 < 63 ? to - word * 64 : 63;
    const uint64_t upTo = high == 63 ? ~uint64_t(0) : (uint64_t(1) << (high + 1)) - 1;
    return upTo & ~((uint64_t(1) << low) - 1);
  }
  // Sets (or clears) the span's bits.
  template <bool set>
  static void Put(uint64_t& word, uint64_t mask) {
    if constexpr (set) word |= mask;
    else word &= ~mask;
  }
  template <bool set>
  [[gnu::always_inline]] void Apply(const Span& span) {
    uint64_t* line = (bits_.data() + (span.columns ? columnsStart_ : 0)) + size_t(span.firstLine) * size_t(words_);
    if (span.firstWord == span.lastWord) {  // every lot up to 64 cells a side
      for (int at = span.firstLine; at <= span.lastLine; ++at, line += words_) Put<set>(line[span.firstWord], span.firstMask);
      return;
    }
    for (int at = span.firstLine; at <= span.lastLine; ++at, line += words_) {
      Put<set>(line[span.firstWord], span.firstMask);
      if (span.lastWord == span.firstWord) continue;
      for (int word = span.firstWord + 1; word < span.lastWord; ++word) Put<set>(line[word], ~uint64_t(0));
      Put<set>(line[span.lastWord], span.lastMask);
    }
  }

  Vector2Int size_;
  int words_ = 1;               // words per row or column
  std::vector<uint64_t> bits_;  // row y: bit x, then from columnsStart_ column x: bit y
  size_t columnsStart_ = 0;
};

}  // namespace gridlot
