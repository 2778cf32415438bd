// gridlot edit [LEVEL.json] [--assets DIR] [--save-as OUT.json]: the level editor in a window.
// Without a file, or with one that does not exist yet, it starts a blank lot. Saving writes the opened file, or for a new level the
// first free levels/edited/level_NNN.json of the assets folder given with --assets, else of the
// user's own levels folder (DATA/levels, which the home screen offers once it holds levels).
//
// --save-as OUT.json reads the level into the editor's model, writes it through the editor's
// save path and exits without a window. --add-to LIST also lists the saved file in that list of
// database.json (the file must lie in the assets folder); --reports writes LevelInfo.csv,
// ChallengeInfo.csv and ChallengeEasyInfo.csv into the data folder and exits.
//
// Keys: Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo, Ctrl+S save, R rotate, Delete delete, F5 or T
// test-play (F5 again comes back), left and right step through the plan, F12 a screenshot into
// the data folder.
//
// Development flags: --window WxH, --frames N, --screenshot FILE (with --frames), --data-dir DIR.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "content/content_loader.h"
#include "editor/authoring_files.h"
#include "editor/editor_screen.h"
#include "editor/level_editor.h"
#include "solver/level_writer.h"
#include "main/commands.h"
#include "main/kinds_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/render/desktop_loop.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/services/data_folder.h"
#include "platform/services/log.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/game_world.h"
#include "session/game_controller.h"
#include "session/ui_touch_handler.h"
#include "ui/reward_popups.h"

namespace gridlot {
namespace {

using Clock = std::chrono::steady_clock;

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "gridlot edit: %s\n", message.c_str());
  return code;
}

// Starts the test-played level as soon as the home screen would take its first touch.
class StartTestPlay final : public Component {
 public:
  void Update() override {
    if (!UITouchHandler::Enabled || !GameController::StartStage) return;
    GameController::StartGame();
    GameObject::Destroy(gameObject());
  }
};

bool IsKey(const SDL_Event& event, SDL_Keycode key) {
  return event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == key;
}
bool Ctrl(const SDL_Event& event) { return (event.key.keysym.mod & KMOD_CTRL) != 0; }

struct WindowRun {
  Window& window;
  Renderer& renderer;
  long frameLimit = 0;  // frames over the whole run, editor and test-play together
  long frames = 0;
  bool quit = false;
  Clock::time_point last = Clock::now();

  bool OutOfFrames() const { return frameLimit > 0 && frames >= frameLimit; }
  // One frame of real time, at most 60 a second.
  void Frame(DesktopLoop& loop) {
    const Clock::time_point now = Clock::now();
    const float seconds = std::min(0.1f, std::chrono::duration<float>(now - last).count());
    last = now;
    loop.Frame(seconds);
    ++frames;
    const auto spent = Clock::now() - now;
    if (spent < std::chrono::milliseconds(16)) std::this_thread::sleep_for(std::chrono::milliseconds(16) - spent);
  }
};

// The level in the real game scene (physics, screens, limits), with a record of its own so
// that test runs spend none of the player's hearts, and without the daily reward. F5 or closing
// the window comes back.
Status TestPlay(WindowRun& run, const Level& level, const CommandLine& line, const std::filesystem::path& data) {
  DesktopBootstrapOptions options;
  options.mode = BootstrapMode::Window;
  options.assetsFolder = line.AssetsDir();
  options.dataFolder = data / "editor-test-play";
  auto booted = DesktopBootstrap::Open(options);
  if (!booted) return Failure{booted.ErrorMessage()};
  std::unique_ptr<DesktopBootstrap> bootstrap = std::move(booted).Value();
  // The game's own content holds the kinds; the level is read against them.
  Result<Level> game_level =
      ContentLoader::ParseLevel(LevelToJson(level), "test-play", bootstrap->content()->levelDatabase);
  if (!game_level) return Failure{game_level.ErrorMessage()};
  Level playing = std::move(game_level).Value();
  {
    // A test play tries the level, not a day of the game: no daily reward over the lot.
    const WithoutDailyReward levels_not_days;
    auto world = std::make_unique<GameWorld>();
    Engine* engine = &world->engine();
    Screen::SetSize(run.window.drawableWidth(), run.window.drawableHeight());
    run.renderer.AttachTo(*engine);
    bool done = false;
    bootstrap->CreateServiceObjects([&done] { done = true; });
    bootstrap->BuildGame(&playing);
    GameObject::Create("StartTestPlay")->AddComponent<StartTestPlay>();
    DesktopLoopOptions loop_options;
    loop_options.screenshotFolder = data;
    DesktopLoop loop(run.window, *engine, run.renderer, loop_options);
    while (!done && !run.OutOfFrames()) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
        if (IsKey(event, SDLK_F5) || event.type == SDL_QUIT) {
          done = true;
          continue;
        }
        loop.HandleEvent(event);
      }
      run.Frame(loop);
    }
    run.renderer.Detach();
    world.reset();
  }
  bootstrap.reset();
  return Status::Ok();
}

