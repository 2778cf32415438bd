/*
 * Maps a road trigger to the point where its cars leave the scene, with the left-hand point as the
 * fallback.
 */
#include "session/level_environment.h"

#include "platform/engine/game_object.h"
#include "platform/services/log.h"

namespace gridlot {

Vector3 LevelEnvironment::GetFinishPosition(const GameObject* road) const {
  Transform* end_point = leftOutRoadEndPoint;
  // The null test comes first because an unset topRoad is null too, and a null road would
  // otherwise match it.
  if (road && road == topRoad.get()) {
    end_point = topRoadEndPoint;
  } else if (road && road == rightRoad.get()) {
    end_point = rightRoadEndPoint;
  } else if (road && road == bottomRoad.get()) {
    end_point = bottomRoadEndPoint;
  }
  if (!end_point) {
    Log::Warning("the environment has no end point for the road '{}'", road ? road->name : std::string("none"));
    return Vector3::zero();
  }
  return end_point->position();
}

}  // namespace gridlot
