#include "main/drive_session.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/game_mode.h"
#include "content/level.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "main/drive_record.h"
#include "main/drive_screen.h"
#include "main/plan_playback.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/full_screen_ad_flag.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/tween_manager.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/selectable.h"
#include "progress/data_manager.h"
#include "progress/date_time.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/headless_play.h"
#include "session/game_controller.h"
#include "session/level_controller.h"
#include "solver/full_solver.h"
#include "solver/puzzle.h"
#include "ui/popup_base_controller.h"
#include "ui/popup_win_controller.h"
#include "ui/press_back_key_controller.h"

namespace gridlot {

namespace {

std::atomic<bool> g_stopRequested{false};

bool IsInside(const GameObject* object, const GameObject& ancestor) {
  for (const Transform* at = object ? &object->transform() : nullptr; at; at = at->parent()) {
    if (at->gameObject() == &ancestor) return true;
  }
  return false;
}

// As the script writes a cell.
std::string ScriptCell(Vector2Int cell) { return std::to_string(cell.x) + "," + std::to_string(cell.y); }

std::string Listed(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

const char* ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Challenge: return "challenge";
    case GameMode::ChallengeEasy: return "challenge_easy";
    default: return "normal";
  }
}

// The level the game plays has all its cars placed, standing still, and input is on.
bool LevelStands() {
  const GameController* game = GameController::instance;
  if (!game || !game->level() || game->counters.isGameEnded) return false;
  if (GameController::WinStage || GameController::StartStage) return false;
  if (LevelObjectsSpawner::MovablesCount() != int(game->level()->movableObjects.size())) return false;
  return HeadlessPlay::IsLevelReadyNow();
}

// Nothing on screen moves by itself any more: no car, bollard or level animation, no transition,
// no tween that ends (a popup's animation, a counter, a fade). Endless decorative loops (the
// home screen's breathing caption) do not count.
// Waiting for the player: a popup other than the win popup is on top (the win popup counts the
// stars, waits a moment and moves on by itself), or nothing is over the field and the level
// stands ready for a swipe, or the home screen is up. A finished level with no popup yet is on
// its way to one. A rewarded video on screen plays on by itself, until it closes.
bool SettledNow(const Engine& engine) {
  if (!HeadlessPlay::IsQuietNow() || LevelController::isFinishingLevel) return false;
  if (FullScreenAdFlag::IsShowing()) return false;
  const TweenManager* tweens = TweenManager::Existing();
  if (tweens && tweens->FiniteActiveCount() > 0) return false;
  const std::vector<std::string> popups = ScreenReading(engine).PopupClasses();
  if (!popups.empty()) return popups.back() != ComponentClassName<PopupWinController>();
  if (GameController::StartStage) return true;
  const GameController* game = GameController::instance;
  if (!game || !game->level()) return true;
  if (GameController::WinStage || game->counters.isGameEnded) return false;
  return HeadlessPlay::IsLevelReadyNow();
}

}  // namespace

void RequestDriveStop() { g_stopRequested = true; }
bool DriveStopRequested() { return g_stopRequested; }

// Runs last in every frame, whoever steps it (a wait, a swipe, the plan of `win`): moves the
// game's wall clock with the frame, shows the frame in the window at the pace of real time,
// and leaves the game when a stop was asked for.
class DriveFrameHook final : public EngineSystem {
 public:
  DriveFrameHook(DriveSession& session, ManualClock& clock, Window* window)
      : session_(session), clock_(clock), window_(window) {}

  void Render() override {
    clock_.Advance(HeadlessPlay::kFrameSeconds);
    if (window_) {
      window_->Swap();
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) RequestDriveStop();
      }
      const auto due = lastFrame_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(HeadlessPlay::kFrameSeconds));
      std::this_thread::sleep_until(due);
      lastFrame_ = std::max(due, std::chrono::steady_clock::now() - std::chrono::milliseconds(100));
    }
    if (g_stopRequested) {
      session_.Leave();
      std::fprintf(stderr, "gridlot drive: stopped; the player record was saved as on leaving the game\n");
      std::fflush(nullptr);
      std::_Exit(130);
    }
  }

 private:
  DriveSession& session_;
  ManualClock& clock_;
  Window* window_;
  std::chrono::steady_clock::time_point lastFrame_ = std::chrono::steady_clock::now();
};