int RunWindow(LevelEditor& editor, const CommandLine& line, const std::filesystem::path& data) {
  WindowOptions window_options;
  window_options.width = 1600;
  window_options.height = 1000;
  window_options.title = "gridlot edit";
  if (auto size = line.Value("--window")) {
    if (!ParseWindowSize(*size, window_options.width, window_options.height))
      return Fail("--window needs WIDTHxHEIGHT in pixels, like 1600x1000 (got '" + *size + "')", 2);
  }
  long frame_limit = 0;
  if (auto text = line.Value("--frames")) {
    int frames = 0;
    if (!ParseInt(*text, frames) || frames <= 0) return Fail("--frames needs a positive whole number (got '" + *text + "')", 2);
    frame_limit = frames;
  }
  const std::optional<std::string> screenshot = line.Value("--screenshot");
  if (screenshot && frame_limit == 0) return Fail("--screenshot needs --frames (the frame to photograph)", 2);

  auto opened = Window::Open(window_options);
  if (!opened) return Fail(opened.ErrorMessage(), 1);
  std::unique_ptr<Window> window = std::move(opened).Value();
  auto created = Renderer::Create(window->flavor());
  if (!created) return Fail(created.ErrorMessage(), 1);
  std::unique_ptr<Renderer> renderer = std::move(created).Value();

  WindowRun run{*window, *renderer, frame_limit};
  std::string last_status;
  while (!run.quit && !run.OutOfFrames()) {
    bool test_play = false;
    {
      Engine engine;
      Screen::SetSize(window->drawableWidth(), window->drawableHeight());
      renderer->AttachTo(engine);
      EditorScreen* screen = EditorScreen::Build(editor);
      screen->onTestPlay = [&test_play] { test_play = true; };
      DesktopLoopOptions loop_options;
      loop_options.screenshotFolder = data;
      DesktopLoop loop(*window, engine, *renderer, loop_options);
      while (!test_play && !run.quit && !run.OutOfFrames()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
          if (event.type == SDL_QUIT) run.quit = true;
          else if (IsKey(event, SDLK_z) && Ctrl(event) && (event.key.keysym.mod & KMOD_SHIFT)) editor.Redo();
          else if (IsKey(event, SDLK_z) && Ctrl(event)) editor.Undo();
          else if (IsKey(event, SDLK_y) && Ctrl(event)) editor.Redo();
          else if (IsKey(event, SDLK_s) && Ctrl(event)) (void)editor.Save();
          else if (IsKey(event, SDLK_r)) editor.RotateSelection();
          else if (IsKey(event, SDLK_DELETE) || IsKey(event, SDLK_BACKSPACE)) editor.DeleteSelection();
          else if (IsKey(event, SDLK_F5) || IsKey(event, SDLK_t)) test_play = true;
          else if (IsKey(event, SDLK_LEFT)) editor.StepPlan(-1);
          else if (IsKey(event, SDLK_RIGHT)) editor.StepPlan(+1);
          else loop.HandleEvent(event);
        }
        run.Frame(loop);
        // What the status line says goes to the terminal too: saves and refusals stay on record.
        if (editor.status() != last_status) {
          last_status = editor.status();
          if (!last_status.empty()) std::fprintf(stderr, "gridlot edit: %s\n", last_status.c_str());
        }
      }
      if (screenshot && run.OutOfFrames() && !test_play) {
        if (Status saved = renderer->SaveScreenshot(*screenshot, ImageAlpha::Opaque); !saved)
          std::fprintf(stderr, "gridlot edit: %s\n", saved.ErrorMessage().c_str());
      }
      renderer->Detach();
    }
    if (!test_play) break;
    if (Status played = TestPlay(run, editor.document().level(), line, data); !played)
      std::fprintf(stderr, "gridlot edit: test-play: %s\n", played.ErrorMessage().c_str());
    if (screenshot && run.OutOfFrames()) {
      if (Status saved = renderer->SaveScreenshot(*screenshot, ImageAlpha::Opaque); !saved)
        std::fprintf(stderr, "gridlot edit: %s\n", saved.ErrorMessage().c_str());
    }
  }
  if (editor.document().IsModified())
    std::fprintf(stderr, "gridlot edit: closed with changes not saved to %s\n", editor.saveTo().string().c_str());
  renderer.reset();
  window.reset();
  return 0;
}

}  // namespace

