// The game in the browser page: the same bootstrap, scenes, screens and frame loop as the desktop
// window, driven by the browser's animation frames instead of a loop of our own.
//
// Implemented:
//  [x] WebGL2 (OpenGL ES 3.0) canvas at the device's pixel ratio, following the page's size
//  [x] touches and the mouse as the pointer, Escape/Backspace and the browser's back as the back key
//  [x] sound once the page was touched (the browser's rule; SDL resumes it)
//  [x] player data in IndexedDB, written back after the game saved and when the page is hidden
//  [x] hidden page: the game pauses and saves, no frames are drawn until it shows again
//  [x] the texts in the browser's language (navigator.language) until the player picks one
//  [ ] quitting: a page cannot close itself; the quit prompt's Yes only closes the prompt
//
// Development address options, as `gridlot play` has flags: `?level=levels/x.json` plays that
// level file of the content instead of the record's choice, `&start` leaves the home screen at
// once (for frame figures of a level in play), `&language=de` shows that language over the
// player's choice.
//
// The page (web/shell.html) mounts the player data folder on IndexedDB and fills it before this
// starts; the folder is written back whenever a file in it changed (the game saves at its own
// moments) and when the page is hidden, which also pauses the game as leaving the window does.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "content/content.h"
#include "content/content_loader.h"
#include "content/level.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/render/desktop_loop.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/services/log.h"
#include "platform/ui/input.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/game_world.h"
#include "session/game_controller.h"
#include "session/ui_touch_handler.h"
#include "web/data_folder_sync.h"

namespace gridlot {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kAssetsFolder = "/assets";
constexpr const char* kDataFolder = "/data";
constexpr int kSamples = 4;

// Everything the page keeps alive between animation frames.
struct WebGame {
  std::unique_ptr<Window> window;
  std::unique_ptr<DesktopBootstrap> bootstrap;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<GameWorld> world;
  std::unique_ptr<DesktopLoop> loop;
  std::optional<Level> chosenLevel;  // the game plays it for as long as the page lives
  DataFolderSync sync{kDataFolder};
  Clock::time_point previous = Clock::now();
  long frames = 0;
  double gameSeconds = 0;  // time the engine was ticked by
  double frameMillisecondsTotal = 0;
  double drawMillisecondsTotal = 0;
  bool hidden = false;
};

WebGame* g_game = nullptr;

// The value of `name` in the page's address query; none when absent.
// clang-format off
EM_JS(char*, QueryValueText, (const char* name), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name));
  return value === null ? 0 : allocateUTF8(value);
});
// clang-format on

// The browser's preferred language ("de-DE", "pt-BR", "zh-CN"); empty when it names none.
// clang-format off
EM_JS(char*, BrowserLanguageText, (), {
  const language = navigator.language || "";
  return allocateUTF8(language);
});
// clang-format on

std::string BrowserLanguage() {
  char* text = BrowserLanguageText();
  std::string language(text ? text : "");
  std::free(text);
  return language;
}

std::optional<std::string> QueryValue(const char* name) {
  char* text = QueryValueText(name);
  if (!text) return std::nullopt;
  std::string value(text);
  std::free(text);
  return value;
}

// A level file named in the address, only from inside the content folder.
Result<Level> QueryLevel(const std::string& relative, const LevelDatabase& database) {
  const std::filesystem::path path = std::filesystem::path(relative).lexically_normal();
  if (path.empty() || path.is_absolute() || *path.begin() == "..")
    return Failure{"level '" + relative + "' is not a file of the content folder"};
  return ContentLoader::LoadLevelFile(std::filesystem::path(kAssetsFolder) / path, database);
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

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The page's figures: the first frame (the loading screen goes), frames drawn, their CPU time and
// the game time they covered, for the browser test and the benchmark.
void PublishFrameFigures(const WebGame& game, double frame_milliseconds) {
  EM_ASM(
      {
        const figures = Module.gridlot = Module.gridlot || {};
        if (!figures.firstFrameAt) {
          figures.firstFrameAt = performance.now();
          if (Module.onFirstFrame) Module.onFirstFrame();
        }
        figures.frames = $0;
        figures.lastFrameMs = $1;
        figures.meanFrameMs = $2;
        figures.meanDrawMs = $3;
        figures.gameSeconds = $4;
      },
      double(game.frames), frame_milliseconds, game.frameMillisecondsTotal / double(std::max(1L, game.frames)),
      game.drawMillisecondsTotal / double(std::max(1L, game.frames)), game.gameSeconds);
}

void Frame(void*) {
  WebGame& game = *g_game;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // The page cannot be closed from inside; the browser's own close hides it first.
    if (event.type == SDL_QUIT) continue;
    game.loop->HandleEvent(event);
  }
  const Clock::time_point start = Clock::now();
  const float seconds = std::min(0.1f, float(std::chrono::duration<double>(start - game.previous).count()));
  game.previous = start;
  if (!game.hidden) {
    game.loop->Frame(seconds);
    game.gameSeconds += seconds;
    const double spent = Milliseconds(Clock::now() - start);
    ++game.frames;
    game.frameMillisecondsTotal += spent;
    game.drawMillisecondsTotal += game.renderer->stats().cpuMilliseconds;
    PublishFrameFigures(game, spent);
  }
  game.sync.WriteBackIfChanged();
}

