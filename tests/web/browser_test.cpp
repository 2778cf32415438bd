// The web build played in headless Chromium (tests/web/play_in_browser.py over the DevTools
// protocol) against the native game in the same state: the home screen's tap starts level 1, a
// touch swipe drives a car out, and the browser's screenshots match the native renderer's
// photographs of the same moments; hiding the page stores the record in IndexedDB, a reload
// keeps it, and a stored record that cannot be read is kept aside as on the desktop.
//
// The page is built by `scripts/web --build-only` into build/web/site. Without it the test skips,
// unless GRIDLOT_WEB_REQUIRED is set (CI sets it after building the page), when it fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/level.h"
#include "field/movable_controller.h"
#include "platform/engine/screen.h"
#include "platform/ui/input.h"
#include "platform/render/gl_fixture.h"
#include "platform/services/preferences_store.h"
#include "png_file.h"
#include "progress/data_manager.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/headless_play.h"
#include "ui/press_back_key_controller.h"

namespace gridlot {
namespace {

using testing_gl::GlTest;
using testing_window::ColourDistance;
using testing_window::LoadPng;
using testing_window::Saturation;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kDragPixels = 120.0f;   // past the swipe threshold, as a finger's flick
constexpr double kSettleSeconds = 3.0;  // what the browser script waits after each step
constexpr int kSampleRadius = 3;
constexpr int kBlock = 20;  // screenshots are compared in blocks of this many pixels

float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

std::filesystem::path SiteFolder() { return std::filesystem::path(GRIDLOT_SOURCE_DIR) / "build" / "web" / "site"; }

// The share of blocks whose mean colours differ by more than `tolerance`.
float DifferentBlockShare(const Picture& a, const Picture& b, float tolerance) {
  int different = 0, blocks = 0;
  for (int y = kBlock / 2; y < a.height(); y += kBlock) {
    for (int x = kBlock / 2; x < a.width(); x += kBlock) {
      ++blocks;
      if (ColourDistance(a.MeanAround(x, y, kBlock / 2), b.MeanAround(x, y, kBlock / 2)) > tolerance) ++different;
    }
  }
  return blocks ? float(different) / float(blocks) : 1.0f;
}

// The record stored under "Data" in a copied data folder; null when there is none.
nlohmann::json StoredRecord(const std::filesystem::path& folder) {
  auto store = SqlitePreferencesStore::Open(folder);
  if (!store) return nullptr;
  return nlohmann::json::parse(store.Value()->GetString(DataManager::kPreferencesKey), nullptr, false);
}

struct BrowserTest : GlTest {
  std::filesystem::path out;

  void SetUp() override {
    const bool required = std::getenv("GRIDLOT_WEB_REQUIRED") != nullptr;
    if (!std::filesystem::exists(SiteFolder() / "index.html")) {
      if (required) FAIL() << "no built page in " << SiteFolder() << " (scripts/web --build-only)";
      GTEST_SKIP() << "no built page in " << SiteFolder() << ": scripts/web --build-only builds it";
    }
    if (std::system("command -v chromium > /dev/null 2>&1") != 0) {
      if (required) FAIL() << "chromium is missing: scripts/setup --web installs it";
      GTEST_SKIP() << "chromium is missing: scripts/setup --web installs it";
    }
    GlTest::SetUp();
    out = std::filesystem::path(GRIDLOT_BINARY_DIR) / "tests" / "web" / "browser";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
  }

  Picture Photograph(HeadlessPlay& play, const std::string& name) {
    renderer().RenderFrame(play.engine());
    Picture image = renderer().ReadPixels();
    EXPECT_TRUE(image.SavePng(out / (name + ".png"), ImageAlpha::Opaque).IsOk());
    return image;
  }