int RunEdit(const std::vector<std::string>& arguments) {
  const CommandLine line = CommandLine::Parse(
      arguments, {"--assets", "--save-as", "--add-to", "--data-dir", "--window", "--frames", "--screenshot"});
  if (!line.error().empty()) return Fail(line.error(), 2);
  if (line.positionals().size() > 1)
    return Fail("usage: gridlot edit [LEVEL.json] [--assets DIR] [--save-as OUT.json] [--add-to LIST] [--reports]", 2);

  if (line.Has("--reports")) {
    ContentLoadResult content = ContentLoader::LoadAll(line.AssetsDir());
    if (!content) return Fail(content.ErrorMessage(), 2);
    auto data = DataFolder::Resolve(ExplicitDataFolder(line));
    if (!data) return Fail(data.ErrorMessage(), 1);
    if (Status written = WriteAuthoringReports(content.Value()->levelDatabase, data.Value()); !written)
      return Fail(written.ErrorMessage(), 1);
    std::printf("reports written to %s\n", data.Value().string().c_str());
    return 0;
  }

  LevelDatabase kinds;
  if (Status loaded = ReadKindsFile(line.AssetsDir(), kinds); !loaded) return Fail(loaded.ErrorMessage(), 2);
  std::optional<LevelDocument> document;
  std::error_code missing;
  if (!line.positionals().empty() && std::filesystem::exists(line.positionals()[0], missing)) {
    Result<LevelDocument> opened = LevelDocument::Open(kinds, line.positionals()[0]);
    if (!opened) return Fail(opened.ErrorMessage(), 2);
    document = std::move(opened).Value();
  } else {
    // A file that does not exist yet is a new level saved there.
    document = LevelDocument::Blank(kinds, line.positionals().empty() ? "new level" : line.positionals()[0]);
  }

  const auto add_to_list = [&line](const std::filesystem::path& saved) -> int {
    const std::optional<std::string> list = line.Value("--add-to");
    if (!list) return 0;
    if (Status added = AddToDatabaseList(line.AssetsDir(), *list, saved); !added) return Fail(added.ErrorMessage(), 1);
    std::printf("listed %s in %s of database.json\n", saved.string().c_str(), list->c_str());
    return 0;
  };

  if (std::optional<std::string> out = line.Value("--save-as")) {
    if (Status saved = document->Save(*out); !saved) return Fail(saved.ErrorMessage(), 1);
    std::printf("saved %s\n", out->c_str());
    return add_to_list(*out);
  }

  auto data = DataFolder::Resolve(ExplicitDataFolder(line));
  if (!data) return Fail(data.ErrorMessage(), 1);
  std::filesystem::path save_to;
  if (!line.positionals().empty())
    save_to = line.positionals()[0];
  else if (line.Value("--assets"))
    save_to = NextLevelFile(std::filesystem::path(line.AssetsDir()) / "levels" / "edited");
  else
    save_to = NextLevelFile(UserLevelsFolder(data.Value()));
  document->SetFileLabel(save_to.string());
  LevelEditor editor(std::move(*document), save_to);
  const int code = RunWindow(editor, line, data.Value());
  if (code != 0) return code;
  if (!editor.document().IsModified() && std::filesystem::exists(save_to)) return add_to_list(save_to);
  return 0;
}

}  // namespace gridlot
