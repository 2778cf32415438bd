#pragma once
// The environment of a level: the lot, the road round it with its "Road" triggers and the four
// end points where a leaving car goes out of the scene, the start and win panels and the
// transitions. The scene builds the concrete one (sized to each level); the level lifecycle
// knows only these calls.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace gridlot {

class CanvasGroup;
class GameObject;
class Level;
class Transform;

class LevelEnvironment : public Component {
 public:
  // The named road triggers; a "Road" trigger that is none of them leads to leftOutRoadEndPoint.
  Ref<GameObject> topRoad, rightRoad, bottomRoad;
  Transform* topRoadEndPoint = nullptr;
  Transform* rightRoadEndPoint = nullptr;
  Transform* bottomRoadEndPoint = nullptr;
  Transform* leftOutRoadEndPoint = nullptr;
  CanvasGroup* startPanel = nullptr;  // the home screen's panel; faded out when play starts

  // Lays the environment out for the level; with `clear`, as the home screen (start panel up).
  virtual void Init(const Level& level, bool clear) {}
  // Takes over the look and layout of the environment it replaces.
  virtual void InitFrom(const LevelEnvironment& previous) {}
  // The home screen is left.
  virtual void FirstTap() {}
  // The next level comes in after a win.
  virtual void NewLevelTransition(const Level& level) {}
  // The finished level goes.
  virtual void BlendToClear() {}
  virtual void HideWinCanvas() {}

  // The end point of the road whose trigger is `road`; the origin when the point is missing.
  Vector3 GetFinishPosition(const GameObject* road) const;
};

}  // namespace gridlot
