#pragma once
// Starts the analytics / remote-configuration service and answers remote values.
// Implemented: built-in defaults for every key; a "fetch" that reads the optional
// remote_config.json (a flat object key -> string) from the data folder on a worker thread;
// the readiness flags (shared with the services' AnalyticsFlags); user properties.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/engine/component.h"

namespace gridlot {

namespace FireBaseRemoteConfigKey {
inline constexpr const char* kDontCallIronSourcePause = "DontCallIronSourcePause";
inline constexpr const char* kNotificationConfig = "NotificationConfig";
inline constexpr const char* kAdImpressionDailyConfig = "AdImpressionDailyConfig";
inline constexpr const char* kAppsflyerAnalyticEvent = "AppsflyerAnalyticEvent";
inline constexpr const char* kLevelUnlockChallenge = "LevelUnlockChallenge";
inline constexpr const char* kLevelShowPopupAskForChallenge = "LevelShowPopupAskForChallenge";
inline constexpr const char* kPrePopupRateApp = "PrePopupRateApp";
// Seconds the house rewarded video plays (decimal); its reward needs more than 5.
inline constexpr const char* kHouseVideoSeconds = "HouseVideoSeconds";
}  // namespace FireBaseRemoteConfigKey

class FirebaseInit : public Component {
 public:
  static const std::map<std::string, std::string>& defaultValues();

  // The fetched value once fetched, else the default; "" for an unknown key.
  static std::string GetValueRemoteConfig(const std::string& key);
  static void SetUserProperty(const std::string& name, const std::string& property);
  static bool isFirebaseInitialized();
  static bool isRemoteConfigFetched();
  // Where the fetch looks for remote_config.json; set by the bootstrap before the first frame.
  static void SetDataFolder(std::filesystem::path folder);
  // Tests: forget fetched values and flags.
  static void ResetForTests();
  // The authoring tools fetch nothing: the values are there at once, "NotificationConfig" and
  // "AdImpressionDailyConfig" answer these test values and every other key its default.
  // Off again with std::nullopt.
  struct TestValues {
    std::string testNotificationConfig = "{}";
    std::string testDailyImpressionDataConfig = "{}";
  };
  static void UseAuthoringTools(std::optional<TestValues> values);
  static bool inAuthoringTools();
  // Tests and tools: serve these values as if they had been fetched.
  static void InjectFetchedValues(std::map<std::string, std::string> values);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Initialise();
};

// Starts the attribution tracker (here: a JSON-lines log) and reports when it is up.
class AdjustHelper : public Component {
 public:
  static bool isInited();
  static void ResetForTests();
  std::string appToken = "gridlot-desktop";  // a setting, not a secret: the desktop tracker only logs

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace gridlot
