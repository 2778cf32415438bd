/*
 * Turns an object's anchor, angle and size into the exact sequence of grid cells it covers, leads
 * with or has ahead of it. Footprint settles its rectangle and count once and then computes each
 * cell from an index, so iteration, copying and comparison all go through the same indexing.
 * LeadingLine and CarLane are stateless and use the same anchor convention, with y growing
 * downwards. An angle outside the four headings yields an empty result throughout.
 */
#include "solver/grid_geometry.h"

#include <algorithm>

#include "content/grid.h"

namespace gridlot {

int NormaliseSolverAngle(int angle) { return Grid::NormalizedAngle(angle); }

// Exact match only: -90 fails here, so a raw angle has to be normalised first.
bool IsSolverAngle(int angle) { return angle == 0 || angle == 90 || angle == 180 || angle == 270; }

Footprint::Footprint(Vector2Int anchor, int angle, Vector2Int size) : anchor_(anchor), angle_(angle) {
  const int width = std::max(size.x, 0);
  const int length = std::max(size.y, 0);
  // Returning early leaves count_ and inner_ at zero, which is what marks the footprint as empty.
  if (!IsSolverAngle(angle) || width == 0 || length == 0) return;
  inner_ = length;
  count_ = width * length;
  const int px = anchor.x, py = anchor.y;
  switch (angle) {
    case 0: min_ = {px, py}; max_ = {px + width - 1, py + length - 1}; break;
    case 90: min_ = {px - length + 1, py}; max_ = {px, py + width - 1}; break;
    case 180: min_ = {px - width + 1, py - length + 1}; max_ = {px, py}; break;
    case 270: min_ = {px, py - width + 1}; max_ = {px + length - 1, py}; break;
  }
}

// Must not be called on an empty footprint, where inner_ is zero and the division is undefined.
// Cells run from front to back, one file of the width after another: anchor (5,2), angle 90, size
// (2,3), index 4 gives outer 1, inner 1 and cell (4,3).
Vector2Int Footprint::operator[](int index) const {
  const int outer = index / inner_;
  const int inner = index % inner_;
  switch (angle_) {
    case 0: return {anchor_.x + outer, anchor_.y + inner};
    case 90: return {anchor_.x - inner, anchor_.y + outer};
    case 180: return {anchor_.x - outer, anchor_.y - inner};
    default: return {anchor_.x + inner, anchor_.y - outer};  // 270
  }
}

bool Footprint::Contains(Vector2Int cell) const {
  // The count is tested first because an empty footprint never sets its corners.
  return count_ > 0 && cell.x >= min_.x && cell.x <= max_.x && cell.y >= min_.y && cell.y <= max_.y;
}

std::vector<Vector2Int> Footprint::ToVector() const {
  std::vector<Vector2Int> cells;
  cells.reserve(count_);
  for (Vector2Int cell : *this) cells.push_back(cell);
  return cells;
}

// Compares cells in order, so the same rectangle at 0 and 180 differs, while two empty footprints
// are equal wherever they are anchored.
bool Footprint::operator==(const Footprint& other) const {
  if (count_ != other.count_) return false;
  for (int i = 0; i < count_; ++i) {
    if ((*this)[i] != other[i]) return false;
  }
  return true;
}

// Driving backwards leads with the rear edge, l - 1 cells from the anchor, but the run still
// crosses the width in the footprint's outer order.
CellRun LeadingLine(int angle, Vector2Int size, Direction direction, Vector2Int p) {
  const int w = std::max(size.x, 0), l = size.y;
  switch (angle) {
    case 0:
      if (direction == Direction::up) return {{p.x, p.y}, {1, 0}, w};
      if (direction == Direction::down) return {{p.x, p.y + l - 1}, {1, 0}, w};
      break;
    case 90:
      if (direction == Direction::left) return {{p.x - l + 1, p.y}, {0, 1}, w};
      if (direction == Direction::right) return {{p.x, p.y}, {0, 1}, w};
      break;
    case 180:
      if (direction == Direction::up) return {{p.x, p.y - l + 1}, {-1, 0}, w};
      if (direction == Direction::down) return {{p.x, p.y}, {-1, 0}, w};
      break;
    case 270:
      if (direction == Direction::left) return {{p.x, p.y}, {0, -1}, w};
      if (direction == Direction::right) return {{p.x + l - 1, p.y}, {0, -1}, w};
      break;
  }
  return {};
}

// Vertical lanes walk one file at a time away from the car; horizontal lanes walk one column at a
// time, nearest first. At angle 90, anchor (5,2), size (2,3), going right on a grid 8 wide, the
// order is (6,2), (6,3), (7,2), (7,3).
Lane CarLane(int angle, Vector2Int size, Direction direction, Vector2Int p, Vector2Int grid) {
  const int w = std::max(size.x, 0), l = size.y;
  const int W = grid.x, H = grid.y;
  auto lane = [](Vector2Int start, Vector2Int outerStep, int outerCount, Vector2Int innerStep, int innerCount) {
    Lane result;
    // A car at or past the edge gives a zero or negative count, clamped so that the lane is empty.
    result.outer = {start, outerStep, std::max(outerCount, 0)};
    result.innerStep = innerStep;
    result.innerCount = std::max(innerCount, 0);
    return result;
  };
  switch (angle) {
    case 0:
      // x = p.x … p.x+w−1; up: y = p.y−1 down to 0; down: y = p.y+l … H−1
      if (direction == Direction::up) return lane({p.x, p.y - 1}, {1, 0}, w, {0, -1}, p.y);
      if (direction == Direction::down) return lane({p.x, p.y + l}, {1, 0}, w, {0, 1}, H - (p.y + l));
      break;
    case 90:
      // left: x = p.x−l down to 0; right: x = p.x+1 … W−1; y = p.y … p.y+w−1
      if (direction == Direction::left) return lane({p.x - l, p.y}, {-1, 0}, p.x - l + 1, {0, 1}, w);
      if (direction == Direction::right) return lane({p.x + 1, p.y}, {1, 0}, W - 1 - p.x, {0, 1}, w);
      break;
    case 180:
      // x = p.x down to p.x−w+1; up: y = p.y−l down to 0; down: y = p.y+1 … H−1
      if (direction == Direction::up) return lane({p.x, p.y - l}, {-1, 0}, w, {0, -1}, p.y - l + 1);
      if (direction == Direction::down) return lane({p.x, p.y + 1}, {-1, 0}, w, {0, 1}, H - 1 - p.y);
      break;
    case 270:
      // left: x = p.x−1 down to 0; right: x = p.x+l … W−1; y = p.y down to p.y−w+1
      if (direction == Direction::left) return lane({p.x - 1, p.y}, {-1, 0}, p.x, {0, -1}, w);
      if (direction == Direction::right) return lane({p.x + l, p.y}, {1, 0}, W - p.x - l, {0, -1}, w);
      break;
  }
  return {};
}

}  // namespace gridlot
