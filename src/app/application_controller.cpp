#include "app/application_controller.h"

#include "app/app_services.h"
#include "platform/engine/engine.h"
#include "platform/services/log.h"

namespace gridlot {

namespace {
ApplicationController* g_instance = nullptr;
}

ApplicationController* ApplicationController::Instance() {
  if (g_instance) return g_instance;
  if (auto* found = Engine::Current().FindObjectOfType<ApplicationController>(true)) {
    found->Awake();  // registers it (a no-op when its own Awake already did)
    return g_instance;
  }
  GameObject* object = GameObject::Create("ApplicationController");
  object->AddComponent<ApplicationController>();
  return g_instance;
}

void ApplicationController::ClearInstance() { g_instance = nullptr; }

void ApplicationController::Awake() {
  if (registered_) return;
  if (g_instance && g_instance != this) {
    GameObject::Destroy(gameObject());
    return;
  }
  g_instance = this;
  registered_ = true;
  GameObject::DontDestroyOnLoad(gameObject());
}

void ApplicationController::Start() {
  if (registered_) StartRoutine(ReleaseHeldBackEvents());
}

void ApplicationController::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

Routine ApplicationController::ReleaseHeldBackEvents() {
  co_await WaitUntil{[] { return AnalyticsFlags::isFirebaseInitialized.load(); }};
  co_await WaitForSeconds{1.0f};
  while (!cachedFirebaseEvents.empty()) {
    FirebaseEvent event = std::move(cachedFirebaseEvents.front());
    cachedFirebaseEvents.pop_front();
    LogEvent(event.eventName, event.eventParams, true);
    if (!cachedFirebaseEvents.empty()) co_await WaitForSeconds{0.5f};
  }
  isAnalyticInited = true;
}

void ApplicationController::LogEvent(const std::string& eventName) { LogEvent(eventName, std::nullopt, false); }

void ApplicationController::LogEvent(const std::string& eventName,
                                     const std::optional<AnalyticsParameters>& eventParams, bool forceLogEvent) {
  if (!isAnalyticInited && !forceLogEvent) {
    cachedFirebaseEvents.push_back({eventName, eventParams});
    return;
  }
  Send(eventName, eventParams);
}

void ApplicationController::Send(const std::string& eventName,
                                 const std::optional<AnalyticsParameters>& eventParams) {
  AppServices& services = AppServices::Current();
  if (services.engineAnalytics) services.engineAnalytics->LogEvent(eventName, eventParams.value_or(AnalyticsParameters{}));
  if (services.analytics) {
    AnalyticsParameters texts;
    if (eventParams) {
      for (const auto& parameter : *eventParams) texts.push_back({parameter.name, AnalyticsValueText(parameter.value)});
    }
    services.analytics->LogEvent(eventName, texts);
  }
  for (const auto& rule : appsflyerEventConfigs) {
    if (rule.adjustEventToken.empty()) continue;
    if (AttributionRuleMatches(rule, eventName, eventParams ? &*eventParams : nullptr) && services.attribution) {
      services.attribution->TrackEvent(rule.adjustEventToken);
    }
  }
}

}  // namespace gridlot
