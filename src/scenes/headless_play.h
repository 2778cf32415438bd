#pragma once
// The real game scene run without a window, for the tools and the tests: an engine with its
// physics world and tweens, the scene of game_scene.h playing one level, swipes given through
// the real touch path (a press at the car's screen point, a drag, a release) and time advanced
// in whole frames of 1/60 s.
//
//   HeadlessPlay play(content);
//   play.Boot(level);             // home screen up, input on
//   play.StartPlay();             // first touch: obstacles and cars bounce in, input back
//   play.Swipe({2, 5}, Direction::up);
//   play.RunUntilQuiet(30);
//   play.CarCell({2, 5});         // where the car placed at (2, 5) stands now
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/headless_driver.h"
#include "platform/engine/math.h"
#include "scenes/game_scene.h"
#include "solver/direction.h"

namespace gridlot {

struct Content;
class GameConfigurations;
class Level;
class MovableController;
class PhysicsWorld;

class HeadlessPlay {
 public:
  static constexpr float kSwipePixels = 80.0f;
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  explicit HeadlessPlay(std::shared_ptr<const Content> content);
  ~HeadlessPlay();
  HeadlessPlay(const HeadlessPlay&) = delete;
  HeadlessPlay& operator=(const HeadlessPlay&) = delete;

  // Builds the scene playing `level` (which must outlive the play) and runs frames until the
  // home screen takes the first touch. `tuning` replaces the content's tuning record.
  void Boot(const Level& level, const GameConfigurations* tuning = nullptr);
  // The same on the game's own level choice (the player record's place in the lists), as the
  // game starts for a player. `buildScene` builds it in this play's engine (a bootstrap's game
  // scene); unset: BuildGameScene with or without screens.
  void BootGame(const std::function<GameScene()>& buildScene = {});
  // Set before Boot: the scene also gets the session's screens (HUD, popups, power-ups, tutorials).
  bool withScreens = false;
  // Leaves the home screen as the first touch does and runs until the level's objects stand
  // at full size and input is back. Fails (false) if that takes more than 10 s.
  bool StartPlay();
  // As if `turns` moves had been made before the first swipe: the turn counter is stepped up
  // to it and the turn-timed obstacles settle at each step.
  void SetStartTurn(int turns);

  // Presses the car whose placement cell is `placement` at its screen point and drags
  // kSwipePixels so that it drives `direction`, then releases. False when no such car is on
  // the field, the direction is across the car's axis, or the game did not count the move.
  bool Swipe(Vector2Int placement, Direction direction);
  // The same gesture with any drag, in screen pixels (x right, y up).
  bool Drag(Vector2Int placement, Vector2 drag);
  // A press and release on the car without moving (the destroy-car pick). False without the car.
  bool Tap(Vector2Int placement);

  void Frame();
  // Called after each Frame() (the swipes' frames too): a host with a window swaps there.
  std::function<void()> afterFrame;
  void Advance(double seconds);
  bool RunUntil(const std::function<bool()>& done, double maxSeconds);
  // No car driving, bumping, being redirected or leaving, no level animation running and no
  // turn-timed obstacle switching. True when reached within `maxSeconds` of game time.
  bool IsQuiet() const;
  bool RunUntilQuiet(double maxSeconds);

  // The live car placed at that cell, or null once it has left the field.
  MovableController* Car(Vector2Int placement) const;
  // The car's anchor cell now by the reverse grid rule, or none once it has left.
  std::optional<Vector2Int> CarCell(Vector2Int placement) const;
  // Where a world point is on the screen (pixels, y up).
  Vector2 ScreenPoint(Vector3 world) const;

  int Turn() const;
  // Moves the game controller counted (a refused swipe leaves it, though the turn may jump).
  int MoveUsed() const;
  int FreedCount() const;  // cars reported as finished
  double GameTime() const;

  // The quiet test on the live field (no instance needed).
  static bool IsQuietNow();
  // Input is on, the level's objects stand at full size and the field is quiet (what StartPlay
  // waits for; also after the game loads the next level).
  static bool IsLevelReadyNow();

  Engine& engine() { return *engine_; }
  const GameScene& scene() const { return scene_; }
  // The level booted, or (BootGame) the one the game controller plays now.
  const Level* level() const;

 private:
  void BuildScene(const Level* playOnlyLevel, const GameConfigurations* tuning);
  void WaitForHomeScreen();

  std::shared_ptr<const Content> content_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<HeadlessDriver> driver_;
  GameScene scene_;
  const Level* level_ = nullptr;
};

}  // namespace gridlot
