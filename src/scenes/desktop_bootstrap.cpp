/*
 * Connects the game's global service slots to objects owned by one DesktopBootstrap, and
 * disconnects them again in its destructor. Open loads the content first, then the storage and
 * logs, and only then installs raw pointers to them in the global slots. CreateServiceObjects
 * follows once an engine exists: it sets the application callbacks and creates the components that
 * use them. BuildGame comes last and builds the scene from the same shared content. Because the
 * slots hold raw pointers, the bootstrap has to outlive whatever uses them.
 */
#include "scenes/desktop_bootstrap.h"

#include <cstdlib>
#include <string_view>

#include "app/app_services.h"
#include "app/application_controller.h"
#include "app/firebase_init.h"
#include "app/game_content.h"
#include "app/game_language.h"
#include "app/local_notifications.h"
#include "app/zr_mobile_ads_manager.h"
#include "content/content.h"
#include "content/content_loader.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/game_object.h"
#include "platform/services/analytics.h"
#include "platform/services/data_folder.h"
#include "platform/services/language.h"
#include "platform/services/log.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"
#include "scenes/desktop_review_service.h"
#include "scenes/game_audio.h"
#include "scenes/screens/my_levels_layout.h"
#include "scenes/screens/settings_and_rating_layout.h"
#include "ui/back_key_callback.h"
#include "ui/house_video_panel.h"
#include "ui/popup_notice_controller.h"
#include "ui/press_back_key_controller.h"
#include "ui/rate_us_manager.h"
#include "ui/review_service.h"

