#pragma once
// The central service object: the single entry point for analytics events, which it holds
// back until analytics is ready and then releases one every 0.5 s, applying the attribution
// rules to each event it sends. Lives for the whole run, across scene changes.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/attribution_rules.h"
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

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::optional<AnalyticsParameters>& eventParams,
                bool forceLogEvent = false);

  std::vector<AppsflyerEventConfig> appsflyerEventConfigs;
  std::deque<FirebaseEvent> cachedFirebaseEvents;
  bool isAnalyticInited = false;

 private:
  Routine ReleaseHeldBackEvents();
  void Send(const std::string& eventName, const std::optional<AnalyticsParameters>& eventParams);

  bool registered_ = false;
};

}  // namespace gridlot
