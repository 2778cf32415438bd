/*
 * Tests inclusive cell ranges, where x from 2 to 4 covers three cells and a default rectangle
 * covers none.
 */
#pragma once
#include "platform/engine/math.h"

namespace gridlot {

// Inclusive rectangle of cells.
struct CellRect {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < x0 || y1 < y0; }
  // Sharing one edge cell is enough: x 0 to 2 meets 2 to 4 but not 3 to 4. An empty rectangle
  // meets nothing.
  bool Intersects(const CellRect& other) const {
    return !Empty() && !other.Empty() && x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
  }
  bool Contains(Vector2Int cell) const { return cell.x >= x0 && cell.x <= x1 && cell.y >= y0 && cell.y <= y1; }
};

}  // namespace gridlot
