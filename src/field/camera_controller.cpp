/*
 * Works out where the camera rests for a level and moves the rig there. Init and the two
 * ChangeAngle methods first call ComputePoses, which takes the poses from `framing` or searches
 * for them with Frame, then pass one to MoveTo to jump or glide. Frame measures with the real
 * camera, so it moves the rig while it searches and puts it back at the end.
 */
#include "field/camera_controller.h"

#include <cmath>

#include "content/level.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/tween.h"

namespace gridlot {

CameraController* CameraController::instance = nullptr;

void CameraController::Awake() { instance = this; }

void CameraController::OnDestroy() {
  // A controller that awoke later may already have taken the slot, and must keep it.
  if (instance == this) instance = nullptr;
}

Camera* CameraController::camera() const { return gameObject()->GetComponent<Camera>(); }

void CameraController::Shake(float strength) {
  if (moveTween_.IsActive() || turnTween_.IsActive() || shakeTween_.IsActive()) return;
  shakeTween_ = Tween::PunchPosition(transform(), Vector3{strength, 0, strength * 0.5f}, kShakeSeconds, 8, 0.6f);
}

CameraController::Pose CameraController::Frame(Vector2 lotSize, float pitch) const {
  Camera* view = camera();
  Transform* rig = transform();
  const Vector3 saved_position = rig->position();
  const Quaternion saved_rotation = rig->rotation();
  const Quaternion rotation = Quaternion::Euler(pitch, 0, 0);
  const Vector3 forward = rotation * Vector3::forward();
  const float low_x = -roadMargin, high_x = lotSize.x + roadMargin;
  const float low_z = -roadMargin, high_z = lotSize.y + roadMargin;
  // The ground corners that must stay in view: a lot 6 wide with a margin of 4.5 spans x from -4.5
  // to 10.5.
  const Vector3 corners[4] = {{low_x, 0, low_z}, {high_x, 0, low_z}, {low_x, 0, high_z}, {high_x, 0, high_z}};
  Vector3 target{lotSize.x / 2, 0, lotSize.y / 2};

  auto fits = [&](float distance, float* south, float* north) {
    rig->SetPositionAndRotation(target - forward * distance, rotation);
    bool inside = true;
    *south = 1;
    *north = 0;
    for (const Vector3& corner : corners) {
      const Vector3 point = view->WorldToViewportPoint(corner);
      // A corner with z at or below 0 is not in front of the camera, so its x and y cannot be
      // trusted to show that it fits.
      if (point.z <= 0 || point.x < viewportLeft || point.x > viewportRight || point.y < viewportBottom ||
          point.y > viewportTop) {
        inside = false;
      }
      *south = std::min(*south, point.y);
      *north = std::max(*north, point.y);
    }
    return inside;
  };

  float distance = 10;
  if (view) {
    // Moving the aim changes the distance needed, so search and correction are repeated.
    for (int pass = 0; pass < 4; ++pass) {
      float near_distance = 1, far_distance = 1000, south = 0, north = 0;
      for (int step = 0; step < 40; ++step) {
        // Bisection for the nearest distance that fits: the first try is 500.5, and a fit lowers
        // the far end while a miss raises the near end.
        const float middle = (near_distance + far_distance) / 2;
        (fits(middle, &south, &north) ? far_distance : near_distance) = middle;
      }
      distance = far_distance;
      // The last try of the search may have been a distance that did not fit, so south and north
      // are measured again at the chosen one.
      fits(distance, &south, &north);
      // Perspective squeezes the far side: slide the aim so both margins match.
      const float imbalance = (south - viewportBottom) - (viewportTop - north);
      // Spare room of 0.10 below and 0.04 above gives 0.06; over a depth of 20 the aim moves 0.6
      // north, which lowers the lot on the screen.
      target.z += imbalance * (high_z - low_z) * 0.5f;
    }
  }
  rig->SetPositionAndRotation(saved_position, saved_rotation);
  return {target - forward * distance, rotation, target};
}

void CameraController::ComputePoses(const Level& level) {
  if (framing) {
    const Shot game = framing(level.size, false);
    const Shot menu = framing(level.size, true);
    // These shots are used as they are: menuDistanceFactor is not applied, and the aim stays
    // unset.
    game_ = {game.position, game.rotation, {}};
    menu_ = {menu.position, menu.rotation, {}};
    finalPosition = game_.position;
    finalRotation = game_.rotation;
    return;
  }
  const Vector2 lot{float(level.size.x), float(level.size.y)};
  game_ = Frame(lot, gamePitch);
  Pose menu = Frame(lot, menuPitch);
  // Only the distance from the aim is scaled, say from 20 to 25, so the view angle and the centre
  // stay the same.
  menu.position = menu.aim + (menu.position - menu.aim) * menuDistanceFactor;
  menu_ = menu;
  finalPosition = game_.position;
  finalRotation = game_.rotation;
}

void CameraController::MoveTo(const Pose& pose, bool immediate) {
  // Tweens from an earlier change would go on writing to the rig and fight the new pose, even
  // after a jump.
  moveTween_.Kill();
  turnTween_.Kill();
  if (immediate || moveSeconds <= 0) {
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    return;
  }
  moveTween_ = Tween::Move(transform(), pose.position, moveSeconds).SetEase(Ease::InOutSine);
  turnTween_ = Tween::Rotate(transform(), pose.rotation, moveSeconds).SetEase(Ease::InOutSine);
}

void CameraController::Init(const Level& level) {
  ComputePoses(level);
  MoveTo(menu_, true);
}

void CameraController::ChangeAngleToGamePosition(const Level& level, bool immediate) {
  ComputePoses(level);
  MoveTo(game_, immediate);
}

void CameraController::ChangeAngleToMenuPosition(const Level& level) {
  ComputePoses(level);
  MoveTo(menu_, false);
}

}  // namespace gridlot
