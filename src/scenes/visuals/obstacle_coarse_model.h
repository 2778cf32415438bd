#pragma once
// The coarse obstacles, drawn while a cell spans a few dozen pixels: the same shapes and
// colours with six to eight sides for round parts, plain blocks for rounded ones, paint laid
// flat on the faces (the barrier's stripes, the robot's face) and no parts thinner than a
// pixel there. The bollards keep what tells green from red: the ring on top of the green ones.
#include "content/obstacle_model.h"
#include "platform/engine/mesh.h"

namespace gridlot {

Mesh CoarseConeMesh(const ObstacleModel& model);
Mesh CoarseBarrierMesh(const ObstacleModel& model, Vector2Int size);
Mesh CoarseBollardBaseMesh(const ObstacleModel& model, Vector2Int size);
Mesh CoarseBollardPostMesh(const ObstacleModel& model);
Mesh CoarseArrowMesh(const ObstacleModel& model);
Mesh CoarseRobotLegsMesh(const ObstacleModel& model);
Mesh CoarseRobotBodyMesh(const ObstacleModel& model);
Mesh CoarseRobotArmMesh(const ObstacleModel& model);

}  // namespace gridlot
