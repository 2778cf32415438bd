/*
 * Plays the real scene by injecting pointer events and stepping frames, then reads the outcome
 * from the game's own state. The constructor prepares the engine, Boot or BootGame builds the
 * scene and waits for the home screen, and StartPlay brings the level in; after that gestures and
 * waits can alternate. Cars, obstacles and counters are reached through statics such as
 * GameController::instance and LevelObjectsSpawner::movables, so two plays alive at once would
 * read the same ones.
 */
#include "scenes/headless_play.h"

#include <cmath>

#include "content/content.h"
#include "content/grid.h"
#include "content/level.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "field/obstacle_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/tween_manager.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/input.h"
#include "session/camera_picking.h"
#include "session/game_controller.h"
#include "session/level_controller.h"
#include "ui/game_ui_controller.h"
#include "session/ui_touch_handler.h"

namespace gridlot {

namespace {

constexpr double kBootSeconds = 5.0;
constexpr double kStartSeconds = 10.0;
constexpr double kTurnSettleSeconds = 5.0;
constexpr float kPressHeight = 0.25f;  // above the car's origin: the middle of its collider

}  // namespace

HeadlessPlay::HeadlessPlay(std::shared_ptr<const Content> content) : content_(std::move(content)) {
  // Screen, input and UI state is static, so whatever an earlier play left there is reset before
  // the new engine exists.
  Screen::ResetToHeadless();
  Input::Reset();
  GameUIController::ClearStatics();
  engine_ = std::make_unique<Engine>();
  physics_ = std::make_unique<PhysicsWorld>(*engine_);
  TweenManager::Instance();
  driver_ = std::make_unique<HeadlessDriver>(*engine_, float(kFrameSeconds));
}

HeadlessPlay::~HeadlessPlay() {
  // Objects go with the engine; the physics world must outlive its colliders' last callbacks,
  // so the scene is torn down first, then the world, then the engine.
  engine_->LoadScene();
  physics_.reset();
  engine_.reset();
  // BuildGameScene sets this static hook, which would otherwise stay set after the scene is gone.
  LevelController::environmentFactory = nullptr;
  Input::Reset();
}

void HeadlessPlay::Boot(const Level& level, const GameConfigurations* tuning) {
  level_ = &level;
  BuildScene(&level, tuning);
}

void HeadlessPlay::BootGame(const std::function<GameScene()>& buildScene) {
  // With no fixed level, level() falls through to the one the game controller is playing.
  level_ = nullptr;
  if (!buildScene) {
    BuildScene(nullptr, nullptr);
    return;
  }
  // The caller's function decides what the scene contains, so withScreens has no effect on this
  // path.
  scene_ = buildScene();
  WaitForHomeScreen();
}

const Level* HeadlessPlay::level() const {
  if (level_) return level_;
  return GameController::instance ? GameController::instance->level() : nullptr;
}

void HeadlessPlay::BuildScene(const Level* playOnlyLevel, const GameConfigurations* tuning) {
  GameSceneSetup setup;
  setup.content = content_;
  setup.playOnlyLevel = playOnlyLevel;
  setup.gameConfigurations = tuning;
  setup.withScreens = withScreens;
  scene_ = BuildGameScene(setup);
  WaitForHomeScreen();
}

void HeadlessPlay::WaitForHomeScreen() {
  RunUntil([] { return UITouchHandler::Enabled && GameController::StartStage; }, kBootSeconds);
}

bool HeadlessPlay::StartPlay() {
  // Calls the controller directly; no pointer event is injected for the first touch.
  GameController::StartGame();
  return RunUntil([] { return IsLevelReadyNow(); }, kStartSeconds);
}

bool HeadlessPlay::IsLevelReadyNow() {
  if (!UITouchHandler::Enabled) return false;
  for (MovableController* car : LevelObjectsSpawner::movables) {
    // A car still bouncing in is not at scale one yet and holds the level back. A list without
    // entries holds nothing back.
    if (car->transform()->localScale() != Vector3::one()) return false;
  }
  for (ObstacleController* obstacle : LevelObjectsSpawner::obstacles) {
    if (obstacle->transform()->localScale() != Vector3::one()) return false;
  }
  return IsQuietNow();
}

void HeadlessPlay::SetStartTurn(int turns) {
  GameController* game = GameController::instance;
  if (!game || turns <= 0) return;
  // The turn-timed steps repeat every four turns: walking the residues up to the target's is
  // the same as walking every turn.
  for (int turn = 1; turn <= turns % 4; ++turn) {
    game->counters.moveUsed = turn;
    // Gives the obstacles a frame to notice the new count; without it the quiet test could pass
    // before any of them had begun to switch.
    Frame();
    RunUntilQuiet(kTurnSettleSeconds);
  }
  game->counters.moveUsed = turns;
  Frame();
  RunUntilQuiet(kTurnSettleSeconds);
}

MovableController* HeadlessPlay::Car(Vector2Int placement) const {
  for (MovableController* car : LevelObjectsSpawner::movables) {
    if (car->Data.position == placement) return car;
  }
  return nullptr;
}

std::optional<Vector2Int> HeadlessPlay::CarCell(Vector2Int placement) const {
  const MovableController* car = Car(placement);
  const Level* played = level();
  if (!car || !played) return std::nullopt;
  // The conversion needs the lot's size.y besides the car's offset and angle, which is why there
  // is no answer without a level.
  return Grid::WorldToGrid(car->Position(), car->offset, car->Data.angle, played->size.y);
}

Vector2 HeadlessPlay::ScreenPoint(Vector3 world) const { return MainCameraScreenPoint(world); }

namespace {
// A finger lands on a whole pixel.
Vector2 TouchPoint(Vector2 screen) { return {std::round(screen.x), std::round(screen.y)}; }
}  // namespace

bool HeadlessPlay::Swipe(Vector2Int placement, Direction direction) {
  const MovableController* car = Car(placement);
  if (!car) return false;
  const Vector3 forward = car->Forward();
  // The tolerance absorbs the rounding residue that a car lying along x can have in z.
  const bool lies_north_south = std::fabs(forward.z) > 0.001f;
  const bool vertical_swipe = direction == Direction::up || direction == Direction::down;
  if (lies_north_south != vertical_swipe) return false;
  // Screen y is up and the camera looks north, so a drag up the screen drives a car north.
  const Vector2Int step = GridStep(direction);
  // Grid y runs against screen y: a step of (0, -1) becomes a drag of (0, 80) pixels.
  const Vector2 drag{float(step.x) * kSwipePixels, -float(step.y) * kSwipePixels};
  return Drag(placement, drag);
}

bool HeadlessPlay::Drag(Vector2Int placement, Vector2 drag) {
  const MovableController* car = Car(placement);
  if (!car) return false;
  // Success is judged by the counter's increase, not its value, because SetStartTurn may already
  // have raised it.
  const int moves_before = MoveUsed();
  // Taken once, before any frame runs, so move and release are measured from the same point even
  // if the car starts to drive in between.
  const Vector2 press = TouchPoint(ScreenPoint(car->Position() + Vector3::up() * kPressHeight));
  // Press, move and release each get a frame of their own, so the game meets them as separate
  // steps of one gesture.
  Input::InjectPointerDown(press.x, press.y);
  Frame();
  Input::InjectPointerMove(press.x + drag.x, press.y + drag.y);
  Frame();
  Input::InjectPointerUp(press.x + drag.x, press.y + drag.y);
  Frame();
  return MoveUsed() > moves_before;
}

bool HeadlessPlay::Tap(Vector2Int placement) {
  const MovableController* car = Car(placement);
  if (!car) return false;
  const Vector2 press = TouchPoint(ScreenPoint(car->Position() + Vector3::up() * kPressHeight));
  Input::InjectPointerDown(press.x, press.y);
  Frame();
  Input::InjectPointerUp(press.x, press.y);
  Frame();
  // Says only that the gesture was given, not that the game acted on it.
  return true;
}

void HeadlessPlay::Frame() {
  driver_->Frame();
  if (afterFrame) afterFrame();
}

// Goes straight to the driver, as RunUntil does, so afterFrame is not called for these frames.
void HeadlessPlay::Advance(double seconds) { driver_->Advance(seconds); }

bool HeadlessPlay::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  return driver_->RunUntil(done, maxSeconds);
}

