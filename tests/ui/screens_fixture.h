#pragma once
// A fresh engine stepped at 50 frames a second (0.02 s a frame, so waits land on whole frames),
// the real English texts, an in-memory player record, recorded analytics, an event system with
// a recording play field, a back-key dispatcher and a canvas for screens built in a test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/application_controller.h"
#include "content/game_mode.h"
#include "platform/engine/engine.h"
#include "platform/engine/headless_driver.h"
#include "platform/services/analytics.h"
#include "platform/services/localisation.h"
#include "platform/services/preferences_store.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_builder.h"
#include "progress/data_manager.h"
#include "session/game_controller.h"
#include "session/screen_session_calls.h"
#include "support/recorded_meta_game.h"
#include "ui/game_ui_controller.h"
#include "ui/press_back_key_controller.h"

namespace gridlot {

class RecordingPlayField : public PlayFieldTouchListener {
 public:
  void OnPress(Vector2) override { calls.push_back("press"); }
  void OnDrag(Vector2) override { calls.push_back("drag"); }
  void OnRelease(Vector2) override { calls.push_back("release"); }
  std::vector<std::string> calls;
};

struct ScreensFixture : testing::Test {
  static constexpr float kFrameSeconds = 0.02f;

  MemoryPreferencesStore preferences;
  RecordingAnalytics analytics;
  RecordingAnalytics engineAnalytics;
  Engine engine;
  HeadlessDriver driver{engine, kFrameSeconds};
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
  PressBackKeyController* backKey = nullptr;
  RecordingPlayField field;

  ScreensFixture() {
    Input::Reset();
    recorded::Install();
    // The screens read the session through its registered calls, as in the game, even when a
    // test builds no game controller.
    PlaySessionCalls::Register(&ScreenSessionCalls::Shared());
    const Status loaded = Localisation::Instance().Load(Localisation::LanguageFile(GRIDLOT_ASSETS_DIR, "en"));
    EXPECT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
    DataManagerServices recordServices;
    recordServices.preferences = &preferences;
    DataManager::UseServices(recordServices);
    AppServices serviceSlots;
    serviceSlots.analytics = &analytics;
    serviceSlots.engineAnalytics = &engineAnalytics;
    AppServices::Install(serviceSlots);
    ApplicationController::Instance()->isAnalyticInited = true;  // events go out at once
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    events->SetPlayFieldListener(&field);
    backKey = GameObject::Create("BackKey")->AddComponent<PressBackKeyController>();
    canvas = UiBuilder::MakeCanvas("Screens", 5);
  }
  ~ScreensFixture() override {
    GameController::instance = nullptr;
    GameController::gameMode = GameMode::NormalLevel;
    GameController::currentChallengeId = 0;
    PlaySessionCalls::Unregister(&ScreenSessionCalls::Shared());
    recorded::Uninstall();
    GameUIController::ClearStatics();
    DataManager::ClearStatics();
    AppServices::Install({});
    Input::Reset();
  }

  UiBuilder ui() const { return UiBuilder(canvas); }
  DataManager& record() { return DataManager::Instance(); }

  void Seconds(double seconds) { driver.Advance(seconds); }
  void BackKey() {
    Input::InjectBackKey();
    driver.Frame();
  }
  // Press and release at a screen point (the headless screen is 1080 x 1920, canvas pixels).
  void Tap(Vector2 screen) {
    Input::InjectPointerDown(screen.x, screen.y);
    driver.Frame();
    Input::InjectPointerUp(screen.x, screen.y);
    driver.Frame();
  }
  // The centre of a widget on screen.
  static Vector2 CentreOf(const Component* widget) {
    const Rect rect = widget->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
  }

  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& event : analytics.Events()) names.push_back(event.name);
    return names;
  }
  // The text form of an event's parameter, or "" when absent.
  static std::string Parameter(const RecordingAnalytics::Event& event, const std::string& name) {
    for (const auto& parameter : event.parameters) {
      if (parameter.name == name) return AnalyticsValueText(parameter.value);
    }
    return "";
  }
};

}  // namespace gridlot
