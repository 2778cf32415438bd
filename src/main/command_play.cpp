// gridlot play: the game in a window. Until the game scene exists it shows the preview field.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "content/content_loader.h"
#include "main/commands.h"
#include "platform/engine/engine.h"
#include "platform/engine/screen.h"
#include "platform/render/desktop_loop.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/services/data_folder.h"
#include "platform/services/log.h"
#include "scenes/preview_scene.h"

namespace gridlot {

namespace {

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "gridlot play: %s\n", message.c_str());
  return code;
}

// The platform's per-user folder unless --data-dir names one.
std::optional<std::filesystem::path> ExplicitDataFolder(const CommandLine& line) {
  if (!line.DataDir().empty()) return std::filesystem::path(line.DataDir());
  if (char* pref = SDL_GetPrefPath("gridlot", "gridlot")) {
    std::filesystem::path path(pref);
    SDL_free(pref);
    return path;
  }
  return std::nullopt;
}

}  // namespace

int RunPlay(const std::vector<std::string>& arguments) {
  const auto started = std::chrono::steady_clock::now();
  const CommandLine line =
      CommandLine::Parse(arguments, {"--window", "--data-dir", "--assets", "--frames", "--screenshot", "--samples"});
  if (!line.error().empty()) return Fail(line.error(), 2);
  if (!line.positionals().empty()) return Fail("unexpected argument '" + line.positionals().front() + "'", 2);
  WindowOptions window_options;
  if (auto size = line.Value("--window")) {
    if (!ParseWindowSize(*size, window_options.width, window_options.height))
      return Fail("--window needs WIDTHxHEIGHT in pixels, like 540x960 (got '" + *size + "')", 2);
  }
  int frames = 0;
  if (auto text = line.Value("--frames")) {
    if (!ParseInt(*text, frames) || frames <= 0) return Fail("--frames needs a positive whole number (got '" + *text + "')", 2);
  }
  const std::optional<std::string> screenshot = line.Value("--screenshot");
  if (screenshot && frames == 0) return Fail("--screenshot needs --frames (the frame to photograph)", 2);
  window_options.vsync = !line.Has("--no-vsync");
  const bool capture = line.Has("--transparent");
  int samples = 4;
  if (auto text = line.Value("--samples")) {
    if (!ParseInt(*text, samples) || samples < 0 || samples > 16)
      return Fail("--samples needs a whole number from 0 to 16 (got '" + *text + "')", 2);
  }

  auto opened = Window::Open(window_options);
  if (!opened) return Fail(opened.ErrorMessage(), 1);
  std::unique_ptr<Window> window = std::move(opened).Value();
  Log::Info("window: {}x{} pixels, {}", window->drawableWidth(), window->drawableHeight(), window->Description());

  Engine engine;
  Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  auto created = Renderer::Create(window->flavor());
  if (!created) return Fail(created.ErrorMessage(), 1);
  std::unique_ptr<Renderer> renderer = std::move(created).Value();
  renderer->AttachTo(engine);
  renderer->SetTransparentBackground(capture);
  renderer->SetSamples(samples);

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
  loop_options.frameLimit = frames;
  loop_options.startedAt = started;
  DesktopLoop loop(*window, engine, *renderer, loop_options);
  const DesktopLoopReport report = loop.Run();
  if (screenshot) {
    if (Status saved = renderer->SaveScreenshot(*screenshot, capture ? ImageAlpha::Keep : ImageAlpha::Opaque); !saved)
      return Fail(saved.ErrorMessage(), 1);
  }
  std::fprintf(stderr,
               "gridlot play: %ld frames, first frame after %.1f ms, %.2f ms per frame (drawing %.2f ms), %d draw "
               "calls\n",
               report.frames, report.firstFrameMilliseconds, report.meanFrameMilliseconds, report.meanDrawMilliseconds,
               report.lastDrawCalls);
  return 0;
}

}  // namespace gridlot
