/*
 * Finds a camera pose by search rather than by a closed formula. The overload without a framing
 * picks one from the lot size and passes it on. The full FrameLot then projects eight points of
 * the lot for a trial distance, centres them vertically by sliding the camera, and bisects the
 * distance for the closest position where they fit inside the margins. The result is a plain pose,
 * which ApplyCameraPose writes to a camera.
 */
#include "scenes/camera_framing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/game_object.h"

namespace gridlot {

namespace {

// Bounding box of the projected points; it can go beyond -1..1 when points fall off the screen.
struct Projected {
  float left, right, bottom, top;  // normalised view coordinates, -1..1 across the screen
};

// Projects the framed points for a camera at `position` looking along `rotation`.
Projected Project(const std::array<Vector3, 8>& points, Vector3 position, Quaternion rotation, float fov, float aspect) {
  const Quaternion inverse = Quaternion::Inverse(rotation);
  const float tan_half = std::tan(fov * 0.5f * Mathf::Deg2Rad);
  // The box starts inside out, so the first point sets all four edges.
  Projected out{1e9f, -1e9f, 1e9f, -1e9f};
  for (const Vector3& point : points) {
    const Vector3 local = inverse * (point - position);
    // A point level with or behind the camera gets a tiny positive depth. That avoids a division
    // by zero or a mirrored image, and throws off-axis points far outside the box, so the distance
    // is rejected as too close.
    const float depth = std::max(local.z, 1e-4f);
    const float x = local.x / (depth * tan_half * aspect), y = local.y / (depth * tan_half);
    out.left = std::min(out.left, x), out.right = std::max(out.right, x);
    out.bottom = std::min(out.bottom, y), out.top = std::max(out.top, y);
  }
  return out;
}

}  // namespace

CameraFraming FramingFor(Vector2Int lot_size) {
  CameraFraming framing;
  // The longer side decides: a 10x12 lot is framed as large, an 11x11 lot keeps the defaults.
  if (std::max(lot_size.x, lot_size.y) >= kLargeLotCells) {
    framing.pitch = 66.0f;
    framing.lane = 0.4f;
    framing.sideMargin = 0.005f;
  }
  return framing;
}

CameraPose FrameLot(Vector2Int lot_size, float aspect, CameraShot shot) {
  return FrameLot(lot_size, aspect, shot, FramingFor(lot_size));
}

CameraPose FrameLot(Vector2Int lot_size, float aspect, CameraShot shot, const CameraFraming& framing) {
  const float w = float(std::max(1, lot_size.x)), h = float(std::max(1, lot_size.y)), lane = framing.lane;
  // Four ground corners widened by the lane, then the lot's own corners at car height, so that
  // both the road and the car roofs are kept in view.
  const std::array<Vector3, 8> points = {
      Vector3{-lane, 0, -lane}, Vector3{w + lane, 0, -lane}, Vector3{-lane, 0, h + lane}, Vector3{w + lane, 0, h + lane},
      Vector3{0, framing.carHeight, h},  Vector3{w, framing.carHeight, h}, Vector3{0, framing.carHeight, 0},
      Vector3{w, framing.carHeight, 0}};
  const Quaternion rotation = Quaternion::Euler(framing.pitch, 0, 0);
  const Vector3 forward = rotation * Vector3::forward();
  // With the default margins the free band runs from -0.8 to 0.78, so its centre is -0.01, a
  // little below the middle of the screen.
  const float band_low = -1.0f + framing.bottomMargin;
  const float band_high = 1.0f - framing.topMargin;
  const float side = 1.0f - framing.sideMargin;
  const float band_centre = (band_low + band_high) * 0.5f;
  const Vector3 centre{w / 2, 0, h / 2};

  // For a distance, slide the target north or south until the framed points sit in the
  // middle of the free band; bisection, since the shift moves them monotonically.
  auto place = [&](float distance, Projected& projected) {
    float south = -h, north = h;
    Vector3 position;
    for (int i = 0; i < 40; ++i) {
      const float shift = (south + north) * 0.5f;
      position = centre + Vector3{0, 0, shift} - forward * distance;
      projected = Project(points, position, rotation, framing.fieldOfView, aspect);
      const float middle = (projected.bottom + projected.top) * 0.5f;
      // Moving the camera north moves the points down the screen.
      if (middle < band_centre) north = shift;
      else south = shift;
    }
    return position;
  };
  auto fits = [&](const Projected& p) {
    return p.left >= -side && p.right <= side && p.bottom >= band_low && p.top <= band_high;
  };
  // `far` holds the closest distance known to fit and `near` one that does not. If nothing fits,
  // the result stays at 400.
  float near = 1.0f, far = 400.0f;
  Projected projected;
  for (int i = 0; i < 50; ++i) {
    const float distance = (near + far) * 0.5f;
    place(distance, projected);
    if (fits(projected)) far = distance;
    else near = distance;
  }
  CameraPose pose;
  pose.fieldOfView = framing.fieldOfView;
  // Placed again at `far`, because the last distance tried may have been one that did not fit.
  pose.position = place(far, projected);
  pose.rotation = rotation;
  if (shot == CameraShot::Menu) {
    // Higher and further back, looking at the same point of the ground.
    const Vector3 target = pose.position + forward * far;
    pose.rotation = Quaternion::Euler(framing.pitch + framing.menuPitchIncrease, 0, 0);
    pose.position = target - (pose.rotation * Vector3::forward()) * (far * framing.menuDistanceScale);
  }
  return pose;
}

void ApplyCameraPose(Camera& camera, const CameraPose& pose) {
  camera.transform()->SetPositionAndRotation(pose.position, pose.rotation);
  camera.fieldOfView = pose.fieldOfView;
}

}  // namespace gridlot
