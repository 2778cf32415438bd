#pragma once
// The level environment, as code: the lot (its floor tagged "Floor"), the road round it with
// one "Road" trigger per side (topRoad, rightRoad, bottomRoad and leftRoad), the four end points
// far enough along the road that a leaving car is out of view before it gets there, the home
// screen's start panel and the win canvas. Everything is laid out again for each level's size.
#include "session/level_environment.h"

namespace gridlot {

class EnvironmentSkinProduct;
class GameObject;
class BoxCollider;

class ParkingLotEnvironment final : public LevelEnvironment {
 public:
  static constexpr float kRoadWidth = 5.0f;   // of the road round the lot (its surface)
  // Depth of each road trigger from the lot's edge: a strip that a leaving car crosses on its way
  // to the lane and then leaves, so cars on the road raise no trigger events step after step.
  static constexpr float kRoadTriggerDepth = 1.5f;
  static constexpr float kLaneOffset = 2.5f;  // the lane's centre line from the lot's edge
  // How far past the lot the end points lie along the road: well beyond what the game view shows.
  static constexpr float kEndPointReach = 60.0f;
  static constexpr float kStartPanelFadeSeconds = 0.3f;

  const EnvironmentSkinProduct* skin = nullptr;
  Ref<GameObject> leftRoad;
  BoxCollider* floor = nullptr;
  GameObject* winCanvas = nullptr;
  GameObject* surfaces = nullptr;  // the lot, road and ground visuals of the current size
  Vector2Int laidOutSize{0, 0};

  void Init(const Level& level, bool clear) override;
  void InitFrom(const LevelEnvironment& previous) override;
  void FirstTap() override;
  void NewLevelTransition(const Level& level) override;
  void BlendToClear() override;
  void HideWinCanvas() override;

  // Places the floor, triggers and end points round a lot of that size.
  void LayOut(Vector2Int lotSize);
};

// A new environment object for the skin (the lot colours), not yet laid out.
ParkingLotEnvironment* BuildEnvironment(const EnvironmentSkinProduct* skin);

}  // namespace gridlot
