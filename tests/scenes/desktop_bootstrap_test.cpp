// The desktop start-up without a window: the record, the logs and the notification schedule land
// in the data folder, the session is counted and saved when the application goes to the
// background, the back key on the home screen asks whether to quit and only Yes quits, and the
// field's, session's and screens' sounds reach the audio service, which pauses in the background.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "field/field_feedback.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/headless_driver.h"
#include "platform/services/localisation.h"
#include "platform/services/preferences_store.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "scenes/desktop_bootstrap.h"
#include "scenes/game_world.h"
#include "session/game_controller.h"
#include "session/session_feedback.h"
#include "ui/popup_notice_controller.h"
#include "ui/ui_audio.h"

namespace gridlot {
namespace {

namespace fs = std::filesystem;

// Reads a whole file into one string. A file that can't be opened yields an empty string and no
// error, so a log that was not written shows up as a failed search in the caller, which prints the
// text it looked through.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Owns the game in the parts a real start has: the bootstrap, the world with its engine, and a
// driver that steps that engine by hand. Each test calls Boot itself, and quits counts how often
// the game asked to close.
struct DesktopBootstrapTest : testing::Test {
  fs::path folder;
  std::unique_ptr<DesktopBootstrap> bootstrap;
  std::unique_ptr<GameWorld> world;
  std::unique_ptr<HeadlessDriver> driver;
  int quits = 0;

  // mkdtemp writes the unique name over the X's in place, so the pattern has to be a writable
  // array and not a literal. Input is static state shared between tests, hence the reset here and
  // again in TearDown.
  void SetUp() override {
    char pattern[] = "/tmp/gridlot_bootstrap_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    Input::Reset();
  }
  // The reverse of the order in Boot: the driver works on the world's engine and so goes before
  // the world, and the folder is deleted last, once the objects using it are gone.
  void TearDown() override {
    driver.reset();
    world.reset();
    bootstrap.reset();
    Input::Reset();
    fs::remove_all(folder);
  }

  // The game on its home screen, its record and logs in the test's folder.
  void Boot() {
    // A failed ASSERT leaves just this function, not the test that called it. That is why the
    // tests wrap Boot in ASSERT_NO_FATAL_FAILURE, without which they would run on with null
    // pointers.
    auto opened = DesktopBootstrap::Open({BootstrapMode::Headless, GRIDLOT_ASSETS_DIR, folder});
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    bootstrap = std::move(opened).Value();
    world = std::make_unique<GameWorld>();
    driver = std::make_unique<HeadlessDriver>(world->engine(), 1.0f / 60.0f);
    // The quit callback only counts, so a test can go on after Yes and check that it was called
    // exactly once.
    bootstrap->CreateServiceObjects([this] { ++quits; });
    bootstrap->BuildGame();
    // StartStage is set by the game during its start, so frames are run until it turns true; if
    // that takes more than 5 seconds of driver time, the boot counts as failed.
    ASSERT_TRUE(driver->RunUntil([] { return GameController::StartStage; }, 5.0));
    driver->Advance(3.0);  // analytics ready and the held-back events sent
  }

  // Opens a store of its own on the folder, so the answer is what was really written and not what
  // the running game holds in memory. A store that won't open, or text that is not a JSON object,
  // gives nullopt; a record without the counter gives -1. Neither can be mistaken for a count of
  // 0.
  std::optional<int> StoredSessions() const {
    auto store = SqlitePreferencesStore::Open(folder);
    if (!store) return std::nullopt;
    nlohmann::json record = nlohmann::json::parse(store.Value()->GetString("Data"), nullptr, false);
    if (!record.is_object()) return std::nullopt;
    return record.value("countSessionPlayed", -1);
  }

  // Presses and releases in the middle of the widget with a frame after each, so the press is
  // handled before the release arrives. A rect starting at x 100 with width 80 is tapped at 140.
  void TapCentreOf(const Component* widget) {
    const Rect rect = widget->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    const float x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
    Input::InjectPointerDown(x, y);
    driver->Frame();
    Input::InjectPointerUp(x, y);
    driver->Frame();
  }
};

TEST_F(DesktopBootstrapTest, RecordAndLogsLiveInTheDataFolderAndTheSessionIsSavedInTheBackground) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  EXPECT_EQ(bootstrap->dataFolder(), folder);
  EXPECT_EQ(StoredSessions(), 0) << "the fresh record is saved at once, before the session is counted";