// Hidden pages pause (the game saves, as when the window loses focus) and store at once.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* change, void*) {
  if (!g_game) return EM_FALSE;
  const bool hidden = change->hidden != 0;
  if (hidden == g_game->hidden) return EM_TRUE;
  g_game->hidden = hidden;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = hidden ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
  g_game->loop->HandleEvent(event);
  if (hidden) g_game->sync.WriteBack();
  g_game->previous = Clock::now();
  return EM_TRUE;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "gridlot: %s\n", message.c_str());
  EM_ASM(
      {
        if (Module.onFailure) Module.onFailure(UTF8ToString($0));
      },
      message.c_str());
  return 1;
}

int Start() {
  auto game = std::make_unique<WebGame>();
  // The page sizes the canvas in CSS pixels; SDL follows it (a resizable window whose size the
  // page sets) and draws at the device's pixel ratio.
  WindowOptions window_options;
  window_options.onlyFlavor = GlFlavor::Es30;  // WebGL2
  double css_width = 540, css_height = 960;
  emscripten_get_element_css_size("#canvas", &css_width, &css_height);
  window_options.width = std::max(1, int(std::lround(css_width)));
  window_options.height = std::max(1, int(std::lround(css_height)));
  auto opened = Window::Open(window_options);
  if (!opened) return Fail(opened.ErrorMessage());
  game->window = std::move(opened).Value();
  Log::Info("canvas: {}x{} pixels, {}", game->window->drawableWidth(), game->window->drawableHeight(),
            game->window->Description());

  DesktopBootstrapOptions bootstrap_options;
  bootstrap_options.mode = BootstrapMode::Window;
  bootstrap_options.assetsFolder = kAssetsFolder;
  bootstrap_options.dataFolder = std::filesystem::path(kDataFolder);
  // The player's choice in the settings wins; without one the game reads the browser's language.
  bootstrap_options.systemLocale = BrowserLanguage();
  if (auto language = QueryValue("language")) bootstrap_options.language = *language;
  auto booted = DesktopBootstrap::Open(bootstrap_options);
  if (!booted) return Fail(booted.ErrorMessage());
  game->bootstrap = std::move(booted).Value();

  if (auto relative = QueryValue("level")) {
    Result<Level> loaded = QueryLevel(*relative, game->bootstrap->content()->levelDatabase);
    if (!loaded) return Fail(loaded.ErrorMessage());
    game->chosenLevel = std::move(loaded).Value();
  }

  auto created = Renderer::Create(game->window->flavor());
  if (!created) return Fail(created.ErrorMessage());
  game->renderer = std::move(created).Value();
  game->renderer->SetSamples(kSamples);

  game->world = std::make_unique<GameWorld>();
  Screen::SetSize(game->window->drawableWidth(), game->window->drawableHeight());
  game->renderer->AttachTo(game->world->engine());
  // The quit prompt's Yes has nothing to close in a page.
  game->bootstrap->CreateServiceObjects([] {});
  game->bootstrap->BuildGame(game->chosenLevel ? &*game->chosenLevel : nullptr);
  if (QueryValue("start")) GameObject::Create("StartAtOnce")->AddComponent<StartAtOnce>();

  DesktopLoopOptions loop_options;
  loop_options.screenshotFolder = kDataFolder;
  game->loop = std::make_unique<DesktopLoop>(*game->window, game->world->engine(), *game->renderer, loop_options);
  game->sync.Remember();

  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
  g_game = game.release();
  // The browser paces frames; the stack is kept so the game stays alive after main returns.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, EM_FALSE);
  return 0;
}

}  // namespace
}  // namespace gridlot

extern "C" {

// The browser's back gesture, passed on by the page as the back key.
EMSCRIPTEN_KEEPALIVE void gridlot_back() { gridlot::Input::InjectBackKey(); }

}  // extern "C"

int main() { return gridlot::Start(); }