namespace gridlot {

namespace {

constexpr const char* kAnalyticsService = "analytics";
constexpr const char* kEngineAnalyticsService = "engine_analytics";
constexpr const char* kAttributionService = "attribution";

// Opens one JSON-lines log and sets its rotation size. The result is rewrapped as the
// AnalyticsService interface, so the caller can store it without knowing the concrete type.
Result<std::unique_ptr<AnalyticsService>> OpenLog(const std::filesystem::path& folder, const char* service,
                                                  int rotateAtBytes) {
  auto opened = JsonLinesAnalytics::Open(folder, service);
  if (!opened) return Failure{opened.ErrorMessage()};
  opened.Value()->RotateAt(rotateAtBytes);
  return std::unique_ptr<AnalyticsService>(std::move(opened).Value());
}

}  // namespace

Result<std::unique_ptr<DesktopBootstrap>> DesktopBootstrap::Open(const DesktopBootstrapOptions& options) {
  // Built up in place from here on. Each early failure return destroys this object and so runs the
  // destructor, which therefore has to cope with members that were never set.
  std::unique_ptr<DesktopBootstrap> bootstrap(new DesktopBootstrap());
  bootstrap->mode_ = options.mode;

  ContentLoadResult content = ContentLoader::LoadAll(options.assetsFolder);
  if (!content) return Failure{"the content in " + options.assetsFolder.string() + " does not load:\n" + content.ErrorMessage()};
  bootstrap->content_ = content.Value();

  // Window mode is on disk even without a given folder; headless mode is only when a folder was
  // given. Otherwise `dataFolder_` stays empty and the logs and notifications stay null.
  const bool on_disk = options.mode == BootstrapMode::Window || options.dataFolder.has_value();
  if (on_disk) {
    auto folder = DataFolder::Resolve(options.dataFolder);
    if (!folder) return Failure{folder.ErrorMessage()};
    bootstrap->dataFolder_ = folder.Value();
    // Unlike a log, the preferences store is required: without it the player's record could not be
    // kept, so failure ends the start-up.
    auto store = SqlitePreferencesStore::Open(bootstrap->dataFolder_);
    if (!store) return Failure{store.ErrorMessage()};
    bootstrap->preferences_ = std::move(store).Value();
    // The logs are the game's diaries, not its state: a log that cannot be opened is reported
    // and its events are dropped.
    const int logBytes = bootstrap->content_->gameConfigurations.analyticsLogMaxBytes;
    if (auto log = OpenLog(bootstrap->dataFolder_, kAnalyticsService, logBytes)) bootstrap->analytics_ = std::move(log).Value();
    else Log::Error("analytics off: {}", log.ErrorMessage());
    if (auto log = OpenLog(bootstrap->dataFolder_, kEngineAnalyticsService, logBytes))
      bootstrap->engineAnalytics_ = std::move(log).Value();
    else Log::Error("engine analytics off: {}", log.ErrorMessage());
    if (auto log = OpenLog(bootstrap->dataFolder_, kAttributionService, logBytes)) {
      // The log is stored before the tracker is built on it. The tracker's member is declared
      // after the log's, so it is destroyed first and does not outlast the log.
      bootstrap->attributionLog_ = std::move(log).Value();
      bootstrap->attribution_ = std::make_unique<JsonLinesAttribution>(*bootstrap->attributionLog_);
    } else {
      Log::Error("attribution off: {}", log.ErrorMessage());
    }
    bootstrap->notifications_ = std::make_unique<ScheduleFileNotifications>(bootstrap->dataFolder_);
  } else {
    bootstrap->preferences_ = std::make_unique<MemoryPreferencesStore>();
  }

  // Raw, non-owning pointers. Null entries stand for services that are off, either because a log
  // did not open or because nothing is on disk.
  AppServices services;
  services.analytics = bootstrap->analytics_.get();
  services.engineAnalytics = bootstrap->engineAnalytics_.get();
  services.attribution = bootstrap->attribution_.get();
  services.notifications = bootstrap->notifications_.get();
  services.preferences = bootstrap->preferences_.get();
  services.dataFolder = bootstrap->dataFolder_;
  services.recordAvailable = true;
  AppServices::Install(services);

  const LevelDatabase& database = bootstrap->content_->levelDatabase;
  // The counts are copied into the callback below, so it does not depend on the content staying
  // alive.
  const AuthoredChallengeCounts counts{int(database.challenges.size()), int(database.challengeEasys.size())};
  DataManager::UseServices({bootstrap->preferences_.get(), bootstrap->dataFolder_, [counts] { return counts; }});

  GameContent::SetCurrent(bootstrap->content_.get());
  // The locale is chosen in order: the one in the options, then the process's in window mode, then
  // an empty string in headless mode.
  GameLanguage::Start(bootstrap->preferences_.get(), options.assetsFolder, options.language,
                      options.systemLocale                    ? *options.systemLocale
                      : options.mode == BootstrapMode::Window ? SystemLocale()
                                                              : std::string());
  FirebaseInit::SetDataFolder(bootstrap->dataFolder_);
  // A developer's run with GRIDLOT_AUTHORING=1 serves the tuning's test remote values.
  if (const char* authoring = std::getenv("GRIDLOT_AUTHORING"); authoring && std::string_view(authoring) == "1") {
    const GameConfigurations& tuning = bootstrap->content_->gameConfigurations;
    FirebaseInit::UseAuthoringTools(
        FirebaseInit::TestValues{tuning.testNotificationConfig, tuning.testDailyImpressionDataConfig});
  }

  AudioService::Instance().Init(bootstrap->preferences_.get(),
                                options.mode == BootstrapMode::Window ? AudioOutput::Device : AudioOutput::Silent);
  // The audio service is initialised before GameAudio is built on it and registered.
  bootstrap->audio_ = std::make_unique<GameAudio>(AudioService::Instance());
  bootstrap->audio_->Register();
  bootstrap->review_ = std::make_unique<DesktopReviewService>(bootstrap->content_->gameConfigurations.storePageUrl);
  ReviewService::Use(bootstrap->review_.get());
  // Captures nothing, so it holds no pointer to the bootstrap; it is still cleared in the
  // destructor.
  ZrMobileAdsManager::pauseGameAudio = [](bool paused) {
    if (paused) AudioService::Instance().Pause();
    else AudioService::Instance().Resume();
  };
  return bootstrap;
}

// Clears the global slots while the members they point to still exist, since members are destroyed
// only after this body has run. It also runs after a failed Open, possibly before anything was
// installed.
DesktopBootstrap::~DesktopBootstrap() {
  ZrMobileAdsManager::UseProvider(nullptr);
  ZrMobileAdsManager::pauseGameAudio = nullptr;
  ReviewService::Use(nullptr);
  // Null when Open failed before the audio was set up. The game's sounds are unregistered before
  // the service under them shuts down.
  if (audio_) audio_->Unregister();
  AudioService::Instance().Shutdown();
  ApplicationController::registerQuitPrompt = nullptr;
  ApplicationController::showNoticeDialog = nullptr;
  ApplicationController::showNoticeMessage = nullptr;
  ApplicationController::quitApplication = nullptr;
  ApplicationController::ClearInstance();
  // The record's statics go before the preferences store, which they reach through a raw pointer.
  DataManager::ClearStatics();
  FirebaseInit::SetDataFolder({});
  FirebaseInit::UseAuthoringTools(std::nullopt);
  GameContent::SetCurrent(nullptr);
  GameLanguage::Stop();
  AppServices::Install({});
}

// The callbacks are all set before the ApplicationController component is added, so its start-up
// code already finds them in place.
ServicePopups DesktopBootstrap::CreateServiceObjects(std::function<void()> quit) {
  // The dispatcher exists before the application controller pushes the quit prompt onto it.
  ServicePopups popups = BuildServicePopups();
  // The dispatcher is looked up when a prompt is registered, not captured now. If there is none at
  // that moment, the prompt is dropped.
  ApplicationController::registerQuitPrompt = [](std::function<void()> prompt) {
    if (PressBackKeyController* backKey = PressBackKeyController::instance())
      backKey->RegisterNewCallback(BackKeyCallback::Unbound("QuitPrompt", std::move(prompt)));
  };
  ApplicationController::showNoticeDialog = [](const std::string& title, const std::string& message,
                                               const std::string& ok, const std::string& cancel,
                                               std::function<void()> on_ok, std::function<void()> on_cancel) {
    // With no notice controller neither answer callback is called, so a caller must not count on
    // getting an answer.
    if (PopupNoticeController* notice = PopupNoticeController::instance())
      notice->Show(title, message, ok, cancel, std::move(on_ok), std::move(on_cancel));
  };
  // A player is told in the game; a headless tool says it on stderr and in its exit code.
  if (mode_ == BootstrapMode::Window) {
    ApplicationController::showNoticeMessage = [](const std::string& title, const std::string& message,
                                                  const std::string& button, std::function<void()> on_press) {
      if (PopupNoticeController* notice = PopupNoticeController::instance())
        notice->Show(title, message, button, std::move(on_press));
    };
  }
  // May be empty, since `quit` defaults to an empty function.
  ApplicationController::quitApplication = std::move(quit);

  GameObject* application = GameObject::Create("ApplicationController");
  application->AddComponent<ApplicationController>();
  application->AddComponent<BackgroundAudioPause>();
  GameObject::Create("FirebaseInit")->AddComponent<FirebaseInit>();
  GameObject::Create("AdjustHelper")->AddComponent<AdjustHelper>();
  // The house video is the rewarded-video provider the ad manager starts.
  ZrMobileAdsManager::UseProvider(BuildHouseVideoPanel(content_->levelDatabase));
  ZrMobileAdsManager::Instance();
  GameObject::Create("ZrAdQualityManager")->AddComponent<ZrAdQualityManager>();
  // Built on the canvas of the service popups, so those have to exist first.
  BuildRatePrompt(UiBuilder(popups.canvas));
  return popups;
}

// A null `playOnlyLevel` means normal play. The player's own levels are offered only then, and
// only with a data folder, because they are read from its "levels" subfolder.
GameScene DesktopBootstrap::BuildGame(const Level* playOnlyLevel) {
  GameSceneSetup setup;
  setup.content = content_;
  setup.playOnlyLevel = playOnlyLevel;
  setup.withScreens = true;
  GameScene scene = BuildGameScene(setup);
  // The levels the player saved with the editor, offered on the home screen of the game itself.
  if (!playOnlyLevel && !dataFolder_.empty()) BuildMyLevels(dataFolder_ / "levels", content_->levelDatabase);
  return scene;
}

}  // namespace gridlot
