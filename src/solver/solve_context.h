#pragma once
// What every state of one solve shares and nobody changes once the snapshot is taken: the grid
// size, the obstacles, the obstacles' part of the occupancy grid for each bollard phase, the
// bollard grid, and the table of names (two codes are equal exactly when their texts are).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "solver/name_code.h"
#include "solver/solver_obstacle.h"

namespace gridlot {

class SolveContext {
 public:
  SolveContext(Vector2Int size, std::vector<SolverObstacle> obstacles);

  Vector2Int size() const { return size_; }
  int CellIndex(Vector2Int cell) const { return cell.y * size_.x + cell.x; }
  const std::vector<SolverObstacle>& obstacles() const { return obstacles_; }

  // Registers the car placed at `placement` (one code per placement cell).
  NameCode CarName(Vector2Int placement);
  NameKind Kind(NameCode code) const { return entries_[code].kind; }
  std::string Text(NameCode code) const;
  size_t NameCount() const { return entries_.size(); }

  // The obstacles' part of the occupancy grid for a state whose `move` is `move`.
  const std::vector<NameCode>& ObstacleLayer(int64_t move) const { return layers_[Phase(move)]; }
  NameCode BollardName(Vector2Int cell) const { return bollardNames_[CellIndex(cell)]; }

  // 0: green down, red up (move mod 4 is 0 or 3); 1: green up, red down (1 or 2); 2: both up
  // (the remainders of a negative count, as a truncating modulo gives them).
  static int Phase(int64_t move);

 private:
  struct Entry {
    NameKind kind;
    Vector2Int position;
  };
  NameCode Register(NameKind kind, Vector2Int position);
  void BuildLayers();

  Vector2Int size_;
  std::vector<SolverObstacle> obstacles_;
  std::vector<Entry> entries_;  // by code; entry 0 is the empty text
  std::vector<NameCode> layers_[3];
  std::vector<NameCode> bollardNames_;
};

}  // namespace gridlot
