/*
 * Turns an obstacle placement into covered cells and an identifying text built from its kind and
 * cell.
 */
#include "solver/solver_obstacle.h"

#include "content/kind_names.h"

namespace gridlot {

std::string FormatCell(Vector2Int cell) {
  return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

void SolverObstacle::GetData(const SolverObstacleSnapshot& placement) {
  position = placement.position;
  angle = NormaliseSolverAngle(placement.angle);
  obstacleName = placement.kindName;
  // This is a substring test, yet "BollardGreen_3x1" does not contain "Bollard_3x1", so coloured
  // bollards keep their footprint.
  if (obstacleName.find(kind_name::kBollard3x1) != std::string::npos) {
    marked = Footprint();
  } else {
    marked = Footprint(position, angle, placement.size);
  }
}

std::string SolverObstacle::ID() const {
  if (isBollardGreen() || isBollardRed()) return obstacleName + FormatCell(position);
  return "O_" + FormatCell(position);
}

}  // namespace gridlot
