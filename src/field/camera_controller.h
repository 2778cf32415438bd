#pragma once
// The camera rig: a perspective camera looking down at the lot from the south, with a game
// position that frames the lot and one lane of road on each side in a portrait screen, and a
// menu position a little higher and further back. Positions are worked out per level size.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/tween_handle.h"

namespace gridlot {

class Camera;
class Level;

class CameraController final : public Component {
 public:
  static CameraController* instance;

  float gamePitch = 60.0f;   // degrees below the horizon
  float menuPitch = 63.0f;
  float menuDistanceFactor = 1.25f;
  float roadMargin = 4.5f;   // world units round the lot that must stay in view
  float moveSeconds = 0.8f;  // a non-immediate change of position
  // Viewport part the framed area must fit in (room for the HUD at the top and bottom).
  float viewportLeft = 0.02f, viewportRight = 0.98f, viewportBottom = 0.13f, viewportTop = 0.86f;

  struct Shot {
    Vector3 position;
    Quaternion rotation;
  };
  // The scene's framing of a lot of that size (the menu shot when `menu`); when empty the
  // controller frames the lot itself with the settings above.
  std::function<Shot(Vector2Int lotSize, bool menu)> framing;

  // The resting position of the game view of the last level given (what lights read).
  Vector3 finalPosition;
  Quaternion finalRotation = Quaternion::identity();

  // Works out both positions for the level and jumps to the menu position.
  void Init(const Level& level);
  void ChangeAngleToGamePosition(const Level& level, bool immediate);
  void ChangeAngleToMenuPosition(const Level& level);

  Camera* camera() const;

  // A short shake of the view, as a bump's impact: skipped while the camera moves between its
  // positions, and settling back where it started.
  void Shake(float strength);

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 aim;  // the ground point at the centre of the view
  };
  void ComputePoses(const Level& level);
  Pose Frame(Vector2 lotSize, float pitch) const;
  void MoveTo(const Pose& pose, bool immediate);

  Pose game_, menu_;
  TweenHandle moveTween_, turnTween_, shakeTween_;
  static constexpr float kShakeSeconds = 0.22f;
};

}  // namespace gridlot
