// The ad manager over a provider the test drives: what it forwards, what it counts and logs for
// each provider event, and the attribution tracker's callbacks as log lines.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/application_controller.h"
#include "app/attribution_callbacks.h"
#include "app/firebase_init.h"
#include "app/zr_mobile_ads_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/headless_driver.h"
#include "platform/services/log.h"
#include "progress/data_manager.h"

namespace gridlot {
namespace {

// Keeps the settings and callbacks it is given, so a test can raise provider events itself through
// the events member. Showing a video only notes the placement; nothing opens, fails or closes
// until the test says so.
class FakeProvider final : public RewardedVideoProvider {
 public:
  std::string Name() const override { return "fake"; }
  void Init(const RewardedVideoSettings& given, RewardedVideoEvents given_events) override {
    settings = given;
    events = std::move(given_events);
    // Reports readiness from inside Init, before the caller's Init has returned.
    events.sdkInitialised();
  }
  bool IsRewardedVideoAvailable() const override { return available; }
  void ShowRewardedVideo(const std::string& placement) override { shown.push_back(placement); }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

  RewardedVideoSettings settings;
  RewardedVideoEvents events;
  bool available = true;
  std::vector<std::string> shown;
  std::vector<bool> pauses;
};

// The provider and services must be in place before Init, which hands over the settings and logs
// the tracking status. The destructor takes back the static pointers while the members they refer
// to still exist.
struct RewardedAdsTest : testing::Test {
  RewardedAdsTest() {
    FirebaseInit::ResetForTests();
    AnalyticsFlags::isFirebaseInitialized = true;
    AppServices::Install({.analytics = &analytics});
    ApplicationController::Instance()->isAnalyticInited = true;  // events go out at once
    ZrMobileAdsManager::UseProvider(&provider);
    ZrMobileAdsManager::deviceModelAndName = [] { return std::string("desktop test"); };
    ads = ZrMobileAdsManager::Instance();
    ads->Init();
    driver.Frame();  // the provider's start is posted to the main thread
  }
  ~RewardedAdsTest() override {
    ZrMobileAdsManager::UseProvider(nullptr);
    ZrMobileAdsManager::deviceModelAndName = nullptr;
    ApplicationController::ClearInstance();
    AppServices::Install({});
    FirebaseInit::ResetForTests();
  }

  // Returns the latest event of that name, or nothing when none was logged. In a loop this picks
  // the event of the current pass.
  std::optional<RecordingAnalytics::Event> Last(const std::string& name) const {
    const std::vector<RecordingAnalytics::Event> named = analytics.EventsNamed(name);
    if (named.empty()) return std::nullopt;
    return named.back();
  }
  static bool HasParameter(const RecordingAnalytics::Event& event, const std::string& name) {
    for (const auto& parameter : event.parameters) {
      if (parameter.name == name) return true;
    }
    return false;
  }

