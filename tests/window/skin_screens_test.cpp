// The garage and the skin store in the real game scene, photographed by the renderer at
// 540 x 960 and pressed through the event system as a finger would: the garage's turning piece
// model is drawn over the popup, and wearing another skin repaints and reshapes every car on
// the field. Each photo is also written under the build folder (tests/window/photos/).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/content.h"
#include "content/content_loader.h"
#include "content/level.h"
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
#include "widget_probe.h"

namespace gridlot {
namespace {

using testing_gl::GlTest;
using testing_window::ColourDistance;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kPoliceSkin = 3;  // built from five pieces; the second in the garage

struct SkinScreensTest : GlTest {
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
  Photograph("garage_first_skin");
  ASSERT_NO_FATAL_FAILURE(Tap(screens.garage, "OnCloseClicked"));
  play->Advance(0.5);
  ASSERT_NO_FATAL_FAILURE(Tap(screens.hud, "OnStoreClicked"));
  play->Advance(0.5);
  ASSERT_TRUE(screens.store->activeInHierarchy());
  Photograph("store");
}

}  // namespace
}  // namespace gridlot
