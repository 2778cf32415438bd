#pragma once
// The central service object. It loads the player record at start-up and counts the session,
// applies the remote configuration once it has arrived, is the single entry point for
// analytics events (held back until analytics is ready, then released one every 0.5 s, each
// matched against the attribution rules), saves the record when the application goes to the
// background and schedules the notifications that invite the player back. Lives for the
// whole run, across scene changes.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/attribution_rules.h"
#include "app/notification_config.h"
#include "platform/engine/component.h"
#include "platform/services/analytics.h"

namespace gridlot {

struct FirebaseEvent {
  std::string eventName;
  std::optional<AnalyticsParameters> eventParams;
};

class ApplicationController : public Component {
 public:
  // The registered instance; found in the scene, or made on a kept object when the scene has
  // none (headless tools log events without a bootstrap scene).
  static ApplicationController* Instance();
  static void ClearInstance();  // on teardown, so each run starts fresh

  // Set by the screens once the back-key dispatcher exists: pushes the quit prompt as the
  // bottom entry of its stack. Start-up calls it once.
  static inline std::function<void(std::function<void()> quit_prompt)> registerQuitPrompt;
  // Shows the quit dialog (title, message, OK, cancel, on OK, on cancel); set by the screens.
  static inline std::function<void(const std::string&, const std::string&, const std::string&,
                                   const std::string&, std::function<void()>, std::function<void()>)>
      showNoticeDialog;
  // Shows a message with one button (title, message, button, on press); set by the screens.
  static inline std::function<void(const std::string&, const std::string&, const std::string&, std::function<void()>)>
      showNoticeMessage;
  // Quits the application (the front end closes its window); headless: nothing.
  static inline std::function<void()> quitApplication;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pauseStatus) override;
  // The skin store writes its record whenever the application loses focus.
  void OnApplicationFocus(bool focused) override;

  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::optional<AnalyticsParameters>& eventParams,
                bool forceLogEvent = false);
  void LogAdsImpression(const std::string& adUnitName, double value);
  void ClearAdsImpressionData();
  void ClearSave();
  // Owns every car skin of the store that is not owned yet (maintenance controls).
  void UnlockAllCars();
  void QuitPrompt();
  void ScheduleNotifications();

  NotificationConfig notificationConfig;
  AdImpressionDailyConfig adImpressionDailyConfig;
  std::vector<int> levelShowPopupAskForChallenges;
  std::vector<AppsflyerEventConfig> appsflyerEventConfigs;
  std::deque<FirebaseEvent> cachedFirebaseEvents;
  bool isAnalyticInited = false;
  std::vector<float> scheduledTimeLefts;
  int targetFrameRate = 0;

 private:
  void StartUpInitialisation();
  Routine ApplyRemoteConfiguration();
  Routine ReleaseHeldBackEvents();
  void Send(const std::string& eventName, const std::optional<AnalyticsParameters>& eventParams);
  void ScheduleChallengeNotificationRepeated(const std::string& title, const std::string& description);
  void ScheduleNotification(const std::string& title, const std::string& description, float delay);
  void RegisterChannel();

  bool registered_ = false;
  bool initialised_ = false;
};

}  // namespace gridlot
