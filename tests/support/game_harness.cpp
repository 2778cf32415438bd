/*
 * Runs the real game without a screen for tests and records what it asks for. Levels come from a
 * fixture file or from `LevelBuilder`, and both take their car and obstacle kinds from one shared
 * copy of the shipped content. The harness keeps the fixture levels it loads, boots `HeadlessPlay`
 * on a level and clears the recorded feedback once play has started. The recorders are
 * process-wide hooks, so they are installed before the game is created and removed after it is
 * destroyed.
 */
#include "support/game_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "content/content.h"
#include "content/content_loader.h"
#include "field/level_objects_spawner.h"
#include "field/obstacle_controller.h"
#include "platform/engine/time.h"
#include "support/recorded_meta_game.h"
#include "ui/game_ui_controller.h"

#ifndef GRIDLOT_ASSETS_DIR
#error "the harness needs GRIDLOT_ASSETS_DIR"
#endif
#ifndef GRIDLOT_FIXTURES_DIR
#error "the harness needs GRIDLOT_FIXTURES_DIR"
#endif

namespace gridlot {

void FieldFeedbackRecorder::PlaySound(FieldSound sound, float pitch) {
  // Without a current engine there is no game clock, so the time is stored as 0.
  sounds.push_back({sound, pitch, Engine::HasCurrent() ? Engine::Current().time().time : 0.0});
}

std::vector<FieldFeedbackRecorder::Entry> FieldFeedbackRecorder::Of(FieldSound sound) const {
  std::vector<Entry> found;
  for (const Entry& entry : sounds) {
    if (entry.sound == sound) found.push_back(entry);
  }
  return found;
}

namespace {

// The reference stays valid because the static pointer in `ShippedContent` keeps the content
// alive.
const LevelDatabase& ShippedKinds() { return GameHarness::ShippedContent()->levelDatabase; }

}  // namespace

LevelBuilder::LevelBuilder(Vector2Int size) {
  level_.name = "built in a test";
  level_.size = size;
}

LevelBuilder& LevelBuilder::Car(std::string_view kind, Vector2Int cell, int angle) {
  const MovableObject* found = ShippedKinds().FindMovableObject(kind);
  // An unknown kind throws at once, so a misspelt name cannot put a null kind into the level.
  if (!found) throw std::invalid_argument("no shipped car kind " + std::string(kind));
  level_.movableObjects.push_back({found, cell, angle});
  return *this;
}

LevelBuilder& LevelBuilder::Obstacle(std::string_view kind, Vector2Int cell, int angle) {
  // The namespace is needed: inside this class, plain `Obstacle` means the member function.
  const gridlot::Obstacle* found = ShippedKinds().FindObstacle(kind);
  if (!found) throw std::invalid_argument("no shipped obstacle kind " + std::string(kind));
  level_.obstacles.push_back({found, cell, angle});
  return *this;
}

LevelBuilder& LevelBuilder::MaximumMove(int moves) {
  level_.maximumMove = moves;
  return *this;
}

Level LevelBuilder::Build() const { return level_; }

std::shared_ptr<const Content> GameHarness::ShippedContent() {
  // Loaded on the first call and shared afterwards. If loading throws, the static stays
  // uninitialised and the next call tries again.
  static std::shared_ptr<const Content> content = [] {
    ContentLoadResult loaded = ContentLoader::LoadAll(GRIDLOT_ASSETS_DIR);
    if (!loaded) throw std::runtime_error("the shipped content does not load:\n" + loaded.ErrorMessage());
    return loaded.Value();
  }();
  return content;
}

GameHarness::GameHarness() : content_(ShippedContent()) {
  FieldFeedback::Register(&feedback_);
  recorded::Install();
  play_ = std::make_unique<HeadlessPlay>(content_);
}

GameHarness::~GameHarness() {
  // The game goes first, while the feedback and mission recorders it may call are still in place.
  play_.reset();
  FieldFeedback::Unregister(&feedback_);
  recorded::Uninstall();
  GameUIController::ClearStatics();
}

const Level& GameHarness::LoadFixture(std::string_view relativePath) {
  const std::string path = std::string(GRIDLOT_FIXTURES_DIR) + "/" + std::string(relativePath);
  Result<Level> level = ContentLoader::LoadLevelFile(path, content_->levelDatabase);
  if (!level) throw std::runtime_error("fixture " + path + ": " + level.ErrorMessage());
  return Keep(std::move(level).Value());
}

const Level& GameHarness::Keep(Level level) {
  // Adding to the end of a deque does not move its elements, so references returned earlier stay
  // valid.
  levels_.push_back(std::move(level));
  return levels_.back();
}

GameConfigurations GameHarness::ShippedTuning() const { return content_->gameConfigurations; }

void GameHarness::Boot(const Level& level, const GameConfigurations* tuning) { play_->Boot(level, tuning); }

void GameHarness::Play(const Level& level, const GameConfigurations* tuning) {
  Boot(level, tuning);
  // A failed assertion leaves only this function; the calling test goes on unless it checks for
  // the failure.
  ASSERT_TRUE(play_->StartPlay()) << "the level's objects did not settle after the first touch";
  // Dropping what was recorded during start-up makes a test's counts begin with its own actions.
  feedback_.sounds.clear();
  feedback_.vibrations = 0;
}

bool GameHarness::RunUntilRealtime(const std::function<bool()>& done, double maxWallSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxWallSeconds);
  // `done` is checked before the deadline, so a condition that already holds succeeds without
  // running a frame.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Frame();
    // Gives other threads a chance to run between frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void GameHarness::RunUntilQuiet(double maxSeconds) {
  EXPECT_TRUE(play_->RunUntilQuiet(maxSeconds)) << "the field was still moving after " << maxSeconds << " s";
}

ObstacleController* GameHarness::ObstacleAt(Vector2Int placement) const {
  for (ObstacleController* obstacle : LevelObjectsSpawner::obstacles) {
    // Matches the cell from the level data; with several obstacles on one cell, the first in the
    // list is returned.
    if (obstacle->Data.position == placement) return obstacle;
  }
  return nullptr;
}

int GameHarness::MissionValue(MissionType type) const { return recorded::MissionsInUse().ValueOf(type); }

}  // namespace gridlot
