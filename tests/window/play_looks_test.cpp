// What the player sees of the field in pictures of the real game: the hint marker's hand drawn
// over the hinted car.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "main/drive_session.h"
#include "png_file.h"
#include "progress/data_manager.h"
#include "content/level.h"
#include "session/game_controller.h"
#include "session/hint_controller.h"
#include "support/drive_game.h"

namespace gridlot {
namespace {

using testing_drive::CellPixels;
using testing_drive::OpenGameAt;
using testing_drive::StartLevel;
using testing_drive::TemporaryFolder;
using testing_window::ColourDistance;
using testing_window::LoadPng;

TEST(PlayLooks, TheHintDrawsAHandOnTheHintedCar) {
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, 9);
  ASSERT_TRUE(session);
  StartLevel(*session);
  ASSERT_TRUE(session->RunLines("set hintItemCount 2\nsettle\nshot " + (data.path / "before.png").string()).IsOk());
  const Status hinted = session->RunLines("tap btnHint");
  ASSERT_TRUE(hinted.IsOk()) << hinted.ErrorMessage();
  HeadlessPlay& play = session->play();
  HintController* marker = HintController::Instance;
  ASSERT_NE(marker, nullptr);
  // The solver thinks on a worker thread: wait for it in real time, as a busy machine may be slow.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!marker->IsShowing() && std::chrono::steady_clock::now() < deadline) {
    play.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(marker->IsShowing()) << "the solver found a move";
  EXPECT_EQ(DataManager::Instance().hintItemCount, 1);
  // The marker loops along the swipe through the car: catch it over the car's middle.
  const MovableController* car = nullptr;
  ASSERT_TRUE(play.RunUntil(
      [&] {
        const Vector3 at = marker->transform()->position();
        car = nullptr;
        for (MovableController* candidate : LevelObjectsSpawner::movables) {
          const Vector3 p = candidate->Position();
          if (std::fabs(p.x - at.x) < 0.1f && std::fabs(p.z - at.z) < 0.1f) car = candidate;
        }
        return car != nullptr;
      },
      2));
  ASSERT_TRUE(session->RunLines("shot " + (data.path / "after.png").string()).IsOk());
  const std::optional<Picture> before = LoadPng(data.path / "before.png");
  const std::optional<Picture> after = LoadPng(data.path / "after.png");
  ASSERT_TRUE(before && after);
  // The fingertip touches the car's roof; the finger rises from it up the screen.
  const Vector2 tip = play.ScreenPoint(car->Position() + Vector3{0, 1, 0});
  const float cell = CellPixels(play, car->Position());
  const int x = int(tip.x), y = int(tip.y + cell * 0.3f);
  const Color finger = after->MeanAround(x, y, 3);
  EXPECT_LT(ColourDistance(finger, Color::White()), 0.15f) << "the hand's white finger over the car";
  EXPECT_GT(ColourDistance(before->MeanAround(x, y, 3), Color::White()), 0.3f) << "no hand before the hint";
}

// Outside the sweeping light a dark level is near black-blue: the road beside the lot, which a
// lit level shows as grey asphalt.
TEST(PlayLooks, ADarkLevelIsNearBlackOutsideItsLight) {
  TemporaryFolder data;
  std::unique_ptr<DriveSession> session = OpenGameAt(data, 72);
  ASSERT_TRUE(session);
  StartLevel(*session);
  const std::filesystem::path shot = data.path / "dark.png";
  ASSERT_TRUE(session->RunLines("settle\nwait 1\nshot " + shot.string()).IsOk());
  ASSERT_TRUE(GameController::instance && GameController::instance->level()->darkMode);
  const std::optional<Picture> picture = LoadPng(shot);
  ASSERT_TRUE(picture);
  // The road and pavement down both sides of the screen: the light lies over one part of the
  // lot at a time, so most of them are far from it.
  int dark = 0, points = 0;
  for (const float across : {0.03f, 0.97f}) {
    for (float height = 0.2f; height < 0.85f; height += 0.1f) {
      const Color seen =
          picture->MeanAround(int(float(picture->width()) * across), int(float(picture->height()) * height), 4);
      ++points;
      if (std::max({seen.r, seen.g, seen.b}) < 0.1f) ++dark;
    }
  }
  EXPECT_GE(dark * 2, points) << dark << " of " << points << " points beside the lot are near black";
}

}  // namespace
}  // namespace gridlot
