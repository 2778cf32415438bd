/*
 * Runs the application-wide work: start-up, analytics, ad impression counting, saving on pause and
 * reminder notifications. One registered instance does this, and it may be created on demand.
 * Events logged before analytics is ready wait in a queue that a routine drains in order; after
 * that they go straight to the services. Remote configuration arrives through a second,
 * independent routine and replaces the defaults that later calls read. Leaving the game saves
 * progress and schedules reminders, and coming back cancels them.
 */
#include "app/application_controller.h"

#include <chrono>
#include <cmath>

#include "app/app_services.h"
#include "app/firebase_init.h"
#include "app/game_content.h"
#include "app/local_notifications.h"
#include "app/save_failure_notice.h"
#include "platform/engine/engine.h"
#include "platform/engine/full_screen_ad_flag.h"
#include "platform/engine/keep_one_instance.h"
#include "platform/services/clock.h"
#include "platform/services/format.h"
#include "platform/services/localisation.h"
#include "platform/services/log.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"
#include "content/product_database.h"
#include "progress/store_module.h"
#include "progress/store_save_data.h"

namespace gridlot {

namespace {
ApplicationController* g_instance = nullptr;
}

// Returns the registered instance, else adopts one found in the scene, else creates one. The last
// step returns g_instance, not the new component, so it relies on Awake having run during
// AddComponent.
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

// Just the instance that KeepOneInstance accepts goes on to initialise; a duplicate does nothing
// here.
void ApplicationController::Awake() {
  if (KeepOneInstance(this, g_instance, registered_)) StartUpInitialisation();
}

void ApplicationController::StartUpInitialisation() {
  // Awake can run twice on one object, once through Instance() and once from the engine, and the
  // session must be counted once.
  if (initialised_) return;
  initialised_ = true;
  SaveFailureNotice::Watch();
  // The record is touched only when it already exists or its store has been set up.
  if (DataManager::HasInstance() || AppServices::Current().recordAvailable) {
    DataManager::Instance().countSessionPlayed += 1;
  }
  RegisterChannel();
  if (auto* notifications = AppServices::Current().notifications) notifications->CancelAll();
  if (registerQuitPrompt) registerQuitPrompt([this] { QuitPrompt(); });
}

void ApplicationController::Start() {
  // A duplicate must not start the routines, or the waiting events would be handled by two
  // objects.
  if (!registered_) return;
  targetFrameRate = 60;
  StartRoutine(ApplyRemoteConfiguration());
  StartRoutine(ReleaseHeldBackEvents());
}

void ApplicationController::OnDestroy() {
  // The comparison keeps a dying duplicate from unregistering the real instance.
  if (g_instance == this) g_instance = nullptr;
}

// The id must match the channelId that ScheduleNotification puts on each notification.
void ApplicationController::RegisterChannel() {
  if (auto* notifications = AppServices::Current().notifications)
    notifications->RegisterChannel("channel_id", "Default Channel", "Generic notifications");
}

void ApplicationController::QuitPrompt() {
  LogEvent("quit_game_screen");
  auto& texts = Localisation::Instance();
  // Called from the button handlers, so the level is read when the player answers, not when the
  // prompt opens. Without a record it is 0.
  auto level = [] { return int64_t{DataManager::HasInstance() ? DataManager::Instance().CurrentLevelId : 0}; };
  auto on_ok = [this, level] {
    LogEvent("quit_game", AnalyticsParameters{{"level", level()}, {"option", true}});
    if (quitApplication) quitApplication();
  };
  auto on_cancel = [this, level] { LogEvent("quit_game", AnalyticsParameters{{"level", level()}, {"option", false}}); };
  if (showNoticeDialog) {
    showNoticeDialog("", texts.Get("UI/Quit Game?"), texts.Get("UI/Yes"), texts.Get("UI/No"), on_ok, on_cancel);
  }
}

Routine ApplicationController::ApplyRemoteConfiguration() {
  co_await WaitUntil{[] { return FirebaseInit::isRemoteConfigFetched(); }};
  // A value that does not parse leaves the current setting in place. The attribution rules below
  // differ: a failed parse empties them.
  if (auto config = ParseNotificationConfig(FirebaseInit::GetValueRemoteConfig(FireBaseRemoteConfigKey::kNotificationConfig)))
    notificationConfig = config.Value();
  if (auto rules = ParseAppsflyerEventConfigs(FirebaseInit::GetValueRemoteConfig(FireBaseRemoteConfigKey::kAppsflyerAnalyticEvent)))
    appsflyerEventConfigs = rules.Value();
  else
    appsflyerEventConfigs.clear();
  if (auto config = ParseAdImpressionDailyConfig(FirebaseInit::GetValueRemoteConfig(FireBaseRemoteConfigKey::kAdImpressionDailyConfig)))
    adImpressionDailyConfig = config.Value();
  if (auto levels = ParseIntList(FirebaseInit::GetValueRemoteConfig(FireBaseRemoteConfigKey::kLevelShowPopupAskForChallenge)))
    levelShowPopupAskForChallenges = levels.Value();
}

// Sends the waiting events one at a time, the first a second after initialisation and the rest
// half a second apart: three events go out at 1.0, 1.5 and 2.0 s. Events logged meanwhile join the
// back of the queue, so order is kept.
Routine ApplicationController::ReleaseHeldBackEvents() {
  co_await WaitUntil{[] { return FirebaseInit::isFirebaseInitialized(); }};
  co_await WaitForSeconds{1.0f};
  while (!cachedFirebaseEvents.empty()) {
    FirebaseEvent event = std::move(cachedFirebaseEvents.front());
    cachedFirebaseEvents.pop_front();
    // The forced flag is needed because isAnalyticInited is still false; without it the event
    // would go back into the queue and the loop would not end.
    LogEvent(event.eventName, event.eventParams, true);
    // No wait follows the last event, so the routine does not suspend between finding the queue
    // empty and setting the flag, and no event can be left behind in between.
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

// Engine analytics gets the typed parameters, the analytics service gets the same ones as text,
// and attribution gets a token for each matching rule. One event can therefore track several
// tokens.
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

// Counts the impression per ad unit and adds its value to a running total in the player record.
// When the configured condition holds, the total is reported and counting starts again from zero.
void ApplicationController::LogAdsImpression(const std::string& adUnitName, double value) {
  DataManager& record = DataManager::Instance();
  if (!record.cachedImpressionCounts) record.cachedImpressionCounts.emplace();
  record.cachedImpressionValue2 += value;
  auto& counts = *record.cachedImpressionCounts;
  auto entry = std::find_if(counts.begin(), counts.end(), [&](auto& c) { return c.adUnitName == adUnitName; });
  if (entry == counts.end()) {
    counts.push_back({adUnitName, 0});
    // push_back may move the vector's storage, so the iterator is taken afresh.
    entry = std::prev(counts.end());
  }
  entry->count += 1;
  // Without rules the counts still accumulate, so rules that arrive later see the earlier
  // impressions.
  if (adImpressionDailyConfig.adUnitConfigs.empty()) return;
  // Starting values for an OR and an AND over the rules. Results of true and false leave any true
  // and all false, so "OR" fires and "AND" does not.
  bool any = false, all = true;
  for (const auto& rule : adImpressionDailyConfig.adUnitConfigs) {
    // A unit without impressions is compared as 0.
    int count = 0;
    for (const auto& c : counts) {
      if (c.adUnitName == rule.adUnitName) count = c.count;
    }
    bool satisfied = CompareImpressions(rule.comparisionMethod, count, rule.value);
    any = any || satisfied;
    all = all && satisfied;
  }
  // Any other Condition text does not fire, and the counts keep growing.
  const bool fire = (adImpressionDailyConfig.Condition == "OR" && any) || (adImpressionDailyConfig.Condition == "AND" && all);
  if (!fire) return;
  AppServices& services = AppServices::Current();
  if (services.analytics)
    services.analytics->LogEvent("ad_impression_daily",
                                 {{"currency", std::string("USD")}, {"value", record.cachedImpressionValue2}});
  if (!adImpressionDailyConfig.adjustEventToken.empty() && services.attribution)
    services.attribution->TrackRevenue(adImpressionDailyConfig.adjustEventToken, record.cachedImpressionValue2, "USD");
  ClearAdsImpressionData();
}

void ApplicationController::ClearAdsImpressionData() {
  DataManager& record = DataManager::Instance();
  record.cachedImpressionValue2 = 0;
  if (!record.cachedImpressionCounts) record.cachedImpressionCounts.emplace();
  record.cachedImpressionCounts->clear();
}

// The preferences, the record and the store data are held separately, so each is cleared in turn.
// The store file is skipped when no data folder is set.
void ApplicationController::ClearSave() {
  if (auto* preferences = AppServices::Current().preferences) {
    preferences->DeleteAll();
    (void)preferences->Flush();
  }
  DataManager::ResetToDefault();
  if (!AppServices::Current().dataFolder.empty()) StoreSaveData::ClearSaveData(AppServices::Current().dataFolder);
  StoreModule::ClearSaveData();
}

void ApplicationController::UnlockAllCars() {
  const ProductDatabase* database = StoreModule::Database();
  if (!database) return;
  for (const auto& product : database->products) {
    if (product->Type == StoreProductType::CharacterSkin && !StoreModule::IsProductUnlocked(product->ID))
      StoreModule::UnlockProduct(product->ID);
  }
}

// Losing focus saves the store data; the player record is saved on pause.
void ApplicationController::OnApplicationFocus(bool focused) {
  if (!focused) (void)StoreModule::Save();
}

void ApplicationController::OnApplicationPause(bool pauseStatus) {
  if (pauseStatus) {
    if (DataManager::HasInstance()) {
      (void)DataManager::SaveProgress();  // logs and tells the player when it fails
    }
    // A full-screen ad can pause the game while the player is still in it, so no reminders are
    // scheduled then.
    if (!FullScreenAdFlag::IsShowing()) ScheduleNotifications();
    return;
  }
  RegisterChannel();
  auto* notifications = AppServices::Current().notifications;
  if (!notifications) return;
  if (auto opened = notifications->LastOpenedNotification())
    LogEvent("open_notification", AnalyticsParameters{{"content", opened->text}});
  notifications->CancelAll();
}

// Picks at most one message from the player's progress: challenges still locked, unlocked but not
// played, one open now, or the next one waiting for a level. The previous schedule is dropped
// first so repeated pauses do not pile up reminders.
void ApplicationController::ScheduleNotifications() {
  try {
    scheduledTimeLefts.clear();
    auto* notifications = AppServices::Current().notifications;
    if (notifications) notifications->CancelAll();
    const Content* content = GameContent::Current();
    if (!content || !DataManager::HasInstance()) return;
    const LevelDatabase& database = content->levelDatabase;
    const int unlock = database.getLevelUnlockChallenge();
    const DataManager& record = DataManager::Instance();
    const int level = record.CurrentLevelId;
    auto& texts = Localisation::Instance();
    auto formatted = [&](const char* term, int value) { return FormatComposite(texts.Get(term), {FormatArg(value)}); };
    if (level < unlock) {
      ScheduleChallengeNotificationRepeated(texts.Get("UI/Challenge Notification Title 1"),
                                            formatted("UI/Challenge Notification Description 1", unlock));
      return;
    }
    auto played = [](const std::vector<ChallengeData>& list) { return !list.empty() && list[0].playedForFirstTime; };
    if (!played(record.challengeDatas) && !played(record.challengeEasyDatas)) {
      ScheduleChallengeNotificationRepeated(texts.Get("UI/Challenge Notification Title 2"),
                                            formatted("UI/Challenge Notification Description 2", unlock));
      return;
    }
    int waiting_for = -1;
    // Looks for an entry that is not cleared and whose predecessor is. With entries 0 and 1
    // cleared out of four, 2 is the candidate and 3 is skipped because 2 is not cleared. Entries
    // beyond the saved progress count as not cleared. If the level is too low, the required one is
    // kept when track is set.
    auto find_open = [&](size_t count, const std::vector<ChallengeData>& progress, bool track) {
      auto cleared = [&](size_t i) { return i < progress.size() && progress[i].IsCleared(); };
      for (size_t i = 0; i < count; ++i) {
        if ((i > 0 && !cleared(i - 1)) || cleared(i)) continue;
        int required = LevelDatabase::levelRequiredForChallengeAtIndex(int(i), unlock);
        if (level >= required) return true;
        if (track) waiting_for = required;
      }
      return false;
    };
    bool open = find_open(database.challenges.size(), record.challengeDatas, true);
    // Searched only when the first list has nothing open, and without tracking, so the level named
    // in the fourth message comes from the first list.
    if (!open) open = find_open(database.challengeEasys.size(), record.challengeEasyDatas, false);
    if (open) {
      ScheduleChallengeNotificationRepeated(texts.Get("UI/Challenge Notification Title 3"),
                                            texts.Get("UI/Challenge Notification Description 3"));
    } else if (waiting_for >= 0) {
      ScheduleChallengeNotificationRepeated(texts.Get("UI/Challenge Notification Title 4"),
                                            formatted("UI/Challenge Notification Description 4", waiting_for));
    }
  } catch (const std::exception& error) {
    Log::Error("scheduling notifications failed: {}", error.what());
  }
}

// Walks the configured hours day by day from local midnight, skipping times already past and
// stopping at the overall cap. The daily count includes times that ScheduleNotification drops for
// being too close to another.
void ApplicationController::ScheduleChallengeNotificationRepeated(const std::string& title,
                                                                  const std::string& description) {
  using namespace std::chrono;
  const LocalTimePoint now = TamperResistantClock::Instance().LocalNow();
  const LocalTimePoint midnight = floor<days>(now);
  for (int day = 0; day < notificationConfig.number_of_day_repeat_noti; ++day) {
    int requests = 0;
    for (float hour : notificationConfig.time_send_noti) {
      if (scheduledTimeLefts.size() >= size_t(NotificationConfig::kMaxScheduled)) return;
      // Written as a negated range so that NaN, for which both comparisons are false, is skipped
      // as well.
      if (!(hour >= 0.0f && hour < 24.0f)) continue;  // a value set in code is not checked by the parser
      // With hour 18.5 on day 1 this is 42.5 h after midnight; if it is now 20:00, the delay is
      // 22.5 h, or 81000 s.
      const LocalTimePoint at = midnight + days(day) + duration_cast<system_clock::duration>(duration<double, std::ratio<3600>>(hour));
      if (at <= now) continue;
      const float delay = float(duration_cast<seconds>(at - now).count());
      ScheduleNotification(title, description, delay);
      if (++requests >= notificationConfig.max_noti_per_day) break;
    }
  }
}

void ApplicationController::ScheduleNotification(const std::string& title, const std::string& description, float delay) {
  for (float scheduled : scheduledTimeLefts) {
    // Reminders less than ten minutes apart are merged: after 81000, a delay of 81300 is dropped
    // and 81600 is kept.
    if (std::fabs(scheduled - delay) < 600.0f) return;
  }
  // Recorded even without a notification service, so the spacing and the cap work the same way.
  scheduledTimeLefts.push_back(delay);
  auto* notifications = AppServices::Current().notifications;
  if (!notifications) return;
  LocalNotification notification;
  notification.channelId = "channel_id";
  notification.title = title;
  notification.text = description;
  notification.smallIcon = "icon_small";
  notification.largeIcon = "icon_large";
  // The delay is a plain duration, so it can be added to the clock's Now() although it was worked
  // out in local time.
  notification.fireTime = TamperResistantClock::Instance().Now() + std::chrono::seconds(int64_t(delay));
  notifications->Schedule(notification);
}

}  // namespace gridlot
