// gridlot autoplay [--levels N] [--data-dir DIR] [--assets DIR]: plays the game headless from
// the player record in DIR (a fresh one in a new temporary folder unless DIR is given) as a
// player would: the first press starts the level the game chose, the full solver's plan is
// swiped through the touch path, the win popup's Next button is pressed and the game loads the
// next level. N levels (default: as many as the normal list holds), then the record is saved as
// the game saves it when sent to the background. One summary line on stdout:
//   autoplay: won 3 of 3 levels; 13 swipes, 12 stars, 0 coins; 1.9 s (41 s of game time);
//   CurrentLevelId 3; player data in /tmp/gridlot-autoplay-Xa81Qe
// Exits 1 (naming the level and the swipe) when a level is not won, 2 on bad arguments.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/content.h"
#include "main/autoplayer.h"
#include "main/commands.h"
#include "main/progress_bar.h"
#include "platform/engine/engine.h"
#include "platform/services/log.h"
#include "progress/data_manager.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/headless_play.h"
#include "ui/reward_popups.h"

namespace gridlot {
namespace {

constexpr const char* kUsage = "usage: gridlot autoplay [--levels N] [--data-dir DIR] [--assets DIR]";

int BadInput(const std::string& message) {
  std::fprintf(stderr, "gridlot autoplay: %s\n%s\n", message.c_str(), kUsage);
  return 2;
}

std::string FirstBadArgument(const std::vector<std::string>& arguments, const CommandLine& line) {
  if (!line.error().empty()) return line.error();
  if (!line.positionals().empty()) return "unexpected argument '" + line.positionals().front() + "'";
  for (const std::string& argument : arguments) {
    if (argument.rfind("--", 0) != 0) continue;
    const std::string flag = argument.substr(0, argument.find('='));
    if (flag != "--levels" && flag != "--data-dir" && flag != "--assets") return "unknown flag '" + flag + "'";
  }
  if (line.Has("--assets") && line.Value("--assets")->empty()) return "--assets needs a folder";
  if (line.Has("--data-dir") && line.Value("--data-dir")->empty()) return "--data-dir needs a folder";
  if (std::optional<std::string> text = line.Value("--levels")) {
    int levels = 0;
    if (!ParseInt(*text, levels) || levels < 1) return "--levels needs a whole number of levels, 1 or more: '" + *text + "'";
  }
  return "";
}

// The game's information lines (a level finished…) would break the progress line.
struct QuietInformation {
  LogLevel before = Log::MinimumLevel();
  QuietInformation() { Log::SetMinimumLevel(std::max(before, LogLevel::Warning)); }
  ~QuietInformation() { Log::SetMinimumLevel(before); }
};

// A new empty folder under the system's temporary folder.
std::optional<std::filesystem::path> NewTemporaryFolder() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return std::nullopt;
  std::string pattern = (base / "gridlot-autoplay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return std::nullopt;
  return std::filesystem::path(pattern);
}

}  // namespace

int RunAutoplay(const std::vector<std::string>& arguments) {
  const CommandLine line = CommandLine::Parse(arguments, {"--levels", "--data-dir", "--assets"});
  if (std::string problem = FirstBadArgument(arguments, line); !problem.empty()) return BadInput(problem);

  const QuietInformation quiet;
  std::filesystem::path dataFolder = line.DataDir();
  if (dataFolder.empty()) {
    std::optional<std::filesystem::path> made = NewTemporaryFolder();
    if (!made) {
      std::fprintf(stderr, "gridlot autoplay: no temporary folder could be made for the player data\n");
      return 1;
    }
    dataFolder = *made;
  }
  DesktopBootstrapOptions options;
  options.mode = BootstrapMode::Headless;
  options.assetsFolder = line.AssetsDir();
  options.dataFolder = dataFolder;
  Result<std::unique_ptr<DesktopBootstrap>> booted = DesktopBootstrap::Open(options);
  if (!booted) return BadInput(booted.ErrorMessage());
  std::unique_ptr<DesktopBootstrap> bootstrap = std::move(booted).Value();
  const std::shared_ptr<const Content> content = bootstrap->content();

  int levels = content->levelDatabase.LevelsCount();
  if (std::optional<std::string> text = line.Value("--levels")) ParseInt(*text, levels);

  const auto started = std::chrono::steady_clock::now();
  AutoplayReport report;
  int coins = 0;
  int currentLevelId = 0;
  {
    const WithoutDailyReward levels_not_days;
    HeadlessPlay play(content);
    bootstrap->CreateServiceObjects();
    play.BootGame([&bootstrap] { return bootstrap->BuildGame(); });
    const int coinsBefore = DataManager::Instance().coin;
    ProgressBar progress("autoplay", levels);
    progress.Update(0);
    report = Autoplayer(play, *content).Run(levels, [&progress](const AutoplayLevel& won) {
      progress.Update(won.number, won.file);
    });
    progress.Finish();
    coins = DataManager::Instance().coin - coinsBefore;
    currentLevelId = DataManager::Instance().CurrentLevelId;
    // What the game does when it is sent to the background: the record goes to the store.
    play.engine().SendApplicationPause(true);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("autoplay: won %d of %d levels; %d swipes, %d stars, %d coins; %.1f s (%.0f s of game time); "
              "CurrentLevelId %d; player data in %s\n",
              report.levelsWon, levels, report.swipes, report.stars, coins, seconds, report.gameSeconds,
              currentLevelId, bootstrap->dataFolder().string().c_str());
  if (!report.failure.empty()) {
    std::fprintf(stderr, "gridlot autoplay: %s\n", report.failure.c_str());
    return 1;
  }
  return 0;
}

}  // namespace gridlot
