#pragma once
// The real game booted by `DriveSession` in a test, at a chosen level, with its player data in
// a temporary folder. Header only: the tests that use it link `gridlot_tools`.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "main/drive_session.h"
#include "platform/engine/math.h"
#include "scenes/headless_play.h"

namespace gridlot::testing_drive {

struct TemporaryFolder {
  std::filesystem::path path;
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridlot-play-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path); }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
};

inline std::unique_ptr<DriveSession> OpenGame(const TemporaryFolder& data) {
  DriveOptions options;
  options.assetsFolder = GRIDLOT_ASSETS_DIR;
  options.dataFolder = data.path;
  Result<std::unique_ptr<DriveSession>> opened = DriveSession::Open(options);
  EXPECT_TRUE(opened.IsOk()) << opened.ErrorMessage();
  return opened.IsOk() ? std::move(opened).Value() : nullptr;
}

// The game on its home screen with `level` (as the caption shows it) next: a first run stores
// the player's progress there, the second starts from it.
inline std::unique_ptr<DriveSession> OpenGameAt(const TemporaryFolder& data, int level) {
  if (level > 1) {
    std::unique_ptr<DriveSession> first = OpenGame(data);
    if (!first) return nullptr;
    const std::string id = std::to_string(level - 1);
    const Status set = first->RunLines("set CurrentLevelId " + id + "\nset ActualLevelId " + id);
    EXPECT_TRUE(set.IsOk()) << set.ErrorMessage();
    first->Leave();
  }
  std::unique_ptr<DriveSession> session = OpenGame(data);
  // A fresh day opens with the daily reward; the player takes it first.
  if (session) {
    const Status taken = session->RunLines("wait 0.5\nclose DailyPremiumRewardController\nwait 0.5");
    EXPECT_TRUE(taken.IsOk()) << taken.ErrorMessage();
  }
  return session;
}

// Leaves the home screen as a first touch does: a swipe on a cell no car stands on starts the
// level and moves nothing.
inline void StartLevel(DriveSession& session) {
  const Status swiped = session.RunLines("swipe 90,90:up");
  EXPECT_NE(swiped.ErrorMessage().find("no car placed at 90,90"), std::string::npos) << swiped.ErrorMessage();
}

// One cell's width on the screen at a world point, pixels.
inline float CellPixels(HeadlessPlay& play, Vector3 at) {
  const Vector2 a = play.ScreenPoint(at), b = play.ScreenPoint(at + Vector3{1, 0, 0});
  return (b - a).magnitude();
}

}  // namespace gridlot::testing_drive