Result<std::unique_ptr<DriveSession>> DriveSession::Open(const DriveOptions& options) {
  std::unique_ptr<DriveSession> session(new DriveSession());
  session->options_ = options;
  g_stopRequested = false;
  // The game's "now" moves only with the frames and `clock`, from the real time of the start.
  session->clock_.SetNow(SystemClock::Instance().Now());
  TamperResistantClock::InjectSourceForTests(&session->clock_);

  DesktopBootstrapOptions bootstrapOptions;
  bootstrapOptions.mode = BootstrapMode::Headless;
  bootstrapOptions.assetsFolder = options.assetsFolder;
  bootstrapOptions.dataFolder = options.dataFolder;
  bootstrapOptions.language = options.language;
  Result<std::unique_ptr<DesktopBootstrap>> booted = DesktopBootstrap::Open(bootstrapOptions);
  if (!booted) return Failure{booted.ErrorMessage()};
  session->bootstrap_ = std::move(booted).Value();

  session->play_ = std::make_unique<HeadlessPlay>(session->bootstrap_->content());
  if (options.window) {
    if (Status opened = session->OpenRenderer(true); !opened) return Failure{opened.ErrorMessage()};
  }
  session->hook_ = std::make_unique<DriveFrameHook>(*session, session->clock_, session->window_.get());
  session->play_->engine().AddSystem(session->hook_.get());

  DriveSession* self = session.get();
  session->bootstrap_->CreateServiceObjects([self] { self->gameQuit_ = true; });
  DesktopBootstrap* bootstrap = session->bootstrap_.get();
  session->play_->BootGame([bootstrap] { return bootstrap->BuildGame(); });
  return session;
}

DriveSession::~DriveSession() {
  if (renderer_) renderer_->Detach();
  if (play_ && hook_) play_->engine().RemoveSystem(hook_.get());
  play_.reset();
  renderer_.reset();
  window_.reset();
  bootstrap_.reset();
  TamperResistantClock::InjectSourceForTests(nullptr);
  Screen::ResetToHeadless();
}

const std::filesystem::path& DriveSession::dataFolder() const { return bootstrap_->dataFolder(); }

Status DriveSession::OpenRenderer(bool visibleWindow) {
  WindowOptions windowOptions;
  windowOptions.hidden = !visibleWindow;
  windowOptions.vsync = false;
  windowOptions.title = "gridlot drive";
  Result<std::unique_ptr<Window>> opened = Window::Open(windowOptions);
  if (!opened) return Failure{"no GL is available to draw the screen: " + opened.ErrorMessage()};
  window_ = std::move(opened).Value();
  Result<std::unique_ptr<Renderer>> created = Renderer::Create(window_->flavor());
  if (!created) {
    window_.reset();
    return Failure{"no GL is available to draw the screen: " + created.ErrorMessage()};
  }
  renderer_ = std::move(created).Value();
  if (visibleWindow) {
    // The game lays itself out for the window, as `gridlot play` does.
    Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
    renderer_->SetPresentSize(window_->drawableWidth(), window_->drawableHeight());
    renderer_->AttachTo(play_->engine());
  }
  return Status::Ok();
}

Status DriveSession::Run(const DriveCommand& command, std::string& output) {
  output.clear();
  switch (command.kind) {
    case DriveCommand::Kind::Wait: return Wait(command.seconds);
    case DriveCommand::Kind::Settle: return Settle();
    case DriveCommand::Kind::Tap: return Tap(command);
    case DriveCommand::Kind::Swipe: return Swipe(command);
    case DriveCommand::Kind::Win: return Win();
    case DriveCommand::Kind::Back: return Back();
    case DriveCommand::Kind::Close: return Close(command);
    case DriveCommand::Kind::Set: return SetRecordField(DataManager::Instance(), command.name, command.value);
    case DriveCommand::Kind::Clock:
      clock_.Advance(command.seconds);
      return Status::Ok();
    case DriveCommand::Kind::Shot: return Shot(command);
    case DriveCommand::Kind::State: output = StateLine(); return Status::Ok();
  }
  return Failure{"unknown command"};
}

Status DriveSession::RunLines(std::string_view lines, std::vector<std::string>* states) {
  Result<std::vector<DriveCommand>> parsed = ParseDriveScript(lines);
  if (!parsed) return Failure{parsed.ErrorMessage()};
  std::string output;
  for (const DriveCommand& command : parsed.Value()) {
    if (Status done = Run(command, output); !done) return Failure{DriveLineError(command.line, done.ErrorMessage())};
    if (!output.empty() && states) states->push_back(output);
  }
  return Status::Ok();
}

void DriveSession::Leave() {
  if (left_ || !play_) return;
  left_ = true;
  play_->engine().SendApplicationFocus(false);
  play_->engine().SendApplicationPause(true);
}

Status DriveSession::Wait(double seconds) {
  play_->Advance(seconds);
  return Status::Ok();
}

