#pragma once
// The headless game for tests. It loads the shipped content once per test program, reads
// fixture levels from tests/fixtures/ (or takes a level built in code with LevelBuilder), boots
// the real game scene on it (engine, physics world, tweens, camera rig, environment, pools, level
// lifecycle, game controller), plays swipes through the real touch path and reads back what a
// player would see: where each car stands, which have left, the turn, the sounds asked for.
//
//   GameHarness game;
//   game.Play(game.LoadFixture("field/north_exit_6x8.json"));
//   ASSERT_TRUE(game.Swipe({2, 5}, Direction::up));
//   game.RunUntilQuiet();
//   EXPECT_EQ(game.FreedCount(), 1);
//
// One harness per test: it owns the engine, and every static of the game is cleared when it goes.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/game_configurations.h"
#include "content/level.h"
#include "content/mission_type.h"
#include "field/field_feedback.h"
#include "scenes/headless_play.h"

namespace gridlot {

struct Content;
class MovableController;
class ObstacleController;

// Every sound and vibration the field asked for, with the game time it was asked at.
class FieldFeedbackRecorder final : public FieldFeedback {
 public:
  struct Entry {
    FieldSound sound;
    float pitch;
    double time;
  };

  void PlaySound(FieldSound sound, float pitch) override;
  void Vibrate() override { ++vibrations; }

  std::vector<Entry> sounds;
  int vibrations = 0;

  std::vector<Entry> Of(FieldSound sound) const;
  int Count(FieldSound sound) const { return int(Of(sound).size()); }
};

// A level written in code against the shipped kinds: LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).
class LevelBuilder {
 public:
  explicit LevelBuilder(Vector2Int size);
  LevelBuilder& Car(std::string_view kind, Vector2Int cell, int angle);
  LevelBuilder& Obstacle(std::string_view kind, Vector2Int cell, int angle);
  LevelBuilder& MaximumMove(int moves);
  Level Build() const;

 private:
  Level level_;
};

class GameHarness {
 public:
  // The shipped content, loaded once per test program; a load error fails the calling test.
  static std::shared_ptr<const Content> ShippedContent();

  GameHarness();
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // A level file under tests/fixtures/ (e.g. "field/north_exit_6x8.json"), kept by the harness.
  const Level& LoadFixture(std::string_view relativePath);
  // Keeps a level built in code.
  const Level& Keep(Level level);
  // The shipped tuning, to be changed by a test and given to Play.
  GameConfigurations ShippedTuning() const;

  // Boots the scene on the level and leaves the home screen; returns once the objects stand
  // and input is on. Fails the calling test when that does not happen.
  void Play(const Level& level, const GameConfigurations* tuning = nullptr);
  // Boots the scene only (the home screen is up, nothing is placed).
  void Boot(const Level& level, const GameConfigurations* tuning = nullptr);

  bool Swipe(Vector2Int placement, Direction direction) { return play_->Swipe(placement, direction); }
  bool Drag(Vector2Int placement, Vector2 drag) { return play_->Drag(placement, drag); }
  bool Tap(Vector2Int placement) { return play_->Tap(placement); }
  void Frame() { play_->Frame(); }
  void Advance(double seconds) { play_->Advance(seconds); }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30) { return play_->RunUntil(done, maxSeconds); }
  // Runs frames until `done`, bounded by wall time rather than game time: work on another
  // thread (the hint solver) takes real time, and a loaded machine fits many frames into it.
  bool RunUntilRealtime(const std::function<bool()>& done, double maxWallSeconds = 30);
  // Runs until the field is quiet; fails the calling test after `maxSeconds` of game time.
  void RunUntilQuiet(double maxSeconds = 30);
  bool IsQuiet() const { return play_->IsQuiet(); }

  MovableController* Car(Vector2Int placement) const { return play_->Car(placement); }
  // The car's anchor cell now; none once it has left the field.
  std::optional<Vector2Int> CarCell(Vector2Int placement) const { return play_->CarCell(placement); }
  // The obstacle placed at that cell, or null.
  ObstacleController* ObstacleAt(Vector2Int placement) const;
  int Turn() const { return play_->Turn(); }
  int FreedCount() const { return play_->FreedCount(); }
  double GameTime() const { return play_->GameTime(); }
  // Progress the field added to a mission kind (through the recording mission progress).
  int MissionValue(MissionType type) const;

  FieldFeedbackRecorder& feedback() { return feedback_; }
  HeadlessPlay& play() { return *play_; }
  const Content& content() const { return *content_; }

 private:
  std::shared_ptr<const Content> content_;
  std::deque<Level> levels_;  // stable addresses for the scene
  FieldFeedbackRecorder feedback_;
  std::unique_ptr<HeadlessPlay> play_;
};

}  // namespace gridlot
