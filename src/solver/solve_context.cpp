/*
 * Builds the tables that the states of one solve share. The constructor registers each obstacle to
 * get a small numeric code, then paints those codes into one grid per bollard phase, so finding
 * the obstacles for a move count is a plain lookup. Cars can be registered only after that,
 * through CarName, and Text turns a code back into its text.
 */
#include "solver/solve_context.h"

#include <cassert>

#include "content/kind_names.h"

namespace gridlot {

SolveContext::SolveContext(Vector2Int size, std::vector<SolverObstacle> obstacles)
    : size_(size), obstacles_(std::move(obstacles)) {
  // Code 0 is taken first because a zero in the grids means an empty cell; Register therefore
  // starts its search at 1.
  entries_.push_back({NameKind::Empty, {}});
  for (SolverObstacle& obstacle : obstacles_) {
    NameKind kind = obstacle.isBollardGreen() ? NameKind::GreenBollard
                    : obstacle.isBollardRed() ? NameKind::RedBollard
                                              : NameKind::PlainObstacle;
    obstacle.name = Register(kind, obstacle.position);
  }
  // Must follow the loop, since the layers are painted with the names assigned there.
  BuildLayers();
}

// For example, move 5 leaves 1 and gives phase 1, while move -1 leaves -1 and gives phase 2.
int SolveContext::Phase(int64_t move) {
  const int64_t remainder = move % 4;
  if (remainder == 0 || remainder == 3) return 0;
  if (remainder == 1 || remainder == 2) return 1;
  return 2;
}

NameCode SolveContext::CarName(Vector2Int placement) { return Register(NameKind::Car, placement); }

// The kind is part of the match, so a car and an obstacle on the same cell get different codes;
// asking again for the same pair returns the earlier code.
NameCode SolveContext::Register(NameKind kind, Vector2Int position) {
  for (size_t code = 1; code < entries_.size(); ++code) {
    if (entries_[code].kind == kind && entries_[code].position == position) return static_cast<NameCode>(code);
  }
  assert(entries_.size() < 0xFFFF && "SolveContext: more names than a code can hold");
  entries_.push_back({kind, position});
  return static_cast<NameCode>(entries_.size() - 1);
}

std::string SolveContext::Text(NameCode code) const {
  const Entry& entry = entries_[code];
  switch (entry.kind) {
    case NameKind::Empty: return "";
    case NameKind::Car: return "M_" + FormatCell(entry.position);
    case NameKind::PlainObstacle: return "O_" + FormatCell(entry.position);
    case NameKind::GreenBollard: return kind_name::kBollardGreen3x1 + FormatCell(entry.position);
    case NameKind::RedBollard: return kind_name::kBollardRed3x1 + FormatCell(entry.position);
  }
  return "";
}

// Marks the obstacles as every state does, once per phase: cells take the obstacle's name in
// list order, a bollard that is down frees its cells again, and the bollard grid keeps every
// green or red bollard whatever its phase.
void SolveContext::BuildLayers() {
  const size_t cells = static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y);
  bollardNames_.assign(cells, 0);
  for (int phase = 0; phase < 3; ++phase) {
    std::vector<NameCode>& layer = layers_[phase];
    layer.assign(cells, 0);
    const bool green_down = phase == 0;
    const bool red_down = phase == 1;
    for (const SolverObstacle& obstacle : obstacles_) {
      for (Vector2Int cell : obstacle.marked) layer[CellIndex(cell)] = obstacle.name;
      const bool down = (obstacle.isBollardGreen() && green_down) || (obstacle.isBollardRed() && red_down);
      // Clearing writes 0 whatever was there, so a name painted by an earlier obstacle in the list
      // goes too, while a later obstacle can still mark the cell.
      if (down) {
        for (Vector2Int cell : obstacle.marked) layer[CellIndex(cell)] = 0;
      }
      if (obstacle.isBollardGreen() || obstacle.isBollardRed()) {
        for (Vector2Int cell : obstacle.marked) bollardNames_[CellIndex(cell)] = obstacle.name;
      }
    }
  }
}

}  // namespace gridlot
