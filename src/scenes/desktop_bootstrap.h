#pragma once
// Start-up of the desktop game, shared by the window and the headless tools: the data folder,
// the preferences store, the outside services (analytics, attribution, notifications), the
// player record's store, the content and texts (loaded once), the remote configuration's
// folder and the audio; then, in the current engine, the always-present service objects
// (back-key dispatcher, notice dialog, toast, application controller, remote-configuration and
// attribution starters, ad manager) and the game scene.
//
//   auto bootstrap = DesktopBootstrap::Open({BootstrapMode::Window, assets, data_folder});
//   Engine engine; PhysicsWorld physics(engine);
//   bootstrap.Value()->CreateServiceObjects(quit);
//   GameScene game = bootstrap.Value()->BuildGame();
//   ... run frames; close: engine.SendApplicationPause(true) saves the record ...
//   engine.LoadScene(); physics and engine go, then the bootstrap.
//
// The bootstrap must outlive the engine: its destructor uninstalls what it installed.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/result.h"
#include "scenes/game_scene.h"
#include "scenes/screens/service_popups_layout.h"

namespace gridlot {

class AnalyticsService;
class AttributionTracker;
class DesktopReviewService;
class GameAudio;
class LocalNotificationService;
class PreferencesStore;
struct Content;

enum class BootstrapMode {
  Window,    // the sound device, the record and the logs in the data folder
  Headless,  // no sound device; without a data folder the record lives in memory and no file is written
};

struct DesktopBootstrapOptions {
  BootstrapMode mode = BootstrapMode::Window;
  std::filesystem::path assetsFolder;
  // The player data folder (created when missing). Unset: in window mode the per-user folder
  // of DataFolder; in headless mode nothing touches the disk.
  std::optional<std::filesystem::path> dataFolder;
  // A language code that wins over the player's choice for this run (`--language`); empty: none.
  std::string language = {};
  // The locale the language follows when the player has chosen none: unset, in window mode the
  // process's (LC_ALL, LC_MESSAGES, LANG) and headless none (English, so tools and scripts read
  // the same whatever the machine's locale); the web build passes the browser's
  // navigator.language.
  std::optional<std::string> systemLocale = {};
};

class DesktopBootstrap {
 public:
  // Fails when the data folder or its preferences store cannot be opened or the content does
  // not load; the error names the folder or the files. Texts that do not load are logged only.
  static Result<std::unique_ptr<DesktopBootstrap>> Open(const DesktopBootstrapOptions& options);
  ~DesktopBootstrap();
  DesktopBootstrap(const DesktopBootstrap&) = delete;
  DesktopBootstrap& operator=(const DesktopBootstrap&) = delete;

  // Creates the service objects in the current engine and wires the quit prompt to the back-key
  // dispatcher and the notice dialog; `quit` ends the application when the player says Yes.
  // Loads the player record and counts the session (the application controller's start-up).
  ServicePopups CreateServiceObjects(std::function<void()> quit = {});
  // The game scene with its screens; `playOnlyLevel` replaces the record's choice (tools).
  GameScene BuildGame(const Level* playOnlyLevel = nullptr);

  const std::shared_ptr<const Content>& content() const { return content_; }
  // Empty when the record lives in memory.
  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  PreferencesStore& preferences() { return *preferences_; }
  BootstrapMode mode() const { return mode_; }

 private:
  DesktopBootstrap() = default;

  BootstrapMode mode_ = BootstrapMode::Window;
  std::filesystem::path dataFolder_;
  std::shared_ptr<const Content> content_;
  std::unique_ptr<PreferencesStore> preferences_;
  std::unique_ptr<AnalyticsService> analytics_;
  std::unique_ptr<AnalyticsService> engineAnalytics_;
  std::unique_ptr<AnalyticsService> attributionLog_;
  std::unique_ptr<AttributionTracker> attribution_;
  std::unique_ptr<LocalNotificationService> notifications_;
  std::unique_ptr<GameAudio> audio_;
  std::unique_ptr<DesktopReviewService> review_;
};

}  // namespace gridlot
