// Photographs of the real game scene (the headless game at 540 x 960, drawn by the renderer)
// on fixture levels, checked where a player would look: every car in its paint where the
// camera projects it, a bollard that is up standing in its colour and one that is down gone
// into the ground, the dark level dark outside the lit circle and lit inside it, and the HUD's
// level caption on screen. Each photo is also written under the build folder
// (tests/window/photos/) to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/content.h"
#include "content/content_loader.h"
#include "content/game_mode.h"
#include "content/level.h"
#include "content/movable_object.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "field/moving_spot_light_controller.h"
#include "field/obstacle_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/screen.h"
#include "platform/physics/box_collider.h"
#include "platform/render/gl_fixture.h"
#include "png_file.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/headless_play.h"
#include "session/game_controller.h"
#include "widget_probe.h"

namespace gridlot {
namespace {

using testing_gl::GlTest;
using testing_window::ColourDistance;
using testing_window::Saturation;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kSettleSeconds = 2.0;  // the camera's move and the dark fade end

float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Whether `seen` is `painted` under some brightness of light: the same hue and saturation.
::testing::AssertionResult LooksPainted(Color seen, Color painted) {
  const float dot = seen.r * painted.r + seen.g * painted.g + seen.b * painted.b;
  const float norm = painted.r * painted.r + painted.g * painted.g + painted.b * painted.b;
  const float light = dot / norm;
  const float off = std::sqrt(std::pow(seen.r - light * painted.r, 2.0f) + std::pow(seen.g - light * painted.g, 2.0f) +
                              std::pow(seen.b - light * painted.b, 2.0f));
  if (light > 0.6f && light < 1.35f && off < 0.1f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "seen (" << seen.r << ", " << seen.g << ", " << seen.b << ") for paint ("
                                       << painted.r << ", " << painted.g << ", " << painted.b << "): light " << light
                                       << ", off by " << off;
}

struct GameScreenshotTest : GlTest {
  std::unique_ptr<DesktopBootstrap> bootstrap;
  std::optional<Level> level;
  std::unique_ptr<HeadlessPlay> play;

  void TearDown() override {
    play.reset();
    bootstrap.reset();
    GlTest::TearDown();
  }

  // Boots the fixture level in the game scene at the window's size and leaves the home screen.
  void Play(const std::string& fixture, bool with_screens) {
    auto opened = DesktopBootstrap::Open({BootstrapMode::Headless, GRIDLOT_ASSETS_DIR, std::nullopt});
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    bootstrap = std::move(opened).Value();
    auto loaded = ContentLoader::LoadLevelFile(std::filesystem::path(GRIDLOT_FIXTURES_DIR) / "window" / fixture,
                                               bootstrap->content()->levelDatabase);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    level = std::move(loaded).Value();
    ASSERT_NO_FATAL_FAILURE(Boot(with_screens));
  }

  // Boots the shipped level with the largest lot (the most objects among equals).
  void PlayLargestShippedLevel() {
    auto opened = DesktopBootstrap::Open({BootstrapMode::Headless, GRIDLOT_ASSETS_DIR, std::nullopt});
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    bootstrap = std::move(opened).Value();
    const auto weight = [](const Level& l) {
      return std::pair{l.size.x * l.size.y, l.movableObjects.size() + l.obstacles.size()};
    };
    const Level* largest = nullptr;
    for (GameMode mode : {GameMode::NormalLevel, GameMode::Challenge, GameMode::ChallengeEasy}) {
      for (const Level* candidate : bootstrap->content()->levelDatabase.LevelsOfMode(mode)) {
        if (!largest || weight(*candidate) > weight(*largest)) largest = candidate;
      }
    }
    ASSERT_NE(largest, nullptr);
    level = *largest;
    ASSERT_NO_FATAL_FAILURE(Boot(false));
  }

  void Boot(bool with_screens) {
    play = std::make_unique<HeadlessPlay>(bootstrap->content());
    Screen::SetSize(kWidth, kHeight);
    bootstrap->CreateServiceObjects();
    play->withScreens = with_screens;
    play->Boot(*level);
    ASSERT_TRUE(play->StartPlay());
    play->Advance(kSettleSeconds);
  }

  Picture Photograph(const std::string& name) {
    renderer().RenderFrame(play->engine());
    Picture image = renderer().ReadPixels();
    const std::filesystem::path folder = std::filesystem::path(GRIDLOT_BINARY_DIR) / "tests" / "window" / "photos";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.SavePng(folder / (name + ".png"), ImageAlpha::Opaque).IsOk());
    return image;
  }

  Color At(const Picture& image, Vector3 world, int radius = 2) const {
    const Vector2 screen = play->ScreenPoint(world);
    return image.MeanAround(int(screen.x), int(screen.y), radius);
  }
};

TEST_F(GameScreenshotTest, EveryCarShowsItsPaintWhereTheCameraSeesIt) {
  ASSERT_NO_FATAL_FAILURE(Play("cars_of_every_kind.json", false));
  const Picture image = Photograph("cars_of_every_kind");
  ASSERT_EQ(LevelObjectsSpawner::movables.size(), level->movableObjects.size());
  for (MovableController* car : LevelObjectsSpawner::movables) {
    const MovableObject& kind = *car->Kind();
    const Color paint = car->movableRenderer->sharedMaterial()->color();
    const float length = float(kind.size.y);
    // The hood ahead of the cabin, on top of the body block; the ambulance's carries its red
    // cross, so its boot is looked at instead.
    const Vector3 deck = car->Position() + Vector3{0, 0.46f, 0};
    const Vector3 ahead = car->Forward() * (length * 0.36f);
    if (kind.isAmbulance) {
      EXPECT_TRUE(LooksPainted(At(image, deck - ahead), paint)) << kind.name << " boot";
    } else {
      EXPECT_TRUE(LooksPainted(At(image, deck + ahead), paint)) << kind.name << " hood";
    }
    if (kind.isVIP || kind.isAmbulance) continue;  // the crown and the light bar sit on the roof
    const Bounds body = car->movableRenderer->bounds();
    EXPECT_TRUE(LooksPainted(At(image, {body.center.x, body.max().y, body.center.z}), paint)) << kind.name << " roof";
  }
}

bool Reddish(Color c) { return c.r > c.g + 0.2f && c.r > c.b + 0.2f; }
bool Greenish(Color c) { return c.g > c.r + 0.15f && c.g > c.b + 0.05f; }

// The top of a bollard row's raised posts, in world y.
float PostTop(const ObstacleController& bollard) {
  float top = 0;
  for (MeshRenderer* post : bollard.movablePart->gameObject()->GetComponentsInChildren<MeshRenderer>())
    top = std::max(top, post->bounds().max().y);
  return top;
}

TEST_F(GameScreenshotTest, ABollardUpShowsItsCapAndOneDownLeavesTheLotInView) {
  ASSERT_NO_FATAL_FAILURE(Play("bollards_up_and_down.json", false));
  ObstacleController* red = nullptr;
  ObstacleController* green = nullptr;
  for (ObstacleController* obstacle : LevelObjectsSpawner::obstacles) {
    if (obstacle->Data.obstacle->name == "BollardRed_3x1") red = obstacle;
    if (obstacle->Data.obstacle->name == "BollardGreen_3x1") green = obstacle;
  }
  ASSERT_TRUE(red && green);
  const bool red_up = red->blockingCollider->enabled();
  ASSERT_NE(red_up, green->blockingCollider->enabled()) << "red and green stand opposite at every turn";
  const float top = PostTop(red_up ? *red : *green);
  ASSERT_GT(top, 0.2f) << "a raised post stands out of the ground";

  // The top of each row's middle post, where the camera sees a raised post's cap: the post's
  // paint when it stands; when it is sunk, the bare lot just beyond its hole.
  const Vector3 red_post = red->Position() + Vector3{0, top, 0};
  const Vector3 green_post = green->Position() + Vector3{0, top, 0};
  const auto check = [&](const Picture& image, bool red_is_up, const char* when) {
    const Color red_seen = At(image, red_post), green_seen = At(image, green_post);
    EXPECT_EQ(Reddish(red_seen), red_is_up) << when << ": red (" << red_seen.r << ", " << red_seen.g << ", " << red_seen.b << ")";
    EXPECT_EQ(Greenish(green_seen), !red_is_up)
        << when << ": green (" << green_seen.r << ", " << green_seen.g << ", " << green_seen.b << ")";
    const Color sunk = red_is_up ? green_seen : red_seen;
    EXPECT_TRUE(Saturation(sunk) < 0.12f && Luma(sunk) > 0.6f)
        << when << ": the sunk row leaves the light grey lot in view (" << sunk.r << ", " << sunk.g << ", " << sunk.b
        << ")";
  };
  const Picture first = Photograph("bollards_turn_0");
  check(first, red_up, "turn 0");

  // One move later they have swapped.
  play->SetStartTurn(1);
  ASSERT_EQ(red->blockingCollider->enabled(), !red_up) << "one turn switches the rows";
  play->Advance(kSettleSeconds);
  const Picture second = Photograph("bollards_turn_1");
  check(second, !red_up, "turn 1");
  EXPECT_GT(ColourDistance(At(first, red_post), At(second, red_post)), 0.25f);
  EXPECT_GT(ColourDistance(At(first, green_post), At(second, green_post)), 0.25f);
}

TEST_F(GameScreenshotTest, DarkLevelIsDarkOutsideTheLitCircleAndLitInside) {
  ASSERT_NO_FATAL_FAILURE(Play("dark_lot.json", true));
  MovingSpotLightController* spot = GameController::instance->screens().spotLight.get();
  ASSERT_NE(spot, nullptr);
  ASSERT_GT(spot->ColorAlpha(), 0.99f) << "the dark level has faded to full darkness";
  const Vector3 light = spot->movingLight->position();
  const Vector3 inside{light.x, 0.01f, light.z};
  // The lot corner farthest from the light.
  const float far_x = light.x < float(level->size.x) / 2 ? float(level->size.x) - 0.5f : 0.5f;
  const float far_z = light.z < float(level->size.y) / 2 ? float(level->size.y) - 0.5f : 0.5f;
  const Vector3 outside{far_x, 0.01f, far_z};

  const Picture dark = Photograph("dark_level");
  spot->SetColorAlpha(0.0f);  // the same moment with the lights on, for each point's own colour
  const Picture lit = Photograph("dark_level_lights_on");
  const float inside_share = Luma(At(dark, inside, 4)) / Luma(At(lit, inside, 4));
  const float outside_share = Luma(At(dark, outside, 4)) / Luma(At(lit, outside, 4));
  EXPECT_GT(inside_share, 0.75f) << "the lit circle keeps most of its light";
  EXPECT_LT(outside_share, 0.35f) << "beyond the circle the lot is near black";
  EXPECT_LT(outside_share, inside_share * 0.5f);
}

// Whether the renderer draws widgets: a full-screen red panel over the field shows.
bool RendererDrawsWidgets(HeadlessPlay& play, Renderer& renderer) {
  GameObject* probe = testing_window::AddWidgetProbe();
  renderer.RenderFrame(play.engine());
  const Color centre = renderer.ReadPixels().MeanAround(kWidth / 2, kHeight / 2, 2);
  GameObject::Destroy(probe);
  play.Frame();
  return centre.r > 0.9f && centre.g < 0.1f && centre.b < 0.1f;
}

TEST_F(GameScreenshotTest, HudShowsTheLevelCaption) {
  ASSERT_NO_FATAL_FAILURE(Play("cars_of_every_kind.json", true));
  ASSERT_TRUE(RendererDrawsWidgets(*play, renderer())) << "a full-screen red panel over the field shows";
  const testing_window::HudCaption caption = testing_window::FindHudLevelCaption();
  ASSERT_NE(caption.object, nullptr) << "the game scene has a HUD with a level caption";
  ASSERT_FALSE(caption.text.empty());
  const Picture with_caption = Photograph("hud_caption");
  caption.object->SetActive(false);
  const Picture without_caption = Photograph("hud_without_caption");
  caption.object->SetActive(true);

  const Rect rect = caption.screenRect;
  int changed = 0;
  for (int y = int(rect.y); y < int(rect.y + rect.height); ++y) {
    for (int x = int(rect.x); x < int(rect.x + rect.width); ++x) {
      const Rgba8 a = with_caption.At(x, y), b = without_caption.At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++changed;
    }
  }
  EXPECT_GT(changed, 100) << "the caption \"" << caption.text << "\" left " << changed
                          << " pixels of its box changed";
}

// Triangles the field's cameras drew in one frame of the game as it stands.
int TrianglesDrawn(Renderer& renderer, HeadlessPlay& play) {
  renderer.RenderFrame(play.engine());
  return renderer.stats().triangles;
}

// The same frame with every coarse model taken away, so each object shows its full model.
int TrianglesWithFullModels(Renderer& renderer, HeadlessPlay& play) {
  int coarse = 0;
  for (MeshRenderer* mesh : play.engine().FindObjectsOfType<MeshRenderer>()) {
    if (!mesh->lowDetailMesh()) continue;
    mesh->SetLowDetailMesh(nullptr, 0);
    ++coarse;
  }
  EXPECT_GT(coarse, 0) << "the field's models have coarse forms";
  return TrianglesDrawn(renderer, play);
}

// A phone's cells on the largest lot span about thirty pixels: there every model is drawn in
// its coarse form, in a fixed budget of triangles far below the full models'. A lot of
// ordinary size draws exactly the full models.
TEST_F(GameScreenshotTest, TheLargestLotDrawsCoarseModelsWithinItsTriangleBudget) {
  ASSERT_NO_FATAL_FAILURE(PlayLargestShippedLevel());
  ASSERT_GE(LevelObjectsSpawner::movables.size(), 40u) << level->name;
  const float cell = play->ScreenPoint(Vector3{1, 0, 0}).x - play->ScreenPoint(Vector3::zero()).x;
  EXPECT_LT(cell, 40.0f) << level->name << " is a lot of small cells";
  Photograph("largest_lot");
  const RenderStats coarse = renderer().stats();
  EXPECT_LE(coarse.triangles, 12000) << level->name;
  EXPECT_LE(coarse.drawCalls, 24) << level->name;
  EXPECT_GT(TrianglesWithFullModels(renderer(), *play), 4 * coarse.triangles) << level->name;

  play.reset();
  ASSERT_NO_FATAL_FAILURE(Play("cars_of_every_kind.json", false));
  const int small = TrianglesDrawn(renderer(), *play);
  EXPECT_EQ(TrianglesWithFullModels(renderer(), *play), small) << "every model at full detail on a normal lot";
}

}  // namespace
}  // namespace gridlot
