// gridlot play: the game in a window. The home screen shows the level the player record
// chooses; the first press starts it. `--preview` shows the renderer's demo field instead.
//
// Development flags: --frames N (stop after N frames and print frame figures), --screenshot
// FILE (with --frames), --samples N (default 4 on a GPU, none on a software renderer),
// --edge-filter / --no-edge-filter (smooth the scene's edges with a filter instead of samples;
// default: on when drawing without samples),
// --no-vsync, --level FILE (play that level file instead of the record's choice), --start
// (leave the home screen as soon as it takes a touch, for frame figures of a level in play),
// --decoration-fps N (drawn frames a second of a looping decoration at rest; 0: every tick);
// with --preview also --dark, --menu and --transparent.
// --language CODE shows this run in that language (en, es, de, fr, pt-BR, ru, zh-CN) over the
// player's choice in the settings, which stays as it was; without it the choice, else the
// system locale (LC_ALL, LC_MESSAGES, LANG), else English.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/game_language.h"
#include "content/content_loader.h"
#include "content/level.h"
#include "main/commands.h"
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
#include "scenes/preview_scene.h"
#include "session/game_controller.h"
#include "session/ui_touch_handler.h"

namespace gridlot {

namespace {

using Clock = std::chrono::steady_clock;

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "gridlot play: %s\n", message.c_str());
  return code;
}

struct PlayOptions {
  WindowOptions window;
  int frames = 0;
  std::optional<std::string> screenshot;
  std::optional<int> samples;  // unset: what the renderer can afford
  std::optional<bool> edgeFilter;  // smooth edges with the filter instead of samples; unset: when there are none
  std::optional<double> decorationFrameRate;  // --decoration-fps: a looping decoration's drawn frames a second
  std::string language;         // --language: this run's language over the player's choice
  Clock::time_point started;
};

void PrintReport(const DesktopLoopReport& report) {
  std::fprintf(stderr,
               "gridlot play: %ld frames (%ld drawn, %ld of them with the 3D scene, %ld held), first frame after %.1f ms, "
               "%.2f ms per frame (drawing %.2f ms), %d draw calls, %.1f %% of a core after the first frame\n",
               report.frames, report.drawnFrames, report.sceneFrames, report.heldFrames, report.firstFrameMilliseconds,
               report.meanFrameMilliseconds, report.meanDrawMilliseconds, report.lastDrawCalls, 100.0 * report.cpuShare);
}

int RunPreview(const CommandLine& line, const PlayOptions& options) {
  auto opened = Window::Open(options.window);
  if (!opened) return Fail(opened.ErrorMessage(), 1);
  std::unique_ptr<Window> window = std::move(opened).Value();
  Log::Info("window: {}x{} pixels, {}", window->drawableWidth(), window->drawableHeight(), window->Description());

  Engine engine;
  Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  auto created = Renderer::Create(window->flavor());
  if (!created) return Fail(created.ErrorMessage(), 1);
  std::unique_ptr<Renderer> renderer = std::move(created).Value();
  const bool capture = line.Has("--transparent");
  renderer->AttachTo(engine);
  renderer->SetTransparentBackground(capture);
  const int samples = options.samples.value_or(window->AffordableSamples());
  renderer->SetSamples(samples);
  renderer->SetEdgeFilter(options.edgeFilter.value_or(samples <= 1));

  ContentLoadResult content = ContentLoader::LoadAll(line.AssetsDir());
  if (!content) Log::Warning("content not loaded, showing built-in looks: {}", content.ErrorMessage());
  PreviewSceneOptions scene_options;
  scene_options.content = content ? content.Value().get() : nullptr;
  scene_options.darkMode = line.Has("--dark");
  scene_options.scenery = !capture;
  scene_options.shot = line.Has("--menu") ? CameraShot::Menu : CameraShot::Game;
  BuildPreviewScene(scene_options);

  auto data_folder = DataFolder::Resolve(ExplicitDataFolder(line));
  if (!data_folder) return Fail(data_folder.ErrorMessage(), 1);

  DesktopLoopOptions loop_options;
  loop_options.screenshotFolder = data_folder.Value();
  loop_options.frameLimit = options.frames;
  loop_options.decorationFrameRate = options.decorationFrameRate.value_or(window->AffordableDecorationFrameRate());
  loop_options.startedAt = options.started;
  DesktopLoop loop(*window, engine, *renderer, loop_options);
  const DesktopLoopReport report = loop.Run();
  if (options.screenshot) {
    if (Status saved = renderer->SaveScreenshot(*options.screenshot, capture ? ImageAlpha::Keep : ImageAlpha::Opaque);
        !saved)
      return Fail(saved.ErrorMessage(), 1);
  }
  PrintReport(report);
  return 0;
}

// Starts the level the moment the home screen would take the first touch, then goes.
class StartAtOnce final : public Component {
 public:
  void Update() override {
    if (!UITouchHandler::Enabled || !GameController::StartStage) return;
    GameController::StartGame();
    GameObject::Destroy(gameObject());
  }
};

// Asks the loop to end as closing the window does: the record is saved on the way out.
void RequestQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

