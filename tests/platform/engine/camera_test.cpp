/*
 * Checks a camera's projection, picking rays, culling and main-camera choice on a headless screen,
 * and the box arithmetic that culling relies on. The fixture starts an engine, then creates an
 * object and gives it a tagged camera, which the camera cases move, switch or reconfigure. Screen
 * size is static state that outlives a test, so it is reset both before and after. The two
 * BoundsTest cases work on plain values and need neither engine nor screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/bounds.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/screen.h"

namespace gridlot {
namespace {

// Compares component by component with an absolute tolerance. The default suits pixel values near
// 1000, where neighbouring floats are already about 1e-4 apart; callers pass a tighter one for
// unit vectors.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Member order matters here: the engine is built before the object is created in it, and is torn
// down after the pointers go out of use. The raw pointers are not deleted by the fixture.
struct CameraTest : testing::Test {
  // Member initialisers have already run by the time this body starts, so the object exists and
  // only needs its tag and component.
  CameraTest() {
    Screen::ResetToHeadless();
    camera_object->tag = Camera::kMainCameraTag;
    camera = camera_object->AddComponent<Camera>();
  }
  // Without this reset, a size or safe area set by one test would still be in force for the next.
  ~CameraTest() override { Screen::ResetToHeadless(); }

  Engine engine;
  GameObject* camera_object = GameObject::Create("camera");
  Camera* camera = nullptr;
};

TEST_F(CameraTest, HeadlessScreenIsAPortraitPhone) {
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  EXPECT_EQ(camera->pixelWidth(), 1080);
  EXPECT_EQ(Screen::safeArea(), (ScreenRect{0, 0, 1080, 1920}));
  Screen::SetSize(1280, 720);
  // The aspect follows the screen at once, with no call on the camera in between.
  EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
  Screen::SetSafeArea({0, 40, 1280, 640});
  EXPECT_EQ(Screen::safeArea().y, 40);
  // Sizes below 1 are raised to 1, so the height that the aspect divides by cannot be zero.
  Screen::SetSize(0, -5);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
}

TEST_F(CameraTest, PointStraightAheadProjectsToTheCentre) {
  // Half of 1080 × 1920 is (540, 960), and z carries the depth in world units rather than a 0 to 1
  // depth value.
  ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {540, 960, 10});
  // The top edge of the view at depth 10 is tan(30°) × 10 up; the right edge is that × aspect.
  const float half_height = std::tan(30.0f * Mathf::Deg2Rad) * 10;
  // About 5.77 units up lands on y = 1920, so screen y grows upward from the bottom edge.
  ExpectNear(camera->WorldToScreenPoint({0, half_height, 10}), {540, 1920, 10});
  ExpectNear(camera->WorldToScreenPoint({half_height * 1080 / 1920, 0, 10}), {1080, 960, 10});
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0);  // behind
}

TEST_F(CameraTest, CentreRayIsTheForwardAxis) {
  Ray ray = camera->ScreenPointToRay(Vector2{540, 960});
  ExpectNear(ray.direction, {0, 0, 1}, 1e-5f);
  // A pick ray starts on the near plane, not at the camera's own position.
  ExpectNear(ray.origin, {0, 0, camera->nearClipPlane}, 1e-5f);

  // A camera high above the lot looking down at it, as the game's camera does.
  camera_object->transform().SetPosition({3, 20, -8});
  camera_object->transform().LookAt({3, 0, 4});
  ray = camera->ScreenPointToRay(Vector2{540, 960});
  ExpectNear(ray.direction, camera_object->transform().forward(), 1e-5f);
  // The target lies on the view axis, so its depth equals its distance: the offset (0, -20, 12)
  // gives about 23.3.
  ExpectNear(camera->WorldToScreenPoint({3, 0, 4}), {540, 960, Vector3::Distance({3, 20, -8}, {3, 0, 4})});
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  camera_object->transform().SetPosition({1, 12, -6});
  camera_object->transform().SetEulerAngles({55, 20, 0});
  const Vector3 screen_points[] = {{0, 0, 5}, {1080, 1920, 30}, {200, 1500, 12.5f}, {540, 100, 0.5f}};
  // The two projections build rays differently: perspective rays fan out from the eye, while
  // orthographic ones share a direction and differ in origin. Both have to agree with the point
  // conversions.
  for (bool orthographic : {false, true}) {
    camera->orthographic = orthographic;
    for (Vector3 screen : screen_points) {
      const Vector3 world = camera->ScreenToWorldPoint(screen);
      // The tolerance is in pixels and looser than the default, because the trip through the
      // inverse and back magnifies rounding.
      ExpectNear(camera->WorldToScreenPoint(world), screen, 2e-2f);
      // A pick ray through the point passes through the world point.
      const Ray ray = camera->ScreenPointToRay(screen);
      // With a unit direction this dot product is the distance along the ray to the spot closest
      // to the world point. If that spot is the point itself, the ray passes through it.
      const float along = Vector3::Dot(world - ray.origin, ray.direction);
      ExpectNear(ray.GetPoint(along), world, 1e-3f);
    }
  }
}

TEST_F(CameraTest, ProjectionMapsTheClipPlanesToOpenGlDepth) {
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 200.0f;
  for (bool orthographic : {false, true}) {
    camera->orthographic = orthographic;
    const Matrix4x4 projection = camera->projectionMatrix();
    // Projects a point on the view axis by hand. With x and y zero, just the z and translation
    // columns contribute, the first index being the column. The divide by w matters for
    // perspective; in the orthographic case w is constant.
    auto depth = [&](float z) {
      const float clip_z = projection.m[2][2] * z + projection.m[3][2];
      const float clip_w = projection.m[2][3] * z + projection.m[3][3];
      return clip_z / clip_w;
    };
    // OpenGL clip space runs from -1 at the near plane to 1 at the far plane, unlike conventions
    // that start at 0.
    EXPECT_NEAR(depth(0.5f), -1.0f, 1e-4f);
    EXPECT_NEAR(depth(200.0f), 1.0f, 1e-4f);
  }
}

TEST_F(CameraTest, FrustumTestKeepsWhatTheCameraSees) {
  camera_object->transform().SetPosition({0, 0, 0});
  const struct {
    Bounds box;
    bool visible;
    const char* what;
  } cases[] = {
      {Bounds::FromCenterSize({0, 0, 10}, {1, 1, 1}), true, "straight ahead"},
      {Bounds::FromCenterSize({0, 0, -10}, {1, 1, 1}), false, "behind"},
      {Bounds::FromCenterSize({100, 0, 10}, {1, 1, 1}), false, "far to the side"},
      {Bounds::FromCenterSize({0, -50, 10}, {1, 1, 1}), false, "far below"},
      {Bounds::FromCenterSize({0, 0, 2000}, {1, 1, 1}), false, "past the far plane"},
      {Bounds::FromCenterSize({0, 0, 0}, {1, 1, 1}), true, "around the camera, across the near plane"},
      {Bounds::FromCenterSize({3.0f, 0, 10}, {1, 1, 1}), true, "poking in at the right edge"},
      {Bounds::FromCenterSize({4.0f, 0, 10}, {1, 1, 1}), false, "just past the right edge"},
  };
  // At depth 10 the view is tan(30°) × 10 × 1080 / 1920 ≈ 3.25 wide to each side.
  for (const auto& test_case : cases) {
    // The edge cases are close to the limit. The box at x = 3 spans 2.5 to 3.5 and crosses the
    // edge, while the one at x = 4 starts at 3.5, beyond even the 3.41 reached at its back face,
    // depth 10.5.
    EXPECT_EQ(camera->IsVisible(test_case.box), test_case.visible) << test_case.what;
  }
}

TEST_F(CameraTest, MainIsTheFirstTaggedEnabledCamera) {
  EXPECT_EQ(Camera::main(), camera);
  GameObject* side = GameObject::Create("side camera");
  auto* side_camera = side->AddComponent<Camera>();
  // The untagged camera is listed among all cameras but does not compete to be the main one.
  EXPECT_EQ(Camera::main(), camera);
  EXPECT_EQ(Camera::allCameras().size(), 2u);

  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);  // the other one is not tagged
  // The tag is changed long after the component was added, so main() has to look at the current
  // tag.
  side->tag = Camera::kMainCameraTag;
  EXPECT_EQ(Camera::main(), side_camera);
  camera->SetEnabled(true);
  // The component is enabled again, yet its inactive object still rules it out.
  camera_object->SetActive(false);
  EXPECT_EQ(Camera::main(), side_camera);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{side_camera});

  GameObject::Destroy(side);
  // Destruction is carried out by the frame, so one tick is needed. The remaining camera sits on
  // an inactive object, which leaves none.
  engine.Tick(0.02f);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(CameraTest, VisibleToAnyCameraAsksEveryActiveCamera) {
  const Bounds behind = Bounds::FromCenterSize({0, 0, -10}, {1, 1, 1});
  EXPECT_FALSE(Camera::IsVisibleToAnyCamera(behind));
  GameObject* rear = GameObject::Create("rear camera");
  rear->AddComponent<Camera>();
  // Half a turn about the vertical faces this camera along -z, toward the box. It carries no tag,
  // so visibility does not depend on being the main camera.
  rear->transform().SetEulerAngles({0, 180, 0});
  EXPECT_TRUE(Camera::IsVisibleToAnyCamera(behind));
  rear->SetActive(false);
  EXPECT_FALSE(Camera::IsVisibleToAnyCamera(behind));
}

TEST(BoundsTest, GrowsContainsAndIntersects) {
  Bounds box = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
  // Each axis grows separately: x reaches up to 3, y down to -1, and z stays as it was because 0.5
  // is already inside 0 to 1.
  box.Encapsulate(Vector3{3, -1, 0.5f});
  EXPECT_EQ(box.min(), Vector3(0, -1, 0));
  EXPECT_EQ(box.max(), Vector3(3, 1, 1));
  EXPECT_TRUE(box.Contains({3, 1, 1}));  // faces are inside
  EXPECT_FALSE(box.Contains({3.01f, 0, 0}));
  EXPECT_TRUE(box.Intersects(Bounds::FromMinMax({3, 1, 1}, {4, 2, 2})));  // touching corners
  EXPECT_FALSE(box.Intersects(Bounds::FromMinMax({3.1f, 0, 0}, {4, 1, 1})));
  box.Encapsulate(Bounds::FromMinMax({-2, 0, 0}, {-1, 5, 0}));
  EXPECT_EQ(box.min(), Vector3(-2, -1, 0));
  EXPECT_EQ(box.max(), Vector3(3, 5, 1));
}

TEST(BoundsTest, TransformedBoxesCoverTheTurnedBox) {
  // A car 1 wide and 3 long, turned a quarter about the vertical and moved: now 3 wide.
  const Bounds local = Bounds::FromCenterSize({0, 0, 0}, {1, 1, 3});
  const Matrix4x4 pose = Matrix4x4::TRS({5, 0, 2}, Quaternion::Euler(0, 90, 0), Vector3::one());
  const Bounds world = local.Transformed(pose);
  // The box is centred on the origin, so turning it leaves the centre in place and the translation
  // alone decides where it ends up.
  ExpectNear(world.center, {5, 0, 2}, 1e-5f);
  ExpectNear(world.size(), {3, 1, 1}, 1e-5f);
}

}  // namespace
}  // namespace gridlot
