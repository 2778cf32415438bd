/*
 * Projects world points to the screen and back, and tests what a camera can see. Cameras enter a
 * shared registry when constructed and leave it when destroyed; the static queries walk it in that
 * order and skip those that are detached or inactive. Point conversions pass through camera space
 * with the same field of view, size and aspect as the projection matrix, so picking agrees with
 * drawing.
 */
#include "platform/engine/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"

namespace gridlot {

namespace {

// A static inside the function exists by the time the first camera registers, whatever the order
// of static initialisation. The pointers are not owned.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

bool Usable(const Camera* camera) { return camera->gameObject() && camera->isActiveAndEnabled(); }

}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() { std::erase(Registry(), this); }

Camera* Camera::main() {
  for (Camera* camera : Registry()) {
    if (Usable(camera) && camera->gameObject()->CompareTag(kMainCameraTag)) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  CollectCameras(out);
  return out;
}

void Camera::CollectCameras(std::vector<Camera*>& out) {
  out.clear();
  for (Camera* camera : Registry()) {
    if (Usable(camera)) out.push_back(camera);
  }
}

bool Camera::IsVisibleToAnyCamera(const Bounds& world_bounds) {
  for (Camera* camera : Registry()) {
    if (Usable(camera) && camera->IsVisible(world_bounds)) return true;
  }
  return false;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform& pose = *transform();
  // The object's scale is left out, so it cannot distort the view and depths stay in world units.
  return Matrix4x4::TRS(pose.position(), pose.rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().InverseAffine(); }

// Elements are addressed as m[column][row], so m[3][2] is the constant added to z.
Matrix4x4 Camera::projectionMatrix() const {
  Matrix4x4 projection;
  const float near = nearClipPlane, far = farClipPlane;
  const float depth = far - near;
  if (orthographic) {
    projection.m[0][0] = 1.0f / (orthographicSize * aspect());
    projection.m[1][1] = 1.0f / orthographicSize;
    projection.m[2][2] = 2.0f / depth;
    // At z = near this gives (2 * near - far - near) / depth = -1, and at z = far it gives +1.
    projection.m[3][2] = -(far + near) / depth;
    projection.m[3][3] = 1.0f;
    return projection;
  }
  // Scales the top edge of the view to 1: for 60 degrees it is 1 / tan(30°), about 1.73.
  const float focal = 1.0f / std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  projection.m[0][0] = focal / aspect();
  projection.m[1][1] = focal;
  projection.m[2][2] = (far + near) / depth;
  // At z = near the row gives -near, and dividing by w = near makes -1; at z = far it gives far /
  // far = 1.
  projection.m[3][2] = -2.0f * far * near / depth;
  projection.m[2][3] = 1.0f;  // w = depth
  projection.m[3][3] = 0.0f;
  return projection;
}

Vector3 Camera::CameraToNormalized(Vector3 point) const {
  if (orthographic) {
    return {point.x / (orthographicSize * aspect()), point.y / orthographicSize, point.z};
  }
  const float tan_half = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // A point in the camera's own plane would divide by zero; a tiny depth throws it far off the
  // view instead. Points behind the camera divide by a negative depth and come out mirrored, so
  // callers should look at the returned z, which is left unchanged.
  const float depth = point.z != 0.0f ? point.z : 1e-7f;
  return {point.x / (depth * tan_half * aspect()), point.y / (depth * tan_half), point.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 normalized = CameraToNormalized(worldToCameraMatrix().MultiplyPoint(world));
  return {(normalized.x + 1.0f) * 0.5f, (normalized.y + 1.0f) * 0.5f, normalized.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 viewport = WorldToViewportPoint(world);
  return {viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z};
}

// Undoes WorldToScreenPoint: pixels become -1..1 (x = 1440 on a 1920-pixel screen is 0.5), then
// scale by half the view's size at that depth. In perspective that size grows with depth, so depth
// 0 gives the camera's position for every pixel.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const float nx = 2.0f * screen.x / pixelWidth() - 1.0f;
  const float ny = 2.0f * screen.y / pixelHeight() - 1.0f;
  Vector3 camera_point;
  if (orthographic) {
    camera_point = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
  } else {
    const float tan_half = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    camera_point = {nx * screen.z * tan_half * aspect(), ny * screen.z * tan_half, screen.z};
  }
  return cameraToWorldMatrix().MultiplyPoint(camera_point);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  if (orthographic) return Ray(origin, transform()->forward());
  // The camera and the near-plane point lie on one line of sight, so their difference is the
  // direction. This needs a near distance other than 0, where the two would coincide.
  return Ray(origin, origin - transform()->position());
}

bool Camera::IsVisible(const Bounds& world_bounds) const {
  const Matrix4x4 clip = projectionMatrix() * worldToCameraMatrix();
  // Each row gives one clip coordinate as a linear function of a world point, so sums such as w +
  // x are already frustum planes in world space.
  auto row = [&clip](int r) { return Vector4{clip.m[0][r], clip.m[1][r], clip.m[2][r], clip.m[3][r]}; };
  const Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
  // Each plane keeps the points where a·p + d >= 0 (left, right, bottom, top, near, far).
  const Vector4 planes[6] = {
      {w.x + x.x, w.y + x.y, w.z + x.z, w.w + x.w}, {w.x - x.x, w.y - x.y, w.z - x.z, w.w - x.w},
      {w.x + y.x, w.y + y.y, w.z + y.z, w.w + y.w}, {w.x - y.x, w.y - y.y, w.z - y.z, w.w - y.w},
      {w.x + z.x, w.y + z.y, w.z + z.z, w.w + z.w}, {w.x - z.x, w.y - z.y, w.z - z.z, w.w - z.w},
  };
  const Vector3 c = world_bounds.center, e = world_bounds.extents;
  for (const Vector4& plane : planes) {
    const float distance = plane.x * c.x + plane.y * c.y + plane.z * c.z + plane.w;
    // How far the box extends along the plane's normal. Distance plus reach belongs to its most
    // inward corner; if even that is negative, the whole box is outside. Only the sign matters, so
    // the planes need no normalising.
    const float reach = std::fabs(plane.x) * e.x + std::fabs(plane.y) * e.y + std::fabs(plane.z) * e.z;
    if (distance + reach < 0) return false;
  }
  return true;
}

}  // namespace gridlot
