// The garage and the skin store in the real game scene, photographed by the renderer at
// 540 x 960 and pressed through the event system as a finger would: the garage's turning piece
// model is drawn over the popup, and wearing another skin repaints and reshapes every car on
// the field. Each photo is also written under the build folder (tests/window/photos/).
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/car_skin_product.h"
#include "content/content.h"
#include "content/content_loader.h"
#include "content/level.h"
#include "content/movable_object.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/screen.h"
#include "platform/render/gl_fixture.h"
#include "platform/ui/input.h"
#include "png_file.h"
#include "progress/data_manager.h"
#include "progress/store_module.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/headless_play.h"
#include "ui/skin_screen_calls.h"
#include "widget_probe.h"
#include "ui/reward_popups.h"

namespace gridlot {
namespace {

using testing_gl::GlTest;
using testing_window::ColourDistance;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kPoliceSkin = 3;  // built from five pieces; the second in the garage

struct SkinScreensTest : GlTest {
  const WithoutDailyReward levels_not_days;  // the photographs are of the skin screens alone
  std::unique_ptr<DesktopBootstrap> bootstrap;
  std::optional<Level> level;
  std::unique_ptr<HeadlessPlay> play;

  void TearDown() override {
    play.reset();
    bootstrap.reset();
    GlTest::TearDown();
  }

  void Play(const std::string& fixture) {
    auto opened = DesktopBootstrap::Open({BootstrapMode::Headless, GRIDLOT_ASSETS_DIR, std::nullopt});
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    bootstrap = std::move(opened).Value();
    auto loaded = ContentLoader::LoadLevelFile(std::filesystem::path(GRIDLOT_FIXTURES_DIR) / "window" / fixture,
                                               bootstrap->content()->levelDatabase);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    level = std::move(loaded).Value();
    play = std::make_unique<HeadlessPlay>(bootstrap->content());
    Screen::SetSize(kWidth, kHeight);
    bootstrap->CreateServiceObjects();
    // The first-time panels of the VIP car and the ambulance would hide cars from the camera.
    DataManager::Instance().didShowVIPTutorial = true;
    DataManager::Instance().didShowAmbulanceTutorial = true;
    play->withScreens = true;
    play->Boot(*level);
    ASSERT_TRUE(play->StartPlay());
    play->Advance(2.0);
    screens = testing_window::FindSkinScreens();
    ASSERT_NE(screens.garage, nullptr);
    ASSERT_NE(screens.store, nullptr);
  }

  testing_window::SkinScreens screens;

  // Presses the shown widget of that name under `root` at its centre; fails the test without one.
  void Tap(GameObject* root, const std::string& name, int nth = 0) {
    GameObject* widget = testing_window::FindShown(root, name, nth);
    ASSERT_NE(widget, nullptr) << "no shown " << name;
    const Rect rect = testing_window::ScreenRectOf(widget);
    const float x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
    Input::InjectPointerDown(x, y);
    play->Frame();
    Input::InjectPointerUp(x, y);
    play->Frame();
  }

  // Where each ordinary car of the level stands now, as the camera sees its roof, bonnet and boot
  // (the VIP car and the ambulance keep their kinds' own colours in every skin).
  std::vector<Vector3> CarPoints() const {
    std::vector<Vector3> points;
    for (MovableController* car : LevelObjectsSpawner::movables) {
      if (car->isVipCar || car->isAmbulance) continue;
      points.push_back(car->Position() + Vector3{0, 0.5f, 0});
      points.push_back(car->Position() + car->Forward() * 0.3f + Vector3{0, 0.4f, 0});
      points.push_back(car->Position() - car->Forward() * 0.3f + Vector3{0, 0.4f, 0});
    }
    return points;
  }
  // Share of the points whose colour differs clearly between the two photos.
  static float ChangedShare(const Picture& before, const Picture& after, const std::vector<Vector2>& points) {
    int changed = 0;
    for (Vector2 point : points) {
      const Color a = before.MeanAround(int(point.x), int(point.y), 2);
      const Color b = after.MeanAround(int(point.x), int(point.y), 2);
      if (ColourDistance(a, b) > 0.12f) ++changed;
    }
    return points.empty() ? 0.0f : float(changed) / float(points.size());
  }
  std::vector<Vector2> OnScreen(const std::vector<Vector3>& points) const {
    std::vector<Vector2> screen;
    for (Vector3 point : points) screen.push_back(play->ScreenPoint(point));
    return screen;
  }
  std::vector<std::string> CarModelNames() const {
    std::vector<std::string> names;
    for (MovableController* car : LevelObjectsSpawner::movables) names.push_back(car->Kind()->name);
    return names;
  }