  Engine engine;
  HeadlessDriver driver{engine, 1.0f / 60};
  RecordingAnalytics analytics;
  FakeProvider provider;
  ZrMobileAdsManager* ads = nullptr;
};

TEST_F(RewardedAdsTest, TheProviderStartsWithTheGamesSettings) {
  EXPECT_TRUE(ads->isInitialized);
  EXPECT_EQ(provider.settings.metaData.at("do_not_sell"), "false");
  EXPECT_EQ(provider.settings.metaData.at("is_child_directed"), "false");
  EXPECT_EQ(provider.settings.metaData.at("Pangle_COPPA"), "0");
  EXPECT_TRUE(provider.settings.consent);
  // Only checked for presence, as the test does not fix its value.
  EXPECT_FALSE(provider.settings.userId.empty());
  EXPECT_EQ(provider.settings.appKey, ads->appIdAndroid);
  ASSERT_EQ(analytics.UserProperties().size(), 1u);
  EXPECT_EQ(analytics.UserProperties()[0].first, "app_tracking_status");
  EXPECT_EQ(analytics.UserProperties()[0].second, "0");
}

// The remote value "1" or a video on screen each suffices to hold the calls back. When they are
// forwarded, both the pause and the resume arrive, in that order.
TEST_F(RewardedAdsTest, PausesAreForwardedUnlessTheRemoteValueSaysNotOrAVideoIsOnScreen) {
  struct Case {
    const char* dontCallPause;
    bool videoOnScreen;
    bool forwarded;
  };
  for (const Case& c : {Case{"0", false, true}, Case{"1", false, false}, Case{"0", true, false}}) {
    SCOPED_TRACE(std::string(c.dontCallPause) + (c.videoOnScreen ? ", video" : ""));
    provider.pauses.clear();
    // Injected in each pass, so a case does not depend on the value left by the one before.
    FirebaseInit::InjectFetchedValues({{FireBaseRemoteConfigKey::kDontCallIronSourcePause, c.dontCallPause}});
    ZrMobileAdsManager::SetShowingFullScreenAds(c.videoOnScreen);
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    // Cleared before the check, so the static flag does not stay set for the next case.
    ZrMobileAdsManager::SetShowingFullScreenAds(false);
    const std::vector<bool> expected = c.forwarded ? std::vector<bool>{true, false} : std::vector<bool>{};
    EXPECT_EQ(provider.pauses, expected);
  }
}

TEST_F(RewardedAdsTest, TheThemeIsReportedOnlyWhenOneWasGiven) {
  for (const bool themed : {false, true}) {
    SCOPED_TRACE(themed);
    // The theme is optional; without one the parameter must be absent, not present with an empty
    // value.
    ads->ShowRewardedVideo([] {}, "double_reward", themed ? std::optional<std::string>("gold") : std::nullopt);
    provider.events.opened();
    provider.events.closed();
    // Gives the work that follows closing time to run before rv_finish is looked up.
    driver.Advance(0.6);
    ASSERT_TRUE(Last("rv_show"));
    EXPECT_EQ(HasParameter(*Last("rv_show"), "theme_popup"), themed);
    ASSERT_TRUE(Last("rv_finish"));
    EXPECT_EQ(HasParameter(*Last("rv_finish"), "theme_popup"), themed);
  }
  // One show was counted for each of the two passes.
  EXPECT_EQ(DataManager::Instance().numberOfRewardedVideoShow, 2);
}

TEST_F(RewardedAdsTest, AFailedShowFreesTheScreenAtOnceAndIsCountedWithTheProvidersReason) {
  bool rewarded = false;
  ads->ShowRewardedVideo([&rewarded] { rewarded = true; }, "out_of_hint");
  // The placement reaches the provider unchanged.
  ASSERT_EQ(provider.shown, std::vector<std::string>{"out_of_hint"});
  EXPECT_TRUE(ZrMobileAdsManager::isShowingFullScreenAds());
  // The on-screen flag falls inside the callback itself, while the counter and the log event are
  // checked after the next frame. Were the flag to wait as well, the game would go on believing a
  // video covers the screen.
  provider.events.showFailed("no fill");
  EXPECT_FALSE(ZrMobileAdsManager::isShowingFullScreenAds()) << "before the main thread runs the rest";
  driver.Frame();
  EXPECT_EQ(DataManager::Instance().numberOfRewardedVideoShowFailed, 1);
  const std::optional<RecordingAnalytics::Event> failed = Last("rv_show_failed");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->parameters.back().name, "log");
  // The provider's reason travels as the event's last parameter.
  EXPECT_EQ(failed->parameters.back().value, AnalyticsValue(std::string("no fill")));
  EXPECT_FALSE(rewarded);
}

// Availability is asked before anything is shown, so the provider gets no call and the flag stays
// down. Counting and logging happen within the call, with no frame run.
TEST_F(RewardedAdsTest, AnUnavailableVideoIsCountedAsNotReadyAndNothingIsShown) {
  provider.available = false;
  ads->ShowRewardedVideo([] {}, "skin_coin_earned");
  EXPECT_TRUE(provider.shown.empty());
  EXPECT_FALSE(ZrMobileAdsManager::isShowingFullScreenAds());
  EXPECT_EQ(DataManager::Instance().numberOfRewardedVideoNotReady, 1);
  ASSERT_TRUE(Last("rv_not_ready"));
  // Numbers reach this service as text, hence "1".
  EXPECT_EQ(Last("rv_not_ready")->parameters[0].value, AnalyticsValue(std::string("1")));
}

// A field left empty yields no line: the failure sets no timestamp, so none is listed. The retry
// line belongs to the failure alone and prints the boolean as "True".
TEST(AttributionCallbacks, EachCallbackNamesTheFieldsThatArePresent) {
  AttributionInfo attribution;
  attribution.trackerName = "Organic";
  attribution.adid = "a1";
  AttributionSessionInfo failure;
  failure.message = "offline";
  failure.willRetry = true;
  AttributionSessionInfo success;
  success.timestamp = "2026-12-26T05:00:00Z";
  success.jsonResponse = "{}";
  struct Case {
    std::vector<std::string> lines, expected;
  } cases[] = {
      {AttributionChangedLines(attribution), {"Attribution changed!", "Tracker name: Organic", "ADID: a1"}},
      {SessionFailureLines(failure), {" Session tracking failed!", " Message: offline", " WillRetry: True"}},
      {SessionSuccessLines(success),
       {" Session tracked successfully!", " Timestamp: 2026-12-26T05:00:00Z", " JsonResponse: {}"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lines, c.expected);
  // The capture has to exist before the lines are logged, as it is what the count reads.
  ScopedLogCapture log;
  LogAttributionLines(cases[0].lines);
  EXPECT_EQ(log.Count(LogLevel::Info, "[Attribution]Tracker name: Organic"), 1u);
}

// The tools' values answer for their two keys at once, without a fetch, and other keys give the
// defaults.
TEST(AuthoringRemoteValues, TheToolsServeTheTestValuesAtOnceAndTheDefaultsOtherwise) {
  FirebaseInit::ResetForTests();
  FirebaseInit::UseAuthoringTools(FirebaseInit::TestValues{R"({"max_noti_per_day":1})", R"({"Condition":"OR"})"});
  // Injected after the tools are switched on, to show that 99 does not replace the default 10.
  FirebaseInit::InjectFetchedValues({{FireBaseRemoteConfigKey::kLevelUnlockChallenge, "99"}});
  EXPECT_EQ(FirebaseInit::GetValueRemoteConfig(FireBaseRemoteConfigKey::kNotificationConfig),
            R"({"max_noti_per_day":1})");
  EXPECT_EQ(FirebaseInit::GetValueRemoteConfig(FireBaseRemoteConfigKey::kAdImpressionDailyConfig),
            R"({"Condition":"OR"})");
  EXPECT_EQ(FirebaseInit::GetValueRemoteConfig(FireBaseRemoteConfigKey::kLevelUnlockChallenge), "10")
      << "a fetched value plays no part in the tools";
  // The reset also leaves the tools' mode, so later tests see ordinary remote values again.
  FirebaseInit::ResetForTests();
  EXPECT_FALSE(FirebaseInit::inAuthoringTools());
}

// The log may say that a key is set but must not contain the key itself. Both platforms' keys are
// checked, whichever one the running platform uses.
TEST(AdQualityManager, StartsOnceAndKeepsItsAppKeyOutOfTheLog) {
  Engine engine;
  HeadlessDriver driver{engine, 1.0f / 60};
  ScopedLogCapture log;
  ZrAdQualityManager* quality = GameObject::Create("AdQuality")->AddComponent<ZrAdQualityManager>();
  // One frame is enough for the component to start, and the start must be logged exactly once.
  driver.Frame();
  ASSERT_TRUE(quality->started());
  EXPECT_EQ(log.Count(LogLevel::Info, "[AdQuality] started"), 1u);
  EXPECT_TRUE(log.Contains("app key set"));
  EXPECT_FALSE(log.Contains(quality->adQualityAndroid));
  EXPECT_FALSE(log.Contains(quality->adQualityIos));
}

}  // namespace
}  // namespace gridlot
