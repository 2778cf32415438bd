// gridlot capture --out DIR [--list normal|challenge|easy] [--assets DIR] [--window WxH]
// [--samples N]: one PNG per level of the list, level_0001.png, level_0002.png, ..., each the
// game's view of the level (the game camera's framing for the lot, every object dropped in and
// still) on a transparent background: no sky, ground or road, only the lot and what stands on
// it. Draws in a hidden window, so it runs under Xvfb or with SDL_VIDEODRIVER=offscreen.
// Progress goes to stderr: one line redrawn on a terminal, else a plain line per tenth.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/game_mode.h"
#include "content/level.h"
#include "main/commands.h"
#include "main/progress_bar.h"
#include "content/car_skin_product.h"
#include "content/product_database.h"
#include "progress/data_manager.h"
#include "progress/store_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/headless_play.h"
#include "ui/reward_popups.h"

namespace gridlot {

namespace {

constexpr double kSettleSeconds = 1.5;  // after the drop-in: the camera's move to the game view ends

int BadArguments(const std::string& message) {
  std::fprintf(stderr, "gridlot capture: %s\n", message.c_str());
  return 2;
}

int Failed(const std::string& message) {
  std::fprintf(stderr, "gridlot capture: %s\n", message.c_str());
  return 1;
}

std::optional<GameMode> ParseList(const std::string& name) {
  if (name == "normal") return GameMode::NormalLevel;
  if (name == "challenge") return GameMode::Challenge;
  if (name == "easy") return GameMode::ChallengeEasy;
  return std::nullopt;
}

std::string NumberedName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "level_%04d.png", number);
  return name;
}

// The level's objects stand still in the game view; the ground and the road are switched off so
// that only the lot and what stands on it are drawn on nothing.
void StageLevel(HeadlessPlay& play, const Level& level) {
  play.Boot(level);
  play.StartPlay();
  play.Advance(kSettleSeconds);
  for (const auto& object : play.engine().objects()) {
    if (object->name == "Ground" || object->name == "Road") object->SetActive(false);
  }
}

}  // namespace

int RunCapture(const std::vector<std::string>& arguments) {
  const CommandLine line =
      CommandLine::Parse(arguments, {"--out", "--list", "--assets", "--window", "--samples", "--skin"});
  if (!line.error().empty()) return BadArguments(line.error());
  if (!line.positionals().empty()) return BadArguments("unexpected argument '" + line.positionals().front() + "'");
  const std::optional<std::string> out = line.Value("--out");
  if (!out || out->empty()) return BadArguments("--out DIR is needed: the folder the pictures go to");
  GameMode mode = GameMode::NormalLevel;
  if (auto name = line.Value("--list")) {
    std::optional<GameMode> parsed = ParseList(*name);
    if (!parsed) return BadArguments("--list takes normal, challenge or easy (got '" + *name + "')");
    mode = *parsed;
  }
  WindowOptions window_options;
  window_options.hidden = true;
  window_options.vsync = false;
  if (auto size = line.Value("--window")) {
    if (!ParseWindowSize(*size, window_options.width, window_options.height))
      return BadArguments("--window needs WIDTHxHEIGHT in pixels, like 540x960 (got '" + *size + "')");
  }
  int samples = 4;
  if (auto text = line.Value("--samples")) {
    if (!ParseInt(*text, samples) || samples < 0 || samples > 16)
      return BadArguments("--samples needs a whole number from 0 to 16 (got '" + *text + "')");
  }
  std::optional<int> skin;
  if (auto text = line.Value("--skin")) {
    int id = 0;
    if (!ParseInt(*text, id)) return BadArguments("--skin needs the id of a car skin (got '" + *text + "')");
    skin = id;
  }
  std::error_code error;
  const std::filesystem::path folder(*out);
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder))
    return BadArguments("cannot make the folder " + folder.string() + (error ? ": " + error.message() : ""));

  DesktopBootstrapOptions bootstrap_options;
  bootstrap_options.mode = BootstrapMode::Headless;
  bootstrap_options.assetsFolder = line.AssetsDir();
  auto booted = DesktopBootstrap::Open(bootstrap_options);
  if (!booted) return BadArguments(booted.ErrorMessage());
  std::unique_ptr<DesktopBootstrap> bootstrap = std::move(booted).Value();
  if (skin) {
    // Worn for every shot; the store keeps its record in memory, so nothing is saved.
    const Content& content = *bootstrap->content();
    if (!content.productDatabase.GetCarSkin(*skin)) {
      std::string ids;
      for (const CarSkinProduct* known : content.productDatabase.CarSkins())
        ids += (ids.empty() ? "" : ", ") + std::to_string(known->ID);
      return BadArguments("--skin " + std::to_string(*skin) + " is not a car skin of the content (they are " + ids + ")");
    }
    DataManager::Instance();  // made first: a fresh player record starts a fresh garage
    StoreModule::Use({&content.productDatabase, &content.gameInformation, {}});
    StoreModule::Data().UnlockProduct(*skin);
    StoreModule::TryToSelectProduct(*skin);
  }
  const std::vector<const Level*>& levels = bootstrap->content()->levelDatabase.LevelsOfMode(mode);

  auto opened = Window::Open(window_options);
  if (!opened) return Failed(opened.ErrorMessage());
  std::unique_ptr<Window> window = std::move(opened).Value();
  auto created = Renderer::Create(window->flavor());
  if (!created) return Failed(created.ErrorMessage());
  std::unique_ptr<Renderer> renderer = std::move(created).Value();
  renderer->SetTransparentBackground(true);
  renderer->SetInterfaceVisible(false);  // the field alone: no counters over the cars
  renderer->SetSamples(samples);

  ProgressBar progress("capture", int(levels.size()));
  progress.Update(0);
  int written = 0;
  for (size_t index = 0; index < levels.size(); ++index) {
    {
      const WithoutDailyReward levels_not_days;
      HeadlessPlay play(bootstrap->content());
      // The play resets the screen to its headless size; the pictures have the window's.
      Screen::SetSize(window->drawableWidth(), window->drawableHeight());
      StageLevel(play, *levels[index]);
      renderer->RenderFrame(play.engine());
    }
    const std::filesystem::path path = folder / NumberedName(int(index) + 1);
    if (Status saved = renderer->SaveScreenshot(path, ImageAlpha::Keep); !saved) {
      progress.Finish();
      return Failed(saved.ErrorMessage());
    }
    ++written;
    progress.Update(written);
  }
  progress.Finish();
  Screen::ResetToHeadless();
  std::fprintf(stderr, "gridlot capture: %d pictures in %s\n", written, folder.string().c_str());
  return 0;
}

}  // namespace gridlot
