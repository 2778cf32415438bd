/*
 * Checks how the controller sends events on: queued until analytics is ready, converted for each
 * service, and matched against attribution rules. Events enter through LogEvent; the fixture's
 * recorders stand at the far end, and the driver moves time in steps of 0.05 s so that the queue's
 * delays can be checked to the frame. Readiness is a static flag, reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/application_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/headless_driver.h"

namespace gridlot {
namespace {

class RecordingAttribution : public AttributionTracker {
 public:
  // Copies the token, because a string_view does not own the text it refers to.
  void TrackEvent(std::string_view token) override { tokens.emplace_back(token); }
  void TrackRevenue(std::string_view, double, std::string_view) override {}
  std::vector<std::string> tokens;
};

// The services are installed before the controller is added and taken away before the recorders
// are destroyed. Resetting the flags first makes a test begin with analytics not ready.
struct EventLogTest : testing::Test {
  EventLogTest() {
    AnalyticsFlags::Reset();
    AppServices::Install({.analytics = &analytics, .engineAnalytics = &engineAnalytics, .attribution = &attribution});
    GameObject* object = GameObject::Create("app");
    controller = object->AddComponent<ApplicationController>();
  }
  ~EventLogTest() override {
    AppServices::Install({});
    AnalyticsFlags::Reset();
  }

  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const auto& event : analytics.Events()) names.push_back(event.name);
    return names;
  }

  Engine engine;
  HeadlessDriver driver{engine, 0.05f};
  RecordingAnalytics analytics;
  RecordingAnalytics engineAnalytics;
  RecordingAttribution attribution;
  ApplicationController* controller = nullptr;
};

// After the flag is seen the queue waits 1 s, which is 19 frames (0.95 s) with nothing sent and
// one more that sends "first". Later events follow every 10 frames: 0.45 s is still too early for
// "second", and 0.05 s more releases it.
TEST_F(EventLogTest, EventsWaitForAnalyticsThenGoOutHalfASecondApart) {
  controller->LogEvent("first");
  controller->LogEvent("second", AnalyticsParameters{{"level", int64_t{3}}});
  controller->LogEvent("third");
  driver.Advance(2.0);
  EXPECT_TRUE(SentNames().empty());  // analytics not ready: nothing is lost, nothing sent

  AnalyticsFlags::isFirebaseInitialized = true;
  driver.Frame();               // the flag is seen
  driver.Advance(0.95);
  EXPECT_TRUE(SentNames().empty());
  driver.Frame();               // 1 s after the flag
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"first"}));
  controller->LogEvent("late");  // joins the queue while it drains
  driver.Advance(0.45);
  EXPECT_EQ(SentNames().size(), 1u);
  driver.Advance(0.05);
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"first", "second"}));
  driver.Advance(1.0);
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"first", "second", "third", "late"}));
  EXPECT_TRUE(controller->isAnalyticInited);
  // Once the queue has drained and isAnalyticInited is set, an event goes out within the call,
  // with no frame needed.
  controller->LogEvent("direct");
  EXPECT_EQ(SentNames().back(), "direct");
}

TEST_F(EventLogTest, ParametersReachBothServicesInTheirForms) {
  // With the third argument true the event is sent during the call and also reaches the engine's
  // analytics, although analytics was not marked ready.
  controller->LogEvent("quit_game", AnalyticsParameters{{"level", int64_t{12}}, {"option", true}}, true);
  ASSERT_EQ(engineAnalytics.Events().size(), 1u);
  // The engine's service keeps the typed value, while the other one gets text: 12 becomes "12" and
  // true becomes "True".
  EXPECT_EQ(engineAnalytics.Events()[0].parameters[1].value, AnalyticsValue(true));
  ASSERT_EQ(analytics.Events().size(), 1u);
  EXPECT_EQ(analytics.Events()[0].parameters[0].value, AnalyticsValue(std::string("12")));
  EXPECT_EQ(analytics.Events()[0].parameters[1].value, AnalyticsValue(std::string("True")));
}

// Values that are numbers on both sides compare as numbers, so "10.0" equals "10"; others, such as
// "easy", compare as text. A rule without a parameter name fires on the event name alone, and a
// missing parameter, an unknown operator or an empty token yields nothing. Tokens come out in rule
// order, hence "any" before "text".
TEST_F(EventLogTest, AttributionRules) {
  auto rules = ParseAppsflyerEventConfigs(R"([
    {"eventName":"hint_used","paramName":"level","paramValue":"10","comparisonMethod":">","adjustEventToken":"gt"},
    {"eventName":"hint_used","paramName":"level","paramValue":"10","comparisonMethod":"=","adjustEventToken":"eq"},
    {"eventName":"game_start","adjustEventToken":"any"},
    {"eventName":"game_start","paramName":"mode","paramValue":"easy","comparisonMethod":"=","adjustEventToken":"text"},
    {"eventName":"game_start","paramName":"level","paramValue":"3","comparisonMethod":"~","adjustEventToken":"never"},
    {"eventName":"game_start","paramName":"level","comparisonMethod":"=","adjustEventToken":""}])");
  ASSERT_TRUE(rules.IsOk());
  controller->appsflyerEventConfigs = rules.Value();
  // Skips the queue, so the tokens can be read straight after LogEvent.
  controller->isAnalyticInited = true;
  struct Case {
    std::string event;
    AnalyticsParameters parameters;
    std::vector<std::string> tokens;
  } cases[] = {
      {"hint_used", {{"level", int64_t{12}}}, {"gt"}},
      {"hint_used", {{"level", int64_t{10}}}, {"eq"}},
      {"hint_used", {{"level", std::string("10.0")}}, {"eq"}},
      {"hint_used", {{"stage", int64_t{12}}}, {}},
      {"game_start", {{"mode", std::string("easy")}}, {"any", "text"}},
      {"game_start", {{"level", int64_t{3}}}, {"any"}},
  };
  for (const auto& test_case : cases) {
    attribution.tokens.clear();
    controller->LogEvent(test_case.event, test_case.parameters);
    EXPECT_EQ(attribution.tokens, test_case.tokens) << test_case.event;
  }
  attribution.tokens.clear();
  controller->LogEvent("game_start");  // no parameters: only the rule without a name fires
  EXPECT_EQ(attribution.tokens, (std::vector<std::string>{"any"}));
  // An object where a list is expected parses to no rules.
  EXPECT_TRUE(ParseAppsflyerEventConfigs("{}").Value().empty());
}

// A second controller must give way to the first: after a scene load and one frame a single one is
// left, and Instance() still returns the original pointer.
TEST_F(EventLogTest, OneInstanceAcrossScenes) {
  EXPECT_EQ(ApplicationController::Instance(), controller);
  GameObject::Create("second")->AddComponent<ApplicationController>();
  engine.LoadScene();
  driver.Frame();
  EXPECT_EQ(engine.FindObjectsOfType<ApplicationController>().size(), 1u);
  EXPECT_EQ(ApplicationController::Instance(), controller);
}

}  // namespace
}  // namespace gridlot
