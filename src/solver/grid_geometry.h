#pragma once
// Cell walks of the solver's grid model, each in the one fixed order the search depends on:
// an object's footprint, the leading line of a slide, and the lane between a car and the edge.
// (w, l) is a kind's size: width across the object, length along its heading.
#include <vector>

#include "platform/engine/math.h"
#include "solver/direction.h"

namespace gridlot {

// -90, -180 and -270 become 270, 180 and 90; every other value is returned unchanged.
int NormaliseSolverAngle(int angle);
// True for the four headings the solver works with: 0, 90, 180 and 270.
bool IsSolverAngle(int angle);

// The ordered cells an object covers from its anchor (front-left corner): outer range first,
// inner range second. Angles other than 0, 90, 180 and 270 cover nothing.
class Footprint {
 public:
  Footprint() = default;  // covers nothing
  Footprint(Vector2Int anchor, int angle, Vector2Int size);

  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  Vector2Int operator[](int index) const;
  bool Contains(Vector2Int cell) const;
  // The covered rectangle, inclusive; meaningless when empty.
  Vector2Int Min() const { return min_; }
  Vector2Int Max() const { return max_; }
  std::vector<Vector2Int> ToVector() const;
  bool operator==(const Footprint& other) const;

  class Iterator {
   public:
    Iterator(const Footprint* footprint, int index) : footprint_(footprint), index_(index) {}
    Vector2Int operator*() const { return (*footprint_)[index_]; }
    Iterator& operator++() { ++index_; return *this; }
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const Footprint* footprint_;
    int index_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, count_}; }

 private:
  Vector2Int anchor_;
  int angle_ = 0;
  int inner_ = 0;  // cells per outer step (the length)
  int count_ = 0;
  Vector2Int min_, max_;
};

// A straight run of cells: start, start + step, ... (count cells).
struct CellRun {
  Vector2Int start;
  Vector2Int step;
  int count = 0;
  Vector2Int operator[](int index) const { return start + step * index; }
};

// The leading line of a footprint anchored at `anchor` when driven in `direction`; empty for
// an angle and direction that do not go together.
CellRun LeadingLine(int angle, Vector2Int size, Direction direction, Vector2Int anchor);

// Every cell between a car's leading edge and the grid edge in `direction`, across its width:
// `outer` runs of `inner` each. Cell (o, i) = outer.start + o * outer.step + i * innerStep.
struct Lane {
  CellRun outer;
  Vector2Int innerStep;
  int innerCount = 0;
  int size() const { return outer.count * innerCount; }
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (int o = 0; o < outer.count; ++o) {
      Vector2Int cell = outer[o];
      for (int i = 0; i < innerCount; ++i, cell += innerStep) visit(cell);
    }
  }
};

Lane CarLane(int angle, Vector2Int size, Direction direction, Vector2Int anchor, Vector2Int gridSize);

inline bool InsideGrid(Vector2Int cell, Vector2Int gridSize) {
  return cell.x >= 0 && cell.y >= 0 && cell.x < gridSize.x && cell.y < gridSize.y;
}

}  // namespace gridlot