int RunGame(const CommandLine& line, const PlayOptions& options) {
  auto opened = Window::Open(options.window);
  if (!opened) return Fail(opened.ErrorMessage(), 1);
  std::unique_ptr<Window> window = std::move(opened).Value();
  Log::Info("window: {}x{} pixels, {}", window->drawableWidth(), window->drawableHeight(), window->Description());

  DesktopBootstrapOptions bootstrap_options;
  bootstrap_options.mode = BootstrapMode::Window;
  bootstrap_options.assetsFolder = line.AssetsDir();
  bootstrap_options.dataFolder = ExplicitDataFolder(line);
  bootstrap_options.language = options.language;
  auto booted = DesktopBootstrap::Open(bootstrap_options);
  if (!booted) return Fail(booted.ErrorMessage(), 1);
  std::unique_ptr<DesktopBootstrap> bootstrap = std::move(booted).Value();
  Log::Info("player data in {}", bootstrap->dataFolder().string());

  std::optional<Level> chosen_level;
  if (auto file = line.Value("--level")) {
    Result<Level> loaded = ContentLoader::LoadLevelFile(*file, bootstrap->content()->levelDatabase);
    if (!loaded) return Fail(loaded.ErrorMessage(), 2);
    chosen_level = std::move(loaded).Value();
  }

  auto created = Renderer::Create(window->flavor());
  if (!created) return Fail(created.ErrorMessage(), 1);
  std::unique_ptr<Renderer> renderer = std::move(created).Value();
  const int samples = options.samples.value_or(window->AffordableSamples());
  renderer->SetSamples(samples);
  renderer->SetEdgeFilter(options.edgeFilter.value_or(samples <= 1));

  auto world = std::make_unique<GameWorld>();
  Engine* engine = &world->engine();
  Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  renderer->AttachTo(*engine);

  bootstrap->CreateServiceObjects(RequestQuit);
  bootstrap->BuildGame(chosen_level ? &*chosen_level : nullptr);
  if (line.Has("--start")) GameObject::Create("StartAtOnce")->AddComponent<StartAtOnce>();

  DesktopLoopOptions loop_options;
  loop_options.screenshotFolder = bootstrap->dataFolder();
  loop_options.frameLimit = options.frames;
  loop_options.decorationFrameRate = options.decorationFrameRate.value_or(window->AffordableDecorationFrameRate());
  loop_options.startedAt = options.started;
  DesktopLoopReport report;
  {
    DesktopLoop loop(*window, *engine, *renderer, loop_options);
    report = loop.Run();
    // Running out of frames ends the run as closing does: the record is saved.
    if (!loop.paused()) {
      engine->SendApplicationFocus(false);
      engine->SendApplicationPause(true);
    }
  }
  int code = 0;
  if (options.screenshot) {
    if (Status saved = renderer->SaveScreenshot(*options.screenshot, ImageAlpha::Opaque); !saved) {
      std::fprintf(stderr, "gridlot play: %s\n", saved.ErrorMessage().c_str());
      code = 1;
    }
  }
  PrintReport(report);

  renderer->Detach();
  world.reset();
  renderer.reset();
  bootstrap.reset();
  return code;
}

}  // namespace

int RunPlay(const std::vector<std::string>& arguments) {
  PlayOptions options;
  options.started = Clock::now();
  const CommandLine line = CommandLine::Parse(arguments, {"--window", "--data-dir", "--assets", "--frames",
                                                          "--screenshot", "--samples", "--level", "--language",
                                                          "--decoration-fps"});
  if (!line.error().empty()) return Fail(line.error(), 2);
  if (!line.positionals().empty()) return Fail("unexpected argument '" + line.positionals().front() + "'", 2);
  if (auto size = line.Value("--window")) {
    if (!ParseWindowSize(*size, options.window.width, options.window.height))
      return Fail("--window needs WIDTHxHEIGHT in pixels, like 540x960 (got '" + *size + "')", 2);
  }
  if (auto text = line.Value("--frames")) {
    if (!ParseInt(*text, options.frames) || options.frames <= 0)
      return Fail("--frames needs a positive whole number (got '" + *text + "')", 2);
  }
  options.screenshot = line.Value("--screenshot");
  if (options.screenshot && options.frames == 0) return Fail("--screenshot needs --frames (the frame to photograph)", 2);
  options.window.vsync = !line.Has("--no-vsync");
  if (line.Has("--edge-filter") && line.Has("--no-edge-filter"))
    return Fail("--edge-filter and --no-edge-filter do not go together", 2);
  if (line.Has("--edge-filter")) options.edgeFilter = true;
  if (line.Has("--no-edge-filter")) options.edgeFilter = false;
  if (auto text = line.Value("--samples")) {
    int samples = 0;
    if (!ParseInt(*text, samples) || samples < 0 || samples > 16)
      return Fail("--samples needs a whole number from 0 to 16 (got '" + *text + "')", 2);
    options.samples = samples;
  }
  if (auto text = line.Value("--decoration-fps")) {
    int rate = 0;
    if (!ParseInt(*text, rate) || rate < 0 || rate > 240)
      return Fail("--decoration-fps needs a whole number from 0 (every tick) to 240 (got '" + *text + "')", 2);
    options.decorationFrameRate = rate;
  }
  if (auto language = line.Value("--language")) {
    Result<std::string> code = GameLanguage::ParseCode(*language);
    if (!code) return Fail("--language: " + code.ErrorMessage(), 2);
    options.language = code.Value();
  }
  const bool preview = line.Has("--preview");
  if (!preview) {
    for (const char* flag : {"--dark", "--menu", "--transparent"}) {
      if (line.Has(flag)) return Fail(std::string(flag) + " works only with --preview", 2);
    }
  } else {
    for (const char* flag : {"--level", "--start", "--language"}) {
      if (line.Has(flag)) return Fail(std::string(flag) + " does not go with --preview", 2);
    }
  }
  return preview ? RunPreview(line, options) : RunGame(line, options);
}

}  // namespace gridlot