Status DriveSession::Settle() {
  // Three quiet frames in a row: a popup finishes one frame after its tweens, and a finished
  // step's callback may start the next one.
  int quietFrames = 0;
  const Engine& engine = play_->engine();
  play_->RunUntil([&quietFrames, &engine] { return (quietFrames = SettledNow(engine) ? quietFrames + 1 : 0) >= 3; },
                  kSettleSeconds);
  return Status::Ok();
}

Status DriveSession::Tap(const DriveCommand& command) {
  const ScreenReading screen(play_->engine());
  const std::string where = command.popup.empty() ? "" : " in " + command.popup;
  if (!command.popup.empty()) {
    const std::vector<std::string> popups = screen.PopupClasses();
    if (std::find(popups.begin(), popups.end(), command.popup) == popups.end())
      return Failure{"tap " + command.popup + "/" + command.name + ": no popup " + command.popup +
                     " is on screen (popups on screen: " + Listed(popups) + ")"};
  }
  const std::vector<GameObject*> found = screen.VisibleNamed(command.name, command.popup);
  if (found.empty()) return Failure{"tap: no visible widget named " + command.name + where};
  if (size_t(command.index) >= found.size())
    return Failure{"tap: " + command.name + "#" + std::to_string(command.index) + where + ": only " +
                   std::to_string(found.size()) + " visible widget" + (found.size() == 1 ? "" : "s") + " named " +
                   command.name};
  GameObject* widget = found[size_t(command.index)];
  const Vector2 centre = screen.ScreenRectOf(*widget).center();
  EventSystem* events = EventSystem::current();
  GameObject* hit = events ? events->WidgetAt(centre) : nullptr;
  // Nothing takes the press there (a caption, a panel that reads the pointer itself): the
  // finger lands on what lies below, as it would.
  // A press on a part that takes none (a button's icon) goes to the widget around it.
  if (hit && !IsInside(hit, *widget) && !IsInside(widget, *hit))
    return Failure{"tap: " + command.name + " is covered at its centre by " + ScreenReading::Describe(*hit)};
  if (const Selectable* selectable = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
      selectable && IsInside(selectable->gameObject(), *widget) && !selectable->IsInteractable())
    return Failure{"tap: " + command.name + " does not react now (not interactable)"};
  Input::InjectPointerDown(centre.x, centre.y);
  play_->Frame();
  Input::InjectPointerUp(centre.x, centre.y);
  play_->Frame();
  return Status::Ok();
}

Status DriveSession::StartPlayIfHome() {
  if (!GameController::StartStage) return Status::Ok();
  // The first touch anywhere on the lot leaves the home screen; widgets keep their presses.
  EventSystem* events = EventSystem::current();
  const float x = float(Screen::width()) / 2;
  for (float fraction : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f}) {
    const float y = float(Screen::height()) * fraction;
    if (events && events->WidgetAt({x, y})) continue;
    Input::InjectPointerDown(x, y);
    play_->Frame();
    Input::InjectPointerUp(x, y);
    play_->Frame();
    if (play_->RunUntil([] { return LevelStands(); }, kStartSeconds)) return Status::Ok();
    return Failure{"the level did not stand " + std::to_string(int(kStartSeconds)) + " s after the first touch"};
  }
  return Failure{"the home screen has widgets over the whole middle of the lot"};
}

Status DriveSession::Swipe(const DriveCommand& command) {
  if (Status started = StartPlayIfHome(); !started) return Failure{"swipe: " + started.ErrorMessage()};
  MovableController* car = play_->Car(command.cell);
  if (!car) return Failure{"swipe: no car placed at " + ScriptCell(command.cell) + " stands on the field"};
  const Vector3 forward = car->Forward();
  const bool liesNorthSouth = std::fabs(forward.z) > 0.001f;
  const bool verticalSwipe = command.direction == Direction::up || command.direction == Direction::down;
  if (liesNorthSouth != verticalSwipe)
    return Failure{"swipe: the car placed at " + ScriptCell(command.cell) + " drives " +
                   (liesNorthSouth ? "up and down" : "left and right") + ", not " +
                   std::string(DirectionName(command.direction))};
  const Vector2 point = play_->ScreenPoint(car->Position());
  const ScreenReading screen(play_->engine());
  EventSystem* events = EventSystem::current();
  if (GameObject* hit = events ? events->WidgetAt(point) : nullptr; hit && ScreenReading::PopupOf(*hit))
    return Failure{"swipe: the car placed at " + ScriptCell(command.cell) + " is covered by " +
                   ScreenReading::Describe(*hit)};
  // A running tutorial hands the car over once its pointer has faded in; a player waits for it.
  play_->RunUntil(
      [this, &command] {
        const MovableController* live = play_->Car(command.cell);
        return !live || live->IsInteractable;
      },
      kCarReadySeconds);
  // The game may refuse the move (a limit used up, a tutorial waiting for another car): that is
  // its answer to the player, not a fault of the script.
  play_->Swipe(command.cell, command.direction);
  return Status::Ok();
}

