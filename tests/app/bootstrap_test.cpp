/*
 * Exercises the application's start-up, pause and quit handling against in-memory services. The
 * fixture installs recorders, localised terms and content first and then adds the controller,
 * whose start-up work reads them. The tests drive it by moving a manual clock, reporting a pause,
 * injecting remote values or logging ad impressions, and then read the recorders and the shared
 * DataManager record. Much of this state is static, so it is reset both before and after a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "app/app_services.h"
#include "app/application_controller.h"
#include "app/firebase_init.h"
#include "app/game_content.h"
#include "app/local_notifications.h"
#include "platform/engine/engine.h"
#include "platform/engine/headless_driver.h"
#include "platform/services/clock.h"
#include "platform/services/localisation.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"

namespace gridlot {
namespace {

using namespace std::chrono;

// A UTC day at a given local hour (TZ is UTC for these tests).
system_clock::time_point At(int hour, int minute = 0) {
  return sys_days{year{2026} / 12 / 22} + hours(hour) + minutes(minute);
}

// Members are destroyed in reverse order after the destructor body, so the engine, declared first,
// goes last. The statics that point at the recorders and content are therefore detached in the
// body, while those members still exist.
struct BootstrapTest : testing::Test {
  BootstrapTest() {
    // Notification hours are local times. With the zone fixed to UTC, the hours given to At() and
    // the configured hours share one scale; tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    FirebaseInit::ResetForTests();
    DataManager::ClearStatics();
    DataManager::UseServices({&preferences, {}, {}});
    AppServices::Install({&analytics, nullptr, nullptr, &notifications, &preferences, {}, true});
    Localisation::Instance().Clear();
    Localisation::Instance().Set("UI/Challenge Notification Title 1", "T1");
    Localisation::Instance().Set("UI/Challenge Notification Description 1", "Reach level {0}");
    Localisation::Instance().Set("UI/Challenge Notification Title 2", "T2");
    Localisation::Instance().Set("UI/Challenge Notification Description 2", "Play {0}");
    // One null entry makes each list non-empty without building a level.
    content.levelDatabase.challenges = {nullptr};
    content.levelDatabase.challengeEasys = {nullptr};
    GameContent::SetCurrent(&content);
    // Added last: the first test finds the session counted and the channel registered without
    // running a frame, so start-up must already see the services and content.
    controller = GameObject::Create("app")->AddComponent<ApplicationController>();
  }
  ~BootstrapTest() override {
    TamperResistantClock::InjectSourceForTests(nullptr);
    GameContent::SetCurrent(nullptr);
    AppServices::Install({});
    DataManager::ClearStatics();
    FirebaseInit::ResetForTests();
    Localisation::Instance().Clear();
  }

  // The clock has to be set before the pause is reported, because the pause is what computes the
  // fire times from the current time.
  void LeaveAt(system_clock::time_point when) {
    clock.SetNow(when);
    TamperResistantClock::InjectSourceForTests(&clock);
    controller->OnApplicationPause(true);
  }
  // duration_cast drops the fraction, so a notification at 12:06 seen from 9:00 would also count
  // as 3 and show up as a duplicate offset.
  std::vector<int> ScheduledHoursFromLeaving(system_clock::time_point left) const {
    std::vector<int> offsets;
    for (const auto& n : notifications.scheduled) offsets.push_back(int(duration_cast<hours>(n.fireTime - left).count()));
    return offsets;
  }

  Engine engine;
  HeadlessDriver driver{engine};
  MemoryPreferencesStore preferences;
  RecordingAnalytics analytics;
  RecordingNotifications notifications;
  ManualClock clock;
  Content content;
  ApplicationController* controller = nullptr;
};

TEST_F(BootstrapTest, StartUpCountsTheSessionAndClearsNotifications) {
  EXPECT_EQ(DataManager::Instance().countSessionPlayed, 1);
  EXPECT_EQ(notifications.channels, (std::vector<std::string>{"channel_id"}));
  EXPECT_EQ(notifications.cancelCount, 1);
}

TEST_F(BootstrapTest, PausingSavesTheRecordAndResumingCancels) {
  DataManager::Instance().coin = 77;
  LeaveAt(At(14));
  ASSERT_TRUE(preferences.HasKey("Data"));
  // Looks for one field in the saved JSON, so the test does not depend on the rest of the record.
  EXPECT_NE(preferences.GetString("Data", "").find("\"coin\":77"), std::string::npos);
  EXPECT_FALSE(notifications.scheduled.empty());
  controller->OnApplicationPause(false);
  EXPECT_TRUE(notifications.scheduled.empty());
}

// The default of three days includes the day of leaving. Leaving at 14:00 with two a day gives 1 +
// 2 + 2 = 5 notifications; leaving at 20:00 with one a day gives 0 + 1 + 1 = 2.
TEST_F(BootstrapTest, NotificationSchedule) {
  struct Case {
    std::vector<float> hours;
    int perDay;
    int leaveHour;
    std::vector<int> expectedHoursAfterLeaving;
  } cases[] = {
      {{12, 18}, 2, 14, {4, 22, 28, 46, 52}},  // the defaults: 18:00 today, then 12:00 and 18:00
      {{12, 18}, 1, 9, {3, 27, 51}},           // one a day at 12:00 for three days
      {{12, 18}, 1, 20, {16, 40}},             // leaving at 20:00: the first day gets none
      {{12, 12.1f}, 2, 9, {3, 27, 51}},        // 12:06 lies within 600 s of 12:00
  };
  for (const auto& test_case : cases) {
    controller->notificationConfig.time_send_noti = test_case.hours;
    controller->notificationConfig.max_noti_per_day = test_case.perDay;
    // The app leaves again without resuming, so the exact comparison also requires a new batch to
    // replace the previous one.
    LeaveAt(At(test_case.leaveHour));
    EXPECT_EQ(ScheduledHoursFromLeaving(At(test_case.leaveHour)), test_case.expectedHoursAfterLeaving)
        << "leaving at " << test_case.leaveHour;
  }
}

TEST_F(BootstrapTest, NotificationBatchIsBoundedWhateverTheConfiguration) {
  controller->notificationConfig.time_send_noti.clear();
  // 24 hours a day over 100000 days would ask for about 2.4 million notifications; the batch must
  // stop at exactly kMaxScheduled.
  for (int hour = 0; hour < 24; ++hour) controller->notificationConfig.time_send_noti.push_back(float(hour));
  controller->notificationConfig.time_send_noti.push_back(1e30f);  // set in code, so never parsed
  controller->notificationConfig.max_noti_per_day = 24;
  controller->notificationConfig.number_of_day_repeat_noti = 100000;
  LeaveAt(At(0, 30));
  EXPECT_EQ(notifications.scheduled.size(), size_t(NotificationConfig::kMaxScheduled));
}

TEST_F(BootstrapTest, NotificationTermsFollowProgress) {
  DataManager::Instance().CurrentLevelId = 3;
  LeaveAt(At(9));
  ASSERT_FALSE(notifications.scheduled.empty());
  EXPECT_EQ(notifications.scheduled[0].title, "T1");
  // The {0} in the text is filled with the level that unlocks challenges, 10 by default, and level
  // 3 is still below it.
  EXPECT_EQ(notifications.scheduled[0].text, "Reach level 10");
  DataManager::Instance().CurrentLevelId = 12;  // challenges unlocked, none played yet
  LeaveAt(At(9));
  EXPECT_EQ(notifications.scheduled[0].title, "T2");
}

TEST_F(BootstrapTest, RemoteDefaultsAndAppliedValues) {
  EXPECT_EQ(FirebaseInit::GetValueRemoteConfig("LevelUnlockChallenge"), "10");
  // The injected JSON names one field only, so the send hours must survive from the defaults.
  FirebaseInit::InjectFetchedValues({{"NotificationConfig", R"({"max_noti_per_day":1})"}});
  driver.Frames(2);
  EXPECT_EQ(controller->levelShowPopupAskForChallenges, (std::vector<int>{15, 20, 25, 30}));
  EXPECT_EQ(controller->notificationConfig.max_noti_per_day, 1);
  EXPECT_EQ(controller->notificationConfig.time_send_noti, (std::vector<float>{12, 18}));  // kept default
}

// Under AND the event needs three impressions of A and none of B. The third call meets both, with
// a summed value of 0.5 + 0.25 + 0.25 = 1.0, which is exact in binary and can be compared for
// equality.
TEST_F(BootstrapTest, DailyImpressionSummary) {
  auto config = ParseAdImpressionDailyConfig(
      R"({"adjustEventToken":"tok","AdUnitName":{"A":">=3","B":"<1","C":"=>5"},"Condition":"AND"})");
  ASSERT_TRUE(config.IsOk());
  ASSERT_EQ(config.Value().adUnitConfigs.size(), 3u);
  EXPECT_EQ(config.Value().adUnitConfigs[2].comparisionMethod, ComparisionMethod::None);  // "=>" is no operator
  controller->adImpressionDailyConfig = config.Value();
  // Removes the entry without an operator, so that only A and B decide the condition.
  controller->adImpressionDailyConfig.adUnitConfigs.erase(controller->adImpressionDailyConfig.adUnitConfigs.begin() + 2);
  controller->LogAdsImpression("A", 0.5);
  controller->LogAdsImpression("A", 0.25);
  EXPECT_TRUE(analytics.EventsNamed("ad_impression_daily").empty());
  controller->LogAdsImpression("A", 0.25);
  auto fired = analytics.EventsNamed("ad_impression_daily");
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].parameters[1].value, AnalyticsValue(1.0));
  // Firing empties the totals and counts, so the next summary starts from zero.
  EXPECT_EQ(DataManager::Instance().cachedImpressionValue2, 0.0);
  EXPECT_TRUE(DataManager::Instance().cachedImpressionCounts->empty());

  controller->adImpressionDailyConfig.Condition = "OR";  // "<1" of B holds at once
  controller->LogAdsImpression("A", 0.1);
  EXPECT_EQ(analytics.EventsNamed("ad_impression_daily").size(), 2u);
}

TEST_F(BootstrapTest, QuitPromptAnswerIsLogged) {
  std::function<void()> on_cancel;
  std::string message;
  // The static hook captures locals by reference, so it is set back to null before they go out of
  // scope.
  ApplicationController::showNoticeDialog = [&](const std::string&, const std::string& text, const std::string&,
                                                const std::string&, std::function<void()>, std::function<void()> cancel) {
    message = text;
    on_cancel = std::move(cancel);
  };
  controller->isAnalyticInited = true;
  controller->QuitPrompt();
  ASSERT_TRUE(on_cancel);
  // Cancelling is logged as option "False", since analytics receives booleans as text.
  on_cancel();
  ApplicationController::showNoticeDialog = nullptr;
  EXPECT_EQ(message, "UI/Quit Game?");  // the term itself when the table has no text
  auto quit = analytics.EventsNamed("quit_game");
  ASSERT_EQ(quit.size(), 1u);
  EXPECT_EQ(quit[0].parameters[1].value, AnalyticsValue(std::string("False")));
  EXPECT_EQ(analytics.EventsNamed("quit_game_screen").size(), 1u);
}

}  // namespace
}  // namespace gridlot
