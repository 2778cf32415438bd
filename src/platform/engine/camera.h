#pragma once
// A camera component: perspective (or orthographic) projection of the world onto the whole
// Screen, picking rays, and the frustum test behind "visible to any camera", all usable
// headless.
//
// Spaces: camera space is left-handed like the world (x right, y up, z forward along the
// camera's transform, in world units). Screen points are pixels, origin bottom-left, with z
// the camera-space depth (negative behind the camera).
#include <vector>

#include "platform/engine/bounds.h"
#include "platform/engine/component.h"
#include "platform/engine/ray.h"
#include "platform/engine/transform.h"

namespace gridlot {

class Camera final : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera();
  ~Camera() override;

  // The first active, enabled camera on an object tagged "MainCamera", or null.
  static Camera* main();
  // Every active, enabled camera, oldest first.
  static std::vector<Camera*> allCameras();
  // The same into `out` (cleared first), which keeps its room from frame to frame.
  static void CollectCameras(std::vector<Camera*>& out);
  // Whether any active camera's frustum touches the world box.
  static bool IsVisibleToAnyCamera(const Bounds& world_bounds);

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  // Drawn after the widget tree, over it, on a cleared depth and without the sky: a 3D model
  // shown inside a screen (the garage's turning car). Never the main camera.
  bool drawOverInterface = false;

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;  // width / height

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  // Camera space to clip space with depth -1 at the near plane and +1 at the far plane; with
  // a left-handed view this is directly usable as an OpenGL projection.
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;  // x, y in 0..1 across the view
  // `screen.z` is the depth in front of the camera at which to place the point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // From the near plane through the screen point (pixels, bottom-left origin); unit direction.
  Ray ScreenPointToRay(Vector2 screen) const;
  Ray ScreenPointToRay(Vector3 screen) const { return ScreenPointToRay(Vector2{screen.x, screen.y}); }

  // Whether the world box touches this camera's frustum (conservative near the corners).
  bool IsVisible(const Bounds& world_bounds) const;

 private:
  // Camera-space point to view coordinates in -1..1 (x, y) and its depth.
  Vector3 CameraToNormalized(Vector3 camera_point) const;
};

}  // namespace gridlot