Status DriveSession::Win() {
  if (Status started = StartPlayIfHome(); !started) return Failure{"win: " + started.ErrorMessage()};
  if (const GameController* game = GameController::instance; game && game->turn() != 0 && !game->counters.isGameEnded)
    return Failure{"win: plays a level from its start, and " + std::to_string(game->turn()) +
                   (game->turn() == 1 ? " move was" : " moves were") + " made here (replay the level first)"};
  if (!play_->RunUntil([] { return LevelStands(); }, kStartSeconds)) {
    const ScreenReading screen(play_->engine());
    return Failure{"win: the level is not ready for play (popups on screen: " + Listed(screen.PopupClasses()) + ")"};
  }
  GameController* game = GameController::instance;
  const Level* level = game->level();
  Result<Puzzle> puzzle = Puzzle::FromLevel(*level, game->turn());
  if (!puzzle) return Failure{"win: the full solver cannot hold " + level->name + ": " + puzzle.ErrorMessage()};
  const FullSolveResult solution = SolveFully(puzzle.Value());
  if (solution.solvable != Solvability::Solvable)
    return Failure{"win: " + level->name +
                   (solution.solvable == Solvability::Unsolvable
                        ? ": the full solver finds no plan that wins within the level's limits"
                        : ": the full solver gave up")};
  const std::vector<PlanStep> plan =
      PlanToPlay(bootstrap_->content()->tutorialDatabase, *level, puzzle.Value(), solution.plan);
  const PlaybackReport report = PlayPlan(*play_, puzzle.Value(), plan);
  if (!report.Won()) return Failure{"win: " + level->name + ": " + report.FailureText()};
  return Status::Ok();
}

Status DriveSession::Back() {
  // The dispatcher ignores the key for 0.2 s after a press; a player's next press comes later.
  if (const PressBackKeyController* backKey = PressBackKeyController::instance())
    play_->RunUntil([backKey] { return backKey->canPressButtonEscape; }, 1.0);
  Input::InjectBackKey();
  play_->Frame();
  return Status::Ok();
}

Status DriveSession::Close(const DriveCommand& command) {
  const ScreenReading screen(play_->engine());
  const std::vector<std::string> popups = screen.PopupClasses();
  if (popups.empty() || popups.back() != command.popup) return Status::Ok();
  return Back();
}

Status DriveSession::Shot(const DriveCommand& command) {
  if (!renderer_) {
    if (Status opened = OpenRenderer(false); !opened) return Failure{"shot: " + opened.ErrorMessage()};
  }
  std::filesystem::path path(command.name);
  if (path.is_relative() && !options_.shotsFolder.empty()) path = options_.shotsFolder / path;
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  renderer_->RenderFrame(play_->engine());
  if (Status saved = renderer_->SaveScreenshot(path, ImageAlpha::Opaque); !saved)
    return Failure{"shot: " + saved.ErrorMessage()};
  return Status::Ok();
}

std::string DriveSession::StateLine() const {
  const ScreenReading screen(play_->engine());
  nlohmann::ordered_json state;
  state["time"] = std::round(play_->GameTime() * 1000) / 1000;
  state["mode"] = ModeName(GameController::gameMode);
  const GameController* game = GameController::instance;
  const bool challenge = GameController::gameMode != GameMode::NormalLevel;
  // The number the level caption shows.
  state["level"] = (challenge ? GameController::currentChallengeId : DataManager::Instance().CurrentLevelId) + 1;
  state["file"] = game && game->level() ? game->level()->name : "";
  state["home"] = GameController::StartStage;
  state["turn"] = game ? game->turn() : 0;
  state["popups"] = screen.PopupClasses();
  state["texts"] = screen.Texts();
  Result<nlohmann::ordered_json> record = RecordForState(DataManager::Instance());
  state["record"] = record ? record.Value() : nlohmann::ordered_json::object();
  const AudioService& audio = AudioService::Instance();
  state["settings"] = {{"volume", audio.MasterVolume()}, {"vibration", audio.IsVibrationOn()}};
  state["now"] = DateTime::FromLocalTimePoint(TamperResistantClock::Instance().LocalNow()).ToRecordText();
  return state.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace gridlot