  Picture Photograph(const std::string& name) {
    renderer().RenderFrame(play->engine());
    Picture image = renderer().ReadPixels();
    const std::filesystem::path folder = std::filesystem::path(GRIDLOT_BINARY_DIR) / "tests" / "window" / "photos";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(image.SavePng(folder / (name + ".png"), ImageAlpha::Opaque).IsOk());
    return image;
  }
};

TEST_F(SkinScreensTest, TheGarageAndTheStoreAsAPlayerSeesThem) {
  ASSERT_NO_FATAL_FAILURE(Play("cars_of_every_kind.json"));
  DataManager::Instance().coin = 1250;
  ASSERT_NO_FATAL_FAILURE(Tap(screens.hud, "btnBuildCar"));
  play->Advance(1.0);
  ASSERT_TRUE(screens.garage->activeInHierarchy());
  {
    // The popup is drawn over the lot and the turning piece over the popup: low in the panel,
    // below the mission rows, the photo shows the panel's white, not the lot drawn again.
    const Picture garage = Photograph("garage_first_skin");
    const Color panel = garage.MeanAround(garage.width() / 2, garage.height() * 12 / 100, 4);
    EXPECT_GT(std::min({panel.r, panel.g, panel.b}), 0.9f) << "the garage's panel, not the lot";
  }
  ASSERT_NO_FATAL_FAILURE(Tap(screens.garage, "OnCloseClicked"));
  play->Advance(0.5);
  // The first skin complete: its page offers the unlock, then Use.
  StoreModule::Data().collectedAllPiecesProduct.push_back(2);
  ASSERT_NO_FATAL_FAILURE(Tap(screens.hud, "btnBuildCar"));
  play->Advance(1.0);
  ASSERT_NO_FATAL_FAILURE(Tap(screens.garage, "btnArrowLeft"));
  play->Advance(0.5);
  Photograph("garage_unlock");
  ASSERT_NO_FATAL_FAILURE(Tap(screens.garage, "btnUnlock"));
  play->Advance(0.5);
  Photograph("garage_use");
  ASSERT_NO_FATAL_FAILURE(Tap(screens.garage, "OnCloseClicked"));
  play->Advance(0.5);
  ASSERT_NO_FATAL_FAILURE(Tap(screens.hud, "OnStoreClicked"));
  play->Advance(0.5);
  ASSERT_TRUE(screens.store->activeInHierarchy());
  Photograph("store");
}

// Use in the garage: the pools are made again from the new skin and the level comes back with
// every car in the new skin's paint and shape where the camera sees it.
TEST_F(SkinScreensTest, UseInTheGarageRebuildsEveryCarOnTheFieldInTheNewSkin) {
  ASSERT_NO_FATAL_FAILURE(Play("cars_of_every_kind.json"));
  const size_t cars = LevelObjectsSpawner::movables.size();
  ASSERT_GT(cars, 0u);
  const std::vector<Vector2> points = OnScreen(CarPoints());
  const Picture before = Photograph("skin_before_use");
  std::vector<const Material*> oldPaint;
  for (MovableController* car : LevelObjectsSpawner::movables)
    oldPaint.push_back(car->movableRenderer->sharedMaterial().get());

  StoreModule::UnlockProduct(kPoliceSkin);
  ASSERT_NO_FATAL_FAILURE(Tap(screens.hud, "btnBuildCar"));
  play->Advance(0.5);
  ASSERT_NO_FATAL_FAILURE(Tap(screens.garage, "btnArrowRight"));
  ASSERT_NO_FATAL_FAILURE(Tap(screens.garage, "btnUse"));
  ASSERT_EQ(StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin), kPoliceSkin);
  play->Advance(4.0);  // the garage closes and the level comes back through its transition
  ASSERT_FALSE(screens.garage->activeInHierarchy());
  ASSERT_EQ(LevelObjectsSpawner::movables.size(), cars) << "the same level, rebuilt";
  for (size_t i = 0; i < cars; ++i) {
    EXPECT_NE(LevelObjectsSpawner::movables[i]->movableRenderer->sharedMaterial().get(), oldPaint[i])
        << "car " << i << " is a new car";
  }
  const Picture after = Photograph("skin_after_use");
  EXPECT_GT(ChangedShare(before, after, points), 0.6f) << "the cars look the same in the new skin";
}

// Every shipped car skin against every other: the same level photographed in each differs at
// most of the points where the cars stand (paint, and the shape or the marks on top).
TEST_F(SkinScreensTest, EveryShippedSkinLooksPlainlyDifferentOnTheField) {
  ASSERT_NO_FATAL_FAILURE(Play("cars_of_every_kind.json"));
  ASSERT_NE(SkinScreenCalls::Instance(), nullptr);
  const std::vector<Vector2> points = OnScreen(CarPoints());
  ASSERT_FALSE(points.empty());
  std::vector<std::pair<int, Picture>> photos;
  for (const CarSkinProduct* skin : bootstrap->content()->productDatabase.CarSkins()) {
    StoreModule::UnlockProduct(skin->ID);
    StoreModule::TryToSelectProduct(skin->ID);
    SkinScreenCalls::Instance()->ResetMovableSkinPools();
    SkinScreenCalls::Instance()->ReloadLevelWithTransition();
    play->Advance(4.0);
    photos.emplace_back(skin->ID, Photograph("skin_" + skin->ProductName));
  }
  ASSERT_GE(photos.size(), 7u);
  for (size_t a = 0; a < photos.size(); ++a) {
    for (size_t b = a + 1; b < photos.size(); ++b) {
      EXPECT_GT(ChangedShare(photos[a].second, photos[b].second, points), 0.5f)
          << "skins " << photos[a].first << " and " << photos[b].first << " look alike";
    }
  }
}

}  // namespace
}  // namespace gridlot