  // No frame runs between these calls and the next read of the store, so the save has to happen
  // inside the calls themselves; it can't be left to a later update.
  world->engine().SendApplicationFocus(false);
  world->engine().SendApplicationPause(true);
  EXPECT_EQ(StoredSessions(), 1) << "going to the background saves the counted session";
  EXPECT_TRUE(fs::exists(folder / "notifications.json")) << "the invitations back are scheduled";

  const std::string analytics = ReadFile(folder / "analytics.jsonl");
  // One event goes to two services that share a log file, so the two searches differ in the
  // service name alone.
  EXPECT_NE(analytics.find(R"("service":"analytics","event":"home_screen")"), std::string::npos) << analytics;
  EXPECT_NE(analytics.find(R"("service":"engine_analytics","event":"home_screen")"), std::string::npos) << analytics;
}

TEST_F(DesktopBootstrapTest, BackKeyOnTheHomeScreenAsksBeforeQuitting) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  PopupNoticeController* notice = PopupNoticeController::instance();
  ASSERT_NE(notice, nullptr);
  // A fresh game opens with the day's reward: the first press takes it.
  Input::InjectBackKey();
  driver->Advance(2.0);
  ASSERT_FALSE(PopupNoticeController::isShowing());
  // The ASSERT inside returns from the lambda alone, so the calls below are wrapped as Boot is.
  // The text is compared with the localised string for the key, which keeps the test independent
  // of the language.
  const auto ask = [&] {
    Input::InjectBackKey();
    driver->Advance(1.0);
    ASSERT_TRUE(PopupNoticeController::isShowing());
    EXPECT_EQ(notice->_message->text, Localisation::Instance().Get("UI/Quit Game?"));
  };

  ASSERT_NO_FATAL_FAILURE(ask());
  TapCentreOf(notice->_buttonCancel.get());
  driver->Advance(1.0);
  EXPECT_FALSE(PopupNoticeController::isShowing());
  EXPECT_EQ(quits, 0) << "No keeps the game running";

  ASSERT_NO_FATAL_FAILURE(ask());
  TapCentreOf(notice->_buttonOk.get());
  driver->Advance(1.0);
  EXPECT_EQ(quits, 1) << "Yes quits";
  const std::string analytics = ReadFile(folder / "analytics.jsonl");
  // Both answers are looked for at the end: No must have logged option False and Yes option True,
  // with the level and the option written as strings.
  EXPECT_NE(analytics.find(R"("event":"quit_game","params":{"level":"0","option":"False"})"), std::string::npos)
      << analytics;
  EXPECT_NE(analytics.find(R"("event":"quit_game","params":{"level":"0","option":"True"})"), std::string::npos)
      << analytics;
}

TEST_F(DesktopBootstrapTest, GameSoundsReachTheAudioServiceWhichPausesInTheBackground) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  AudioService& audio = AudioService::Instance();
  ASSERT_TRUE(audio.IsInitialised());
  EXPECT_EQ(audio.BackendName(), "silent") << "headless runs never open a sound device";
  // The start-up may have left sounds playing, so the three below are measured as a difference
  // from this count. No frame runs in between that could end a voice.
  const int before = audio.Mixer().ActiveVoiceCount();
  FieldFeedback::Play(FieldSound::Horn);
  SessionFeedback::Play(SessionSound::Fireworks);
  UiAudio::PlayButtonSound();
  EXPECT_EQ(audio.Mixer().ActiveVoiceCount(), before + 3);

  world->engine().SendApplicationPause(true);
  EXPECT_TRUE(audio.IsPaused());
  world->engine().SendApplicationPause(false);
  EXPECT_FALSE(audio.IsPaused());
}

}  // namespace
}  // namespace gridlot
