/*
 * Builds the preview scene in a headless engine on a 540 by 960 screen and checks what it hands
 * back: the cars and obstacles with their cells, the camera and the optional dark overlay. The
 * first test rebuilds the lot's occupancy from the returned lists, the second projects the cars
 * through the scene's camera, and the third recomputes the overlay's light radius from the scene's
 * own heights. The engine is created before the scene is built, and the static screen size is put
 * back at the end so that later tests don't inherit it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/grid.h"
#include "platform/engine/engine.h"
#include "platform/engine/screen.h"
#include "scenes/preview_scene.h"

namespace gridlot {
namespace {

TEST(PreviewScene, ShowsEveryKindOnFreeCellsOfTheLot) {
  Engine engine;
  Screen::SetSize(540, 960);
  const PreviewScene scene = BuildPreviewScene();
  std::map<Vector2Int, std::string> taken;
  // Claims the cells under one object. emplace doesn't overwrite, so when a cell is already taken,
  // fresh is false and at still names the first owner, which lets the message tell both objects of
  // an overlap.
  auto occupy = [&](const std::string& what, Vector2Int cell, int angle, Vector2Int size) {
    for (Vector2Int covered : Grid::CoveredCells(cell, angle, size)) {
      EXPECT_TRUE(Grid::IsInside(covered, scene.lotSize)) << what;
      auto [at, fresh] = taken.emplace(covered, what);
      EXPECT_TRUE(fresh) << what << " overlaps " << at->second;
    }
  };
  ASSERT_FALSE(scene.cars.empty());
  ASSERT_FALSE(scene.obstacles.empty());
  std::set<std::string> kinds;
  for (const PreviewCar& car : scene.cars) {
    // The scene gives a kind's name but not its size, so the size is derived here. Kinds not
    // named, such as VIP1x2 and Ambulance1x2, fall through to 1 by 2; a new longer kind needs its
    // own case or its extra cells go unchecked.
    const Vector2Int size = car.kind == "Bus2x3" ? Vector2Int{2, 3} : car.kind == "Car1x3" ? Vector2Int{1, 3} : Vector2Int{1, 2};
    occupy(car.kind, car.cell, car.angle, size);
    kinds.insert(car.kind);
  }
  for (const PreviewObstacle& obstacle : scene.obstacles) {
    // Matching on the suffix covers both bollard colours at once. Anything that is neither a
    // bollard row nor the barrier counts as a single cell.
    const Vector2Int size = obstacle.kind.find("_3x1") != std::string::npos ? Vector2Int{3, 1}
                            : obstacle.kind == "Barrier1x3"                  ? Vector2Int{1, 3}
                                                                             : Vector2Int{1, 1};
    occupy(obstacle.kind, obstacle.cell, obstacle.angle, size);
    kinds.insert(obstacle.kind);
  }
  for (const char* kind : {"Car1x2", "Car1x3", "Bus2x3", "VIP1x2", "Ambulance1x2", "Cone1x1", "Barrier1x3",
                           "BollardGreen_3x1", "BollardRed_3x1", "Robot1x1", "Arrow1x1"}) {
    EXPECT_TRUE(kinds.count(kind)) << kind;
  }
  ASSERT_NE(scene.camera, nullptr);
  EXPECT_EQ(Camera::main(), scene.camera);
  // The default options leave dark mode off, and then the overlay is absent altogether, not just
  // hidden.
  EXPECT_EQ(scene.darkOverlay, nullptr);
  Screen::ResetToHeadless();
}

TEST(PreviewScene, EveryCarIsSeenByTheCamera) {
  Engine engine;
  Screen::SetSize(540, 960);
  const PreviewScene scene = BuildPreviewScene();
  ASSERT_FALSE(scene.cars.empty());
  for (const PreviewCar& car : scene.cars) {
    EXPECT_TRUE(Camera::IsVisibleToAnyCamera(car.visual.body->bounds())) << car.kind;
    // Viewport x runs from 0 at the left edge to 1 at the right. The bounds test above passes when
    // a car is partly in view; this one also wants its position between the side edges.
    const Vector3 viewport = scene.camera->WorldToViewportPoint(car.object->transform().position());
    EXPECT_GT(viewport.x, 0.0f);
    EXPECT_LT(viewport.x, 1.0f);
  }
  Screen::ResetToHeadless();
}

TEST(PreviewScene, DarkModeSetsTheOverlaysLightParameters) {
  Engine engine;
  Screen::SetSize(540, 960);
  PreviewSceneOptions options;
  options.darkMode = true;
  const PreviewScene scene = BuildPreviewScene(options);
  ASSERT_NE(scene.darkOverlay, nullptr);
  const Material& overlay = *scene.darkOverlay->sharedMaterial();
  EXPECT_EQ(overlay.kind(), ShaderKind::DarkOverlay);
  // Radius from the lot's half width and the overlay's height over the camera's.
  const float ratio = scene.darkOverlay->transform()->position().y / scene.camera->transform()->position().y;
  EXPECT_NEAR(overlay.GetFloat("_FogRadius"), 3.0f * (1 - ratio), 1e-4f);
  EXPECT_NEAR(overlay.GetFloat("_FogMaxRadius"), overlay.GetFloat("_FogRadius") + 5, 1e-4f);
  EXPECT_TRUE(overlay.HasProperty("_Player1_Pos"));
  EXPECT_FLOAT_EQ(overlay.GetFloat("_ColorAlpha"), 1.0f);
  Screen::ResetToHeadless();
}

}  // namespace
}  // namespace gridlot