// A replay or a finishing level counts as busy even when every car stands still. A field with no
// cars or obstacles is quiet otherwise.
bool HeadlessPlay::IsQuietNow() {
  if (LevelController::isReplaying || LevelController::isFinishingLevel) return false;
  for (MovableController* car : LevelObjectsSpawner::movables) {
    if (car->IsInMotion()) return false;
  }
  for (ObstacleController* obstacle : LevelObjectsSpawner::obstacles) {
    if (obstacle->IsSwitching()) return false;
  }
  return true;
}

bool HeadlessPlay::IsQuiet() const { return IsQuietNow(); }

bool HeadlessPlay::RunUntilQuiet(double maxSeconds) {
  return RunUntil([] { return IsQuietNow(); }, maxSeconds);
}

int HeadlessPlay::Turn() const { return GameController::instance ? GameController::instance->turn() : 0; }

// Zero without a game controller, so Drag can compare counts without checking for one.
int HeadlessPlay::MoveUsed() const {
  return GameController::instance ? GameController::instance->counters.moveUsed : 0;
}

int HeadlessPlay::FreedCount() const {
  return GameController::instance ? GameController::instance->counters.carFreed : 0;
}

double HeadlessPlay::GameTime() const { return engine_->time().time; }

}  // namespace gridlot
