#pragma once
// The model template of an obstacle kind, as code, from the environment skin's model of it: the
// obstacle component with the model's behaviour (movement steps, robot speed, bollard flag),
// the blocking box on the obstacles' layer, the collidable part that wobbles, the movable part
// that the steps move, a robot's body and animator, an arrow's trigger, and the optional hit
// animation and particle.
#include "field/level_pool_handler.h"

namespace gridlot {

class EnvironmentSkinProduct;
class LevelDatabase;
class Obstacle;
class ObstacleController;
struct ObstacleModel;

inline constexpr float kObstacleColliderInset = 0.05f;

ObstacleController* BuildObstacleTemplate(const Obstacle& kind, const ObstacleModel* model);

// The pools' factory: kind i takes obstacle model i of the skin.
LevelPoolHandler::ObstacleFactory MakeObstacleFactory(const LevelDatabase& database, const EnvironmentSkinProduct* skin);

}  // namespace gridlot
