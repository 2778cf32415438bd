/*
 * Serves remote configuration values by key and starts the desktop attribution tracker. Awake
 * claims the single instance and installs the value source for content code; Start then hands the
 * file read to a worker, which stores the result under the mutex and raises the fetched flag.
 * Lookups can happen at any point in this sequence, so the answer for a key may change from its
 * default once the fetch lands. The tracker component uses the same single-instance pattern, plus
 * a flag that outlives the component.
 */
#include "app/firebase_init.h"

#include <atomic>
#include <ctime>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/app_services.h"
#include "app/attribution_callbacks.h"
#include "content/remote_value_source.h"
#include "platform/engine/game_object.h"
#include "platform/services/analytics.h"
#include "platform/services/json_depth.h"
#include "platform/services/log.h"
#include "platform/services/preferences_store.h"
#include "platform/services/thread_pool.h"

namespace gridlot {

namespace {

// The mutex guards the three members below it, because the worker writes while other threads may
// look values up. An engaged authoring value is itself the switch for authoring mode.
struct RemoteState {
  std::mutex mutex;
  std::map<std::string, std::string> fetched;
  std::filesystem::path dataFolder;
  std::optional<FirebaseInit::TestValues> authoring;
};

// Built on the first call, so the data folder can be set before any component exists.
RemoteState& State() {
  static RemoteState state;
  return state;
}

// The presence of this key marks an installation as already attributed; its stored value is not
// read here.
constexpr const char* kAttributionNetworkKey = "attribution_network";

// Non-owning pointers to the registered instances, used to detect duplicates and cleared when the
// registered one is destroyed.
FirebaseInit* g_firebase = nullptr;
AdjustHelper* g_adjust = nullptr;
std::atomic<bool> g_adjustInited{false};

// Reads remote_config.json; a missing file is a fetch that returned nothing new, a bad file is
// a failed fetch. Either way the defaults are served and the game goes on.
std::map<std::string, std::string> FetchFromFile(const std::filesystem::path& folder) {
  std::map<std::string, std::string> values;
  if (folder.empty()) return values;
  const auto path = folder / "remote_config.json";
  std::ifstream file(path, std::ios::binary);
  if (!file) return values;
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Depth is measured on the raw text, so overly nested input reaches neither the parser nor the
  // recursive dump below.
  if (const int depth = JsonNestingDepth(text); depth > kMaxJsonDepth) {
    Log::Error("{}: nests deeper than {} levels; remote configuration falls back to its defaults", path.string(),
               kMaxJsonDepth);
    return values;
  }
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Error("{}: not a JSON object; remote configuration falls back to its defaults", path.string());
    return values;
  }
  // An unquoted 10 is kept as "10" and [15, 20] as "[15,20]", so callers parse fetched values and
  // defaults alike.
  for (auto& [key, value] : parsed.items()) {
    // Values are strings; a structured value is accepted and kept as its JSON text.
    values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  return values;
}

// The desktop tracker has no server: its session is the line it writes, and the first run of
// an installation is attributed to no campaign (organic); later runs keep that attribution.
void ReportDesktopTrackerStart() {
  AttributionSessionInfo session;
  session.message = "session written to the attribution log";
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // The stamp ends in a literal Z, so the time has to be broken down as UTC, not local time.
  gmtime_r(&now, &utc);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  session.timestamp = stamp;
  LogAttributionLines(SessionSuccessLines(session));
  PreferencesStore* preferences = AppServices::Current().preferences;
  // The session line is already written by now; a later run stops here and logs no attribution
  // change. Without a preferences store the first run cannot be recognised, so none is reported
  // either.
  if (!preferences || preferences->HasKey(kAttributionNetworkKey)) return;
  preferences->SetString(kAttributionNetworkKey, "Organic");
  (void)preferences->Flush();
  AttributionInfo attribution;
  attribution.trackerName = "Organic";
  attribution.network = "Organic";
  LogAttributionLines(AttributionChangedLines(attribution));
}

}  // namespace

const std::map<std::string, std::string>& FirebaseInit::defaultValues() {
  static const std::map<std::string, std::string> defaults = {
      {FireBaseRemoteConfigKey::kDontCallIronSourcePause, "0"},
      {FireBaseRemoteConfigKey::kNotificationConfig, "{}"},
      {FireBaseRemoteConfigKey::kAdImpressionDailyConfig, "{}"},
      {FireBaseRemoteConfigKey::kAppsflyerAnalyticEvent, "{}"},
      {FireBaseRemoteConfigKey::kLevelUnlockChallenge, "10"},
      {FireBaseRemoteConfigKey::kLevelShowPopupAskForChallenge, "[15, 20, 25, 30]"},
      {FireBaseRemoteConfigKey::kPrePopupRateApp, "1"},
      {FireBaseRemoteConfigKey::kHouseVideoSeconds, "8"},
  };
  return defaults;
}

std::string FirebaseInit::GetValueRemoteConfig(const std::string& key) {
  {
    // This lock sits in its own block because inAuthoringTools below takes the same non-recursive
    // mutex; still holding it there would deadlock.
    std::lock_guard lock(State().mutex);
    if (const auto& test = State().authoring) {
      if (key == FireBaseRemoteConfigKey::kNotificationConfig) return test->testNotificationConfig;
      if (key == FireBaseRemoteConfigKey::kAdImpressionDailyConfig) return test->testDailyImpressionDataConfig;
    }
  }
  // Authoring mode raises the fetched flag too, so the second test is what keeps stored fetched
  // values out of its answers.
  if (AnalyticsFlags::isRemoteConfigFetched && !inAuthoringTools()) {
    std::lock_guard lock(State().mutex);
    if (auto it = State().fetched.find(key); it != State().fetched.end()) return it->second;
  }
  const auto& defaults = defaultValues();
  auto it = defaults.find(key);
  return it != defaults.end() ? it->second : std::string();
}

void FirebaseInit::SetUserProperty(const std::string& name, const std::string& property) {
  // A property set before initialisation is dropped, not queued.
  if (!AnalyticsFlags::isFirebaseInitialized) return;
  if (auto* analytics = AppServices::Current().analytics) analytics->SetUserProperty(name, property);
}

bool FirebaseInit::isFirebaseInitialized() { return AnalyticsFlags::isFirebaseInitialized; }
bool FirebaseInit::isRemoteConfigFetched() { return AnalyticsFlags::isRemoteConfigFetched; }

void FirebaseInit::SetDataFolder(std::filesystem::path folder) {
  std::lock_guard lock(State().mutex);
  State().dataFolder = std::move(folder);
}

void FirebaseInit::ResetForTests() {
  {
    // Only values and authoring mode are cleared; the data folder stays set.
    std::lock_guard lock(State().mutex);
    State().fetched.clear();
    State().authoring.reset();
  }
  AnalyticsFlags::Reset();
  RemoteValues::SetSource({});
}

void FirebaseInit::UseAuthoringTools(std::optional<TestValues> values) {
  std::lock_guard lock(State().mutex);
  State().authoring = std::move(values);
}

bool FirebaseInit::inAuthoringTools() {
  std::lock_guard lock(State().mutex);
  return State().authoring.has_value();
}

void FirebaseInit::InjectFetchedValues(std::map<std::string, std::string> values) {
  {
    std::lock_guard lock(State().mutex);
    // Replaces the whole map instead of merging, and does so before the flag is raised, so that
    // the flag never announces values that are not stored yet.
    State().fetched = std::move(values);
  }
  AnalyticsFlags::isRemoteConfigFetched = true;
}

void FirebaseInit::Awake() {
  // A duplicate leaves before it can replace the registered pointer or the value source.
  if (g_firebase && g_firebase != this) {
    GameObject::Destroy(gameObject());
    return;
  }
  g_firebase = this;
  GameObject::DontDestroyOnLoad(gameObject());
  // Content code (the level database) reads remote values through this source.
  RemoteValues::SetSource([](std::string_view key) -> std::optional<std::string> {
    // Always yields a value: an unknown key gives an empty string, not nullopt.
    return GetValueRemoteConfig(std::string(key));
  });
}

void FirebaseInit::Start() {
  // The instance test keeps a duplicate awaiting destruction from launching a second fetch.
  if (g_firebase == this && !AnalyticsFlags::isFirebaseInitialized) Initialise();
}

void FirebaseInit::OnDestroy() {
  // A duplicate being destroyed must not unregister the real instance.
  if (g_firebase == this) g_firebase = nullptr;
}

void FirebaseInit::Initialise() {
  if (inAuthoringTools()) {
    AnalyticsFlags::isRemoteConfigFetched = true;
    AnalyticsFlags::isFirebaseInitialized = true;
    return;
  }
  std::filesystem::path folder;
  {
    std::lock_guard lock(State().mutex);
    // Copied under the lock and captured by value; the task does not capture this, so it can
    // outlive the component.
    folder = State().dataFolder;
  }
  // The fetch completes on a worker; its continuation only stores values and sets the flag.
  ThreadPool::Instance().Run([folder] {
    auto values = FetchFromFile(folder);
    {
      std::lock_guard lock(State().mutex);
      // An empty result leaves earlier values in place.
      if (!values.empty()) State().fetched = std::move(values);
    }
    // Raised even when nothing was read: it means the fetch has finished, not that values arrived.
    AnalyticsFlags::isRemoteConfigFetched = true;
  });
  // Set without waiting for the worker, so initialised can be true while fetched is still false.
  AnalyticsFlags::isFirebaseInitialized = true;
}

bool AdjustHelper::isInited() { return g_adjustInited; }

void AdjustHelper::ResetForTests() { g_adjustInited = false; }

void AdjustHelper::Awake() {
  if (g_adjust && g_adjust != this) {
    GameObject::Destroy(gameObject());
    return;
  }
  g_adjust = this;
  GameObject::DontDestroyOnLoad(gameObject());
  // Tested separately from the instance pointer, because OnDestroy clears that pointer but not
  // this flag; a replacement component therefore does not report a second start.
  if (!g_adjustInited) {
    Log::Info("[Attribution] tracker started");
    g_adjustInited = true;
    ReportDesktopTrackerStart();
  }
}

void AdjustHelper::OnDestroy() {
  if (g_adjust == this) g_adjust = nullptr;
}

}  // namespace gridlot
