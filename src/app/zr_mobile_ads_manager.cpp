/*
 * Runs rewarded videos through a replaceable provider and reports each stage to analytics. Start
 * launches a routine that waits for the attribution and Firebase services, then Init hands the
 * provider its settings and a set of event handlers. ShowRewardedVideo stores the placement,
 * theme, start time and reward action, and the later handlers for opening, reward and closing read
 * them. FullScreenAdFlag is up from the show request until closing is handled or the show fails.
 * With no provider installed, the reward is granted after a short delay instead.
 */
#include "app/zr_mobile_ads_manager.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>

#include "app/app_services.h"
#include "app/application_controller.h"
#include "app/firebase_init.h"
#include "platform/engine/engine.h"
#include "platform/engine/full_screen_ad_flag.h"
#include "platform/engine/game_object.h"
#include "platform/engine/invoke.h"
#include "platform/engine/keep_one_instance.h"
#include "platform/services/clock.h"
#include "platform/services/log.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"

namespace gridlot {

// The listener lists are static, so code can subscribe before a manager exists; destroying the
// registered manager empties them.
ZrMobileAdsManager* ZrMobileAdsManager::instance_ = nullptr;
AdListenerList ZrMobileAdsManager::onRewardedVideoAdLoaded;
AdListenerList ZrMobileAdsManager::onRewardedVideoAdRewarded;
AdListenerList ZrMobileAdsManager::onRewardedVideoAdClosed;

namespace {

// Borrowed: whoever installs a provider keeps it alive while it is set. Null is a supported state
// that means no video is shown.
RewardedVideoProvider* g_provider = nullptr;
constexpr const char* kDeviceIdKey = "device_unique_identifier";

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::string DesktopModelAndName() {
  std::string model;
  if (std::ifstream file("/sys/class/dmi/id/product_name"); file) std::getline(file, model);
  char host[256] = {};
  // One byte is held back because gethostname may leave a truncated name unterminated; the zeroed
  // last byte then ends it. A failed call gives an empty name.
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return Lower(model) + " " + Lower(host);
}

// A random identifier made once and kept in the preferences store (the desktop has no device id).
std::string DeviceUniqueIdentifier() {
  // Without a store nothing is remembered, so each call returns a different identifier.
  PreferencesStore* preferences = AppServices::Current().preferences;
  if (preferences && preferences->HasKey(kDeviceIdKey)) return preferences->GetString(kDeviceIdKey);
  std::random_device random;
  std::string id;
  // The four parts are not zero-padded, so the length runs from 4 to 16 digits: 7, 1234, 50 and
  // 9999 give "71234509999".
  for (int i = 0; i < 4; ++i) id += std::to_string(random() % 10000);
  if (preferences) {
    preferences->SetString(kDeviceIdKey, id);
    (void)preferences->Flush();
  }
  return id;
}

void Post(std::function<void()> action) { MainThreadQueue::Instance().Post(std::move(action)); }

}  // namespace

// The returned id is the only handle for Remove, since std::function objects cannot be compared
// with each other.
AdListenerList::Id AdListenerList::Add(std::function<void()> listener) {
  const Id id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

// Returns right after erasing because the loop's iterator is no longer valid then. An unknown id
// changes nothing.
void AdListenerList::Remove(Id id) {
  for (auto entry = listeners_.begin(); entry != listeners_.end(); ++entry) {
    if (entry->first == id) {
      listeners_.erase(entry);
      return;
    }
  }
}

void AdListenerList::Invoke() const {
  // Iterates over a copy so that a listener may add or remove entries while it runs. One removed
  // during the round is still called in it; one added waits for the next Invoke.
  const auto snapshot = listeners_;
  for (const auto& [id, listener] : snapshot) {
    if (listener) listener();
  }
}

// Falls back in steps: the registered manager, then one in the scene that has not registered yet,
// then a newly created object. The final return relies on the new component's Awake having filled
// instance_.
ZrMobileAdsManager* ZrMobileAdsManager::Instance() {
  if (instance_) return instance_;
  if (auto* found = Engine::Current().FindObjectOfType<ZrMobileAdsManager>(true)) {
    found->Awake();  // registers it (a no-op when its own Awake already did)
    return instance_;
  }
  GameObject::Create("ZrMobileAdsManager")->AddComponent<ZrMobileAdsManager>();
  return instance_;
}

void ZrMobileAdsManager::UseProvider(RewardedVideoProvider* provider) { g_provider = provider; }
RewardedVideoProvider* ZrMobileAdsManager::Provider() { return g_provider; }

bool ZrMobileAdsManager::isShowingFullScreenAds() { return FullScreenAdFlag::IsShowing(); }

void ZrMobileAdsManager::SetShowingFullScreenAds(bool showing) { FullScreenAdFlag::Set(showing); }

// A device is excluded when every part of at least one row occurs somewhere in the lowercased
// text, in any order. "Y5 Lite my-host" matches the row with "y5" and "lite"; "y5" with neither
// "huawei" nor "lite" matches none.
bool ZrMobileAdsManager::IsExcludedDevice(const std::string& model_and_name) {
  static const std::vector<std::vector<const char*>> excluded = {
      {"huawei", "y5", "lite"}, {"y5", "lite"},           {"huawei", "y5"},
      {"moto", "e5", "play"},   {"moto", "e6", "play"},   {"lm-x120"},
      {"galaxy", "j4", "core"}, {"galaxy", "j2", "core"}, {"acer", "liquid", "s1"},
  };
  const std::string text = Lower(model_and_name);
  return std::any_of(excluded.begin(), excluded.end(), [&](const auto& parts) {
    return std::all_of(parts.begin(), parts.end(),
                       [&](const char* part) { return text.find(part) != std::string::npos; });
  });
}

void ZrMobileAdsManager::Awake() { KeepOneInstance(this, instance_, registered_); }

void ZrMobileAdsManager::Start() {
  // A duplicate that lost the registration must not launch a second start-up, nor may a repeated
  // Start.
  if (instance_ != this || started_) return;
  started_ = true;
  StartRoutine(StartUp());
}

Routine ZrMobileAdsManager::StartUp() {
  co_await WaitForSeconds{kStartDelay};
  // There is no timeout: until both services are ready, Init is not reached from here. Init sets a
  // Firebase user property, so Firebase has to come first.
  co_await WaitUntil{[] { return AdjustHelper::isInited() && FirebaseInit::isFirebaseInitialized(); }};
  Init();
}

// Only the registered manager cleans up; a destroyed duplicate must leave the live one's listeners
// alone. Clearing instance_ also turns event actions still in the queue into no-ops.
void ZrMobileAdsManager::OnDestroy() {
  if (instance_ != this) return;
  instance_ = nullptr;
  onRewardedVideoAdLoaded.Clear();
  onRewardedVideoAdRewarded.Clear();
  onRewardedVideoAdClosed.Clear();
  FullScreenAdFlag::Set(false);
}

void ZrMobileAdsManager::Init() {
  // isInitializing_ covers the time between asking the provider and its answer, so a second call
  // cannot initialise it twice.
  if (isInitialized || isInitializing_) return;
  isInitializing_ = true;
  const std::string device = deviceModelAndName ? deviceModelAndName() : DesktopModelAndName();
  // On an excluded device isInitializing_ stays set, so later Init calls return at once and the
  // provider is not started.
  if (IsExcludedDevice(device)) {
    Log::Info("ads stay off on this device ({})", device);
    return;
  }
  const int status = trackingAuthorizationStatus ? trackingAuthorizationStatus() : 0;
  FirebaseInit::SetUserProperty("app_tracking_status", std::to_string(status));

  // Nobody would answer with sdkInitialised here, so the flags are settled directly.
  if (!g_provider) {
    isInitialized = true;
    isInitializing_ = false;
    return;
  }
  RewardedVideoSettings settings;
  settings.metaData = {{"do_not_sell", "false"}, {"is_child_directed", "false"}, {"Pangle_COPPA", "0"}};
  settings.clientSideCallbacks = true;
  settings.consent = true;
  settings.userId = DeviceUniqueIdentifier();
  settings.appKey = appIdAndroid;
  settings.trackNetworkState = true;
  // Both flags stay as they are until the sdkInitialised handler below runs on the main thread.
  g_provider->Init(settings, MakeEvents());
}

// The posted handlers capture no manager pointer; they look up instance_ when the action runs, so
// a manager destroyed in between is simply not found.
RewardedVideoEvents ZrMobileAdsManager::MakeEvents() {
  // The provider may call from its own thread: everything that touches the game is posted.
  // The manager may be gone by the time a posted action runs (a test tearing down).
  RewardedVideoEvents events;
  events.sdkInitialised = [] {
    Post([] {
      if (!instance_) return;
      instance_->isInitialized = true;
      instance_->isInitializing_ = false;
    });
  };
  events.opened = [] {
    Post([] {
      if (instance_) instance_->OnOpened();
    });
  };
  events.closed = [] {
    Post([] {
      if (instance_) instance_->OnClosed();
    });
  };
  events.rewarded = [] {
    Post([] {
      if (instance_) instance_->OnRewarded();
    });
  };
  events.clicked = [] {
    Post([] {
      if (instance_) instance_->OnClicked();
    });
  };
  events.showFailed = [](const std::string& description) {
    // Lowered at once rather than with the posted action, so the flag does not wait for the queue.
    // The text is captured by value because the reference may not outlive the call.
    FullScreenAdFlag::Set(false);
    Post([description] {
      if (instance_) instance_->OnShowFailed(description);
    });
  };
  events.availabilityChanged = [](bool available) {
    if (available) onRewardedVideoAdLoaded.Invoke();
  };
  events.started = [] {};
  events.ended = [] {};
  events.impression = [](const std::optional<AdImpressionData>& impression) {
    Post([impression] {
      if (instance_) instance_->OnImpression(impression);
    });
  };
  return events;
}

bool ZrMobileAdsManager::IsRewardedVideoReady() const {
  // Counts as ready because ShowRewardedVideo grants the reward by itself when there is no
  // provider.
  if (!g_provider) return true;
  return isInitialized && g_provider->IsRewardedVideoAvailable();
}

void ZrMobileAdsManager::ShowRewardedVideo(std::function<void()> onAdRewarded2, const std::string& placement,
                                           std::optional<std::string> theme_name) {
  // Stored before any branch because LogCounted reads them, including for the "rv_not_ready"
  // event.
  rewardedPlacement_ = placement;
  rewardedThemeName_ = std::move(theme_name);
  if (!g_provider) {
    // Stands in for a whole video: the caller's action, then the rewarded and closed listeners,
    // with no counters or full-screen flag involved.
    InvokeRealtime(
        this,
        [reward = std::move(onAdRewarded2)] {
          if (reward) reward();
          onRewardedVideoAdRewarded.Invoke();
          onRewardedVideoAdClosed.Invoke();
        },
        kRewardDelayWithoutMediation);
    return;
  }
  DataManager& record = DataManager::Instance();
  if (!IsRewardedVideoReady()) {
    record.numberOfRewardedVideoNotReady += 1;
    LogCounted("rv_not_ready", record.numberOfRewardedVideoNotReady, false);
    return;
  }
  // OnRewarded measures the wait from this moment. A request turned down above leaves the earlier
  // start time and action untouched.
  startVideoTime_ = TamperResistantClock::Instance().Now();
  onAdRewarded2_ = std::move(onAdRewarded2);
  if (!IsRewardedVideoReady()) {
    Log::Info("Reward based video ad is not ready yet");
    return;
  }
  record.numberOfRewardedVideoReady += 1;
  LogCounted("rv_ready", record.numberOfRewardedVideoReady, false);
  // The flag and the mute come before the provider call: a showFailed raised inside that call
  // lowers the flag, and setting it afterwards would leave it up with no video on screen.
  FullScreenAdFlag::Set(true);
  if (pauseGameAudio) pauseGameAudio(true);
  g_provider->ShowRewardedVideo(placement);
}

// The theme is added only when asked for and when the request named one; a null `log` adds no such
// parameter.
void ZrMobileAdsManager::LogCounted(const char* event_name, int count, bool with_theme, const std::string* log) {
  AnalyticsParameters parameters{{"count", int64_t(count)}, {"placement", rewardedPlacement_}};
  if (with_theme && rewardedThemeName_) parameters.push_back({"theme_popup", *rewardedThemeName_});
  if (log) parameters.push_back({"log", *log});
  ApplicationController::Instance()->LogEvent(event_name, parameters);
}

void ZrMobileAdsManager::OnOpened() {
  DataManager& record = DataManager::Instance();
  // The counter is raised first, so the logged count includes this video; the other events follow
  // the same pattern.
  record.numberOfRewardedVideoShow += 1;
  LogCounted("rv_show", record.numberOfRewardedVideoShow, true);
}

void ZrMobileAdsManager::OnRewarded() {
  const auto waited = TamperResistantClock::Instance().Now() - startVideoTime_;
  // A reward that arrives at or before the minimum wait reaches neither the listeners nor the
  // action.
  if (std::chrono::duration<double>(waited).count() <= kMinimumSecondsBeforeReward) {
    Log::Info("a reward {:.1f} s after the request is dropped", std::chrono::duration<double>(waited).count());
    return;
  }
  // Listeners run before the caller's action here; on the path without a provider the action comes
  // first.
  onRewardedVideoAdRewarded.Invoke();
  if (onAdRewarded2_) {
    std::function<void()> reward = onAdRewarded2_;  // a copy: the action may start another video
    reward();
  }
}

void ZrMobileAdsManager::OnClicked() {
  DataManager& record = DataManager::Instance();
  record.numberOfRewardedVideoClicked += 1;
  LogCounted("rv_click", record.numberOfRewardedVideoClicked, false);
}

// The work is delayed, and its order matters: the event is logged before the placement and theme
// it reads are cleared. The flag goes down last, so until then OnApplicationPause forwards nothing
// to the provider.
void ZrMobileAdsManager::OnClosed() {
  InvokeRealtime(
      this,
      [this] {
        if (pauseGameAudio) pauseGameAudio(false);
        onRewardedVideoAdClosed.Invoke();
        DataManager& record = DataManager::Instance();
        record.numberOfRewardedVideoFinish += 1;
        LogCounted("rv_finish", record.numberOfRewardedVideoFinish, true);
        rewardedPlacement_.clear();
        rewardedThemeName_.reset();
        FullScreenAdFlag::Set(false);
      },
      kCloseHandlingDelay);
}

// The full-screen flag was already lowered by the event handler; this restores the sound and logs
// the provider's description with the count.
void ZrMobileAdsManager::OnShowFailed(const std::string& description) {
  if (pauseGameAudio) pauseGameAudio(false);
  DataManager& record = DataManager::Instance();
  record.numberOfRewardedVideoShowFailed += 1;
  LogCounted("rv_show_failed", record.numberOfRewardedVideoShowFailed, false, &description);
}

void ZrMobileAdsManager::OnImpression(const std::optional<AdImpressionData>& impression) {
  if (!impression || !FirebaseInit::isFirebaseInitialized()) return;
  // An impression without revenue is still reported, with a value of 0.
  const double value = impression->revenue.value_or(0.0);
  if (AnalyticsService* analytics = AppServices::Current().analytics) {
    analytics->LogEvent("ad_impression", {{"ad_platform", g_provider ? g_provider->Name() : std::string()},
                                          {"ad_source", impression->adNetwork},
                                          {"ad_unit_name", impression->adUnit},
                                          {"ad_format", impression->instanceName},
                                          {"currency", std::string("USD")},
                                          {"value", value},
                                          {"country", impression->country}});
  }
  ApplicationController::Instance()->LogAdsImpression(impression->adUnit, value);
}

void ZrMobileAdsManager::OnApplicationPause(bool paused) {
  // A full-screen video can itself pause the application, so pause changes are held back from the
  // provider while one is showing.
  if (!isInitialized || FullScreenAdFlag::IsShowing() || !g_provider) return;
  // A remote value of exactly "1" switches the forwarding off; any other value leaves it on.
  if (FirebaseInit::GetValueRemoteConfig(FireBaseRemoteConfigKey::kDontCallIronSourcePause) == "1") return;
  g_provider->OnApplicationPause(paused);
}

void ZrAdQualityManager::Awake() {
  // Guards against a repeated Awake, so the start is logged once for each component.
  if (started_) return;
  started_ = true;
  // The app key is a credential of the ad-quality account: the log says only whether one is set.
  Log::Info("[AdQuality] started: user {}, log level info, consent given, {}", DeviceUniqueIdentifier(),
            adQualityAndroid.empty() ? "no app key" : "app key set");
}

}  // namespace gridlot
