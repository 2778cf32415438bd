/*
 * Checks the camera poses computed for a rectangular lot by projecting points of the lot back
 * through a camera. The lot lies on the ground plane, its width along x and its depth along z,
 * with one corner at the origin. The screen size has to be set first, because FrameLot takes the
 * aspect ratio from the camera; ApplyCameraPose then moves the camera, and only after that do
 * projected points mean anything. The screen size is shared state that the fixture resets after
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "scenes/camera_framing.h"

namespace gridlot {
namespace {

struct FramingTest : testing::Test {
  Engine engine;
  // Members are built in the order they are declared, so the engine exists before this object is
  // created.
  Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  ~FramingTest() override { Screen::ResetToHeadless(); }

  struct Spread {
    // The extremes start inverted, so the first corner measured replaces all four.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  };
  // Viewport extent (0..1) of the lot grown by `lane` on every side, on the ground.
  Spread Measure(Vector2Int lot, float lane) const {
    Spread spread;
    const float w = float(lot.x), h = float(lot.y);
    // Four corners are enough: a flat rectangle wholly in front of the camera projects to a convex
    // shape whose extremes are its corners.
    for (Vector3 corner : {Vector3{-lane, 0, -lane}, Vector3{w + lane, 0, -lane}, Vector3{-lane, 0, h + lane},
                           Vector3{w + lane, 0, h + lane}}) {
      const Vector3 v = camera->WorldToViewportPoint(corner);
      // The projection of a point behind the camera would give coordinates that say nothing about
      // the view.
      EXPECT_GT(v.z, 0.0f) << "in front of the camera";
      spread.left = std::min(spread.left, v.x), spread.right = std::max(spread.right, v.x);
      spread.bottom = std::min(spread.bottom, v.y), spread.top = std::max(spread.top, v.y);
    }
    return spread;
  }
};

TEST_F(FramingTest, EveryLotSizeFitsThePortraitWidthWithItsLaneAndRoomForTheHud) {
  const Vector2Int lots[] = {{5, 6}, {6, 8}, {7, 7}, {8, 10}, {10, 12}, {12, 15}, {15, 15}};
  // The first and last sizes share the ratio 9:16, so resolution alone must not matter; 1080x2340
  // is narrower and leaves less width for the same height.
  const Vector2Int screens[] = {{540, 960}, {1080, 2340}, {1080, 1920}};
  for (Vector2Int screen : screens) {
    Screen::SetSize(screen.x, screen.y);
    for (Vector2Int lot : lots) {
      const CameraFraming framing = FramingFor(lot);
      const std::string label = std::to_string(lot.x) + "x" + std::to_string(lot.y) + " on " +
                                std::to_string(screen.x) + "x" + std::to_string(screen.y);
      // The aspect is read inside both loops, after SetSize, so it belongs to the current screen.
      ApplyCameraPose(*camera, FrameLot(lot, camera->aspect(), CameraShot::Game));
      EXPECT_FLOAT_EQ(camera->fieldOfView, framing.fieldOfView);
      const Spread spread = Measure(lot, framing.lane);
      EXPECT_GE(spread.left, 0.0f) << label;
      EXPECT_LE(spread.right, 1.0f) << label;
      // The HUD keeps the top and bottom free.
      EXPECT_GE(spread.bottom, framing.bottomMargin / 2 - 1e-3f) << label;
      // At least half of each margin has to stay free, give or take 0.001: a top margin of 0.2
      // would allow the lot up to 0.901.
      EXPECT_LE(spread.top, 1 - framing.topMargin / 2 + 1e-3f) << label;
      // Tight: the lot fills most of the width (the near edge is the widest on screen).
      EXPECT_GT(spread.right - spread.left, 0.9f) << label;
    }
  }
}

// The narrowest cell on screen is on the far row; a large lot in portrait keeps it a finger's
// width, and a small lot is not squeezed by the large-lot framing.
TEST_F(FramingTest, TheFarRowCellStaysATouchTargetOnAPortraitPhone) {
  Screen::SetSize(540, 960);
  // The limits fall as columns are added. Sharing 540 pixels evenly among 15 columns would give 36
  // each, and perspective makes the far row smaller still, hence 29.
  const struct {
    Vector2Int lot;
    float minPixels;
  } cases[] = {{{15, 15}, 29.0f}, {{12, 15}, 33.0f}, {{10, 12}, 40.0f}, {{6, 8}, 55.0f}};
  for (const auto& [lot, min_pixels] : cases) {
    ApplyCameraPose(*camera, FrameLot(lot, camera->aspect(), CameraShot::Game));
    // Both points lie on the far edge, z equal to the lot's depth, one cell apart in x.
    const Vector3 left = camera->WorldToScreenPoint({0, 0, float(lot.y)});
    const Vector3 right = camera->WorldToScreenPoint({1, 0, float(lot.y)});
    EXPECT_GE(right.x - left.x, min_pixels) << lot.x << "x" << lot.y;
  }
}

TEST_F(FramingTest, TheCameraLooksNorthAndDownFromTheSouth) {
  Screen::SetSize(540, 960);
  ApplyCameraPose(*camera, FrameLot({6, 8}, camera->aspect(), CameraShot::Game));
  const Vector3 forward = camera->transform()->forward();
  // The forward vector has length 1 and a negative y when looking down, so a y of -0.866 gives a
  // pitch of about 60 degrees.
  const float pitch = std::asin(-forward.y) * Mathf::Rad2Deg;
  EXPECT_GE(pitch, 55.0f);
  EXPECT_LE(pitch, 65.0f);
  EXPECT_GT(forward.z, 0.0f) << "looking north";
  EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
  EXPECT_LT(camera->transform()->position().z, 0.0f) << "standing south of the lot";
  // The lot is 6 wide, so its middle is at x = 3.
  EXPECT_NEAR(camera->transform()->position().x, 3.0f, 1e-4f) << "centred on the lot";
}

TEST_F(FramingTest, TheMenuShotIsHigherAndFurtherBackAndStillShowsTheLot) {
  Screen::SetSize(540, 960);
  const CameraPose game = FrameLot({6, 8}, camera->aspect(), CameraShot::Game);
  // Same lot and aspect as the game pose, so any difference comes from the shot.
  const CameraPose menu = FrameLot({6, 8}, camera->aspect(), CameraShot::Menu);
  EXPECT_GT(menu.position.y, game.position.y);
  EXPECT_LT(menu.position.z, game.position.z);
  ApplyCameraPose(*camera, menu);
  // Measured without a lane, since this shot has to show just the lot itself.
  const Spread spread = Measure({6, 8}, 0.0f);
  EXPECT_GT(spread.left, 0.0f);
  EXPECT_LT(spread.right, 1.0f);
  EXPECT_GT(spread.bottom, 0.0f);
  EXPECT_LT(spread.top, 1.0f);
}

}  // namespace
}  // namespace gridlot