  static Color Around(const Picture& image, Vector2 point) {
    return image.MeanAround(int(point.x), int(point.y), kSampleRadius);
  }
};

TEST_F(BrowserTest, SwipeACarOutInThePageAsNativeThenHideReloadAndACorruptRecord) {
  // The native game on a fresh record, at the page's size: the first car that leaves with one
  // swipe, photographed before and after as the browser script will see it.
  std::optional<Vector2> press;  // screen pixels, y up
  Vector2 drag;
  std::optional<Picture> native_before, native_after;
  const auto open = [] { return DesktopBootstrap::Open({BootstrapMode::Headless, GRIDLOT_ASSETS_DIR, std::nullopt}); };
  for (size_t index = 0; !press; ++index) {
    bool tried_all = false;
    for (Direction direction : {Direction::up, Direction::down, Direction::left, Direction::right}) {
      auto bootstrap = open();
      ASSERT_TRUE(bootstrap) << bootstrap.ErrorMessage();
      HeadlessPlay play(bootstrap.Value()->content());
      Screen::SetSize(kWidth, kHeight);
      bootstrap.Value()->CreateServiceObjects();
      play.BootGame([&] { return bootstrap.Value()->BuildGame(); });
      // A fresh game opens with the day's reward; the back key takes it, as the page's script does.
      ASSERT_TRUE(play.RunUntil([] { return PressBackKeyController::instance() &&
                                            PressBackKeyController::instance()->canPressButtonEscape; }, 5));
      Input::InjectBackKey();
      play.Advance(kSettleSeconds);
      ASSERT_TRUE(play.StartPlay());
      play.Advance(kSettleSeconds);
      ASSERT_NE(play.level(), nullptr);
      if (index >= play.level()->movableObjects.size()) {
        tried_all = true;
        break;
      }
      const Vector2Int placement = play.level()->movableObjects[index].position;
      MovableController* car = play.Car(placement);
      if (!car) continue;
      const Vector2 screen = play.ScreenPoint(car->Position() + Vector3::up() * 0.25f);
      Picture before = Photograph(play, "native_before");
      if (!play.Swipe(placement, direction)) continue;
      play.RunUntilQuiet(30);
      if (play.Car(placement)) continue;
      play.Advance(kSettleSeconds);
      native_after = Photograph(play, "native_after");
      native_before = std::move(before);
      const Vector2Int step = GridStep(direction);  // grid y runs south, screen y runs up
      press = Vector2{std::round(screen.x), std::round(screen.y)};
      drag = Vector2{float(step.x) * kDragPixels, -float(step.y) * kDragPixels};
      break;
    }
    ASSERT_FALSE(tried_all && !press) << "no car of the first level leaves the lot with one swipe";
  }
  Screen::ResetToHeadless();

  // A record that cannot be read, in a store the page will be given.
  const std::filesystem::path corrupt_folder = out / "corrupt_source";
  {
    std::filesystem::create_directories(corrupt_folder);
    auto store = SqlitePreferencesStore::Open(corrupt_folder);
    ASSERT_TRUE(store) << store.ErrorMessage();
    store.Value()->SetString(DataManager::kPreferencesKey, "{\"CurrentLevelId\": 7, cut off");
    ASSERT_TRUE(store.Value()->Flush().IsOk());
  }

  std::ostringstream command;
  command << "python3 " << GRIDLOT_SOURCE_DIR << "/tests/web/play_in_browser.py --site " << SiteFolder() << " --out "
          << out << " --press " << press->x << "," << (kHeight - press->y) << " --drag " << drag.x << "," << -drag.y
          << " --corrupt " << (corrupt_folder / "prefs.sqlite3") << " > " << (out / "driver.log") << " 2>&1";
  const int status = std::system(command.str().c_str());
  std::ifstream driver_log(out / "driver.log");
  const std::string log((std::istreambuf_iterator<char>(driver_log)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << command.str() << "\n" << log;

  const std::optional<Picture> home = LoadPng(out / "home.png");
  const std::optional<Picture> before = LoadPng(out / "before.png");
  const std::optional<Picture> after = LoadPng(out / "after.png");
  ASSERT_TRUE(home && before && after) << log;
  ASSERT_EQ(after->width(), kWidth);
  ASSERT_EQ(after->height(), kHeight);

  // The tap brought the car to where the native game shows it, in its paint; the swipe left
  // the bare light grey lot there, as natively.
  const Color car_colour = Around(*before, *press);
  EXPECT_GT(ColourDistance(car_colour, Around(*home, *press)), 0.15f) << "the tap did not bring the car";
  EXPECT_LT(ColourDistance(car_colour, Around(*native_before, *press)), 0.12f) << "the car's colour differs";
  const Color left_behind = Around(*after, *press);
  EXPECT_GT(ColourDistance(left_behind, car_colour), 0.15f) << "the car is still where it stood";
  EXPECT_TRUE(Saturation(left_behind) < 0.12f && Luma(left_behind) > 0.6f)
      << "(" << left_behind.r << ", " << left_behind.g << ", " << left_behind.b << ")";
  EXPECT_LT(ColourDistance(left_behind, Around(*native_after, *press)), 0.08f);
  // The whole screen (field, HUD, texts) matches the native photograph of the same state
  // block by block, and the state before the swipe does not.
  const float after_share = DifferentBlockShare(*after, *native_after, 0.06f);
  EXPECT_LT(after_share, 0.01f) << "blocks differing from the native photograph after the swipe";
  EXPECT_LT(DifferentBlockShare(*before, *native_before, 0.06f), 0.03f) << "before the swipe";
  const float swipe_share = DifferentBlockShare(*after, *native_before, 0.06f);
  EXPECT_GT(swipe_share, after_share + 0.01f) << "the swipe changed nothing";
  std::printf("blocks differing from native: %.1f%% after the swipe, %.1f%% before; the swipe changed %.1f%%\n",
              100 * after_share, 100 * DifferentBlockShare(*before, *native_before, 0.06f), 100 * swipe_share);

  // Hidden, the page stored the record with this session counted; the reload read it back and
  // counted the next session in its own save.
  const nlohmann::json stored = StoredRecord(out / "stored");
  ASSERT_TRUE(stored.is_object()) << "no readable record stored when the page was hidden";
  EXPECT_EQ(stored.value("countSessionPlayed", -1), 1);
  const nlohmann::json reloaded = StoredRecord(out / "reloaded");
  ASSERT_TRUE(reloaded.is_object()) << "no readable record after the reload";
  EXPECT_GE(reloaded.value("countSessionPlayed", -1), 1);
  EXPECT_EQ(reloaded.value("countGamePlayed", -1), stored.value("countGamePlayed", -2))
      << "the level begun before the reload is remembered";
  EXPECT_GE(stored.value("countGamePlayed", -1), 1) << "the level was begun";

  // The unreadable record is kept aside under its rescue key and the game starts afresh.
  auto corrupt_store = SqlitePreferencesStore::Open(out / "corrupt");
  ASSERT_TRUE(corrupt_store) << corrupt_store.ErrorMessage();
  EXPECT_EQ(corrupt_store.Value()->GetString(DataManager::kCorruptPreferencesKey), "{\"CurrentLevelId\": 7, cut off");
  const nlohmann::json fresh = StoredRecord(out / "corrupt");
  ASSERT_TRUE(fresh.is_object()) << "no fresh record after the corrupt one";
  EXPECT_EQ(fresh.value("CurrentLevelId", -1), 0);

  std::ifstream figures_file(out / "figures.json");
  const nlohmann::json figures = nlohmann::json::parse(figures_file, nullptr, false);
  ASSERT_TRUE(figures.is_object());
  std::printf("web page: first frame %.0f ms after navigation, %.2f ms per frame in play\n",
              figures["firstFrameMilliseconds"].get<double>(), figures["playing"]["meanFrameMs"].get<double>());
}

}  // namespace
}  // namespace gridlot
