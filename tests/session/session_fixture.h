#pragma once
// The real game scene with its screens (HUD, end-of-level popups, power-ups, tutorial overlay,
// feature panels), an in-memory player record, recorded analytics and session sounds, and the
// English texts. Levels are written in code against the shipped kinds.
//
//   TEST_F(SessionTest, ...) { Play(LevelBuilder({6, 8}).Car("Car1x2", {2, 5}, 0).Build()); ... }
//   for (const Case& test : cases) { SessionGame session(test.mode); session.Play(test.level); ... }
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/application_controller.h"
#include "content/level.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "platform/services/analytics.h"
#include "platform/services/localisation.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"
#include "scenes/session_screens.h"
#include "session/game_controller.h"
#include "session/session_feedback.h"
#include "session/ui_touch_handler.h"
#include "support/game_harness.h"

namespace gridlot {

class SessionFeedbackRecorder final : public SessionFeedback {
 public:
  void PlaySound(SessionSound sound) override { sounds.push_back(sound); }
  void Vibrate() override { ++vibrations; }
  int Count(SessionSound sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }

  std::vector<SessionSound> sounds;
  int vibrations = 0;
};

// The record's and the services' lifetime: set up first, torn down last.
struct SessionServices {
  MemoryPreferencesStore preferences;
  RecordingAnalytics analytics;
  SessionFeedbackRecorder feedback;

  SessionServices() {
    DataManagerServices record;
    record.preferences = &preferences;
    DataManager::UseServices(record);
    AppServices slots;
    slots.analytics = &analytics;
    AppServices::Install(slots);
    SessionFeedback::Register(&feedback);
    const Status loaded = Localisation::Instance().Load(Localisation::LanguageFile(GRIDLOT_ASSETS_DIR, "en"));
    EXPECT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
  }
  ~SessionServices() {
    SessionFeedback::Unregister(&feedback);
    DataManager::ClearStatics();
    AppServices::Install({});
  }
};

// One game with its screens and services; tables of cases make one per case.
struct SessionGame {
  SessionServices services;
  GameHarness game;

  explicit SessionGame(GameMode mode = GameMode::NormalLevel) {
    GameController::gameMode = mode;  // the controller starts in it; reset when it goes
    ApplicationController::Instance()->isAnalyticInited = true;  // events go out at once
    game.play().withScreens = true;
  }

  // Boots the level with its screens and leaves the home screen.
  void Play(const Level& level) { game.Play(game.Keep(level)); }
  void Boot(const Level& level) { game.Boot(game.Keep(level)); }
  // Swipes and waits until the field is still.
  bool SwipeAndSettle(Vector2Int placement, Direction direction) {
    const bool accepted = game.Swipe(placement, direction);
    game.RunUntilQuiet();
    return accepted;
  }

  GameController& controller() const { return *GameController::instance; }
  const SessionScreens& screens() { return game.play().scene().screens; }
  DataManager& record() const { return DataManager::Instance(); }
  std::vector<RecordingAnalytics::Event> Events(const std::string& name) const {
    return services.analytics.EventsNamed(name);
  }
};

// The text form of an event's parameter, or "(absent)".
inline std::string Parameter(const RecordingAnalytics::Event& event, const std::string& name) {
  for (const auto& parameter : event.parameters) {
    if (parameter.name == name) return AnalyticsValueText(parameter.value);
  }
  return "(absent)";
}

inline std::vector<std::string> ParameterNames(const RecordingAnalytics::Event& event) {
  std::vector<std::string> names;
  for (const auto& parameter : event.parameters) names.push_back(parameter.name);
  return names;
}

struct SessionTest : testing::Test {
  SessionGame session;
  GameHarness& game = session.game;
  SessionServices& services = session.services;

  void Play(const Level& level) { session.Play(level); }
  void Boot(const Level& level) { session.Boot(level); }
  bool SwipeAndSettle(Vector2Int placement, Direction direction) { return session.SwipeAndSettle(placement, direction); }
  GameController& controller() const { return session.controller(); }
  const SessionScreens& screens() { return session.screens(); }
  DataManager& record() const { return session.record(); }
  std::vector<RecordingAnalytics::Event> Events(const std::string& name) const { return session.Events(name); }
};

}  // namespace gridlot
