#pragma once
// The solver's view of one obstacle placement. Plain "Bollard_3x1" rows cover nothing: such a
// bollard never blocks in the solver; green and red bollards block by phase (see State).
#include <cstdint>
#include <string>

#include "content/kind_names.h"
#include "platform/engine/math.h"
#include "solver/grid_geometry.h"
#include "solver/name_code.h"
#include "solver/solver_snapshot.h"

namespace gridlot {

class SolverObstacle {
 public:
  Vector2Int position;
  int angle = 0;  // normalised: 0, 90, 180 or 270 for valid content
  Footprint marked;
  std::string obstacleName;
  NameCode name = 0;  // stands for ID() within its solve; set by the solve's context

  void GetData(const SolverObstacleSnapshot& placement);

  bool isBollardGreen() const { return obstacleName == kind_name::kBollardGreen3x1; }
  bool isBollardRed() const { return obstacleName == kind_name::kBollardRed3x1; }
  // "BollardGreen_3x1(5, 1)" for the two bollard kinds, "O_(2, 7)" for every other obstacle.
  std::string ID() const;
};

// "({0}, {1})" of a cell: "(3, 4)".
std::string FormatCell(Vector2Int cell);

}  // namespace gridlot
