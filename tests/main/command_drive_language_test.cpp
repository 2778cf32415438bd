// The game's language as a player meets it through `gridlot drive`: chosen with --language
// (which `gridlot play` checks as well), kept by a choice of the player's across restarts, and
// changed while the game runs without a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_language.h"
#include "drive_run.h"
#include "main/command_run.h"
#include "main/commands.h"
#include "main/drive_session.h"

namespace gridlot {
namespace {

using nlohmann::json;
using testing_drive::Contains;
using testing_drive::Drive;
using testing_drive::DriveRun;
using testing_drive::TemporaryFolder;

TEST(CommandDriveLanguage, TheLanguageFlagShowsTheHomeScreenInThatLanguage) {
  struct {
    const char* code;
    const char* caption;
    const char* prompt;
  } cases[] = {
      {"en", "LEVEL 1", "Tap to play"},           {"de", "LEVEL 1", "Tippen zum Spielen"},
      {"fr", "NIVEAU 1", "Touche pour jouer"},    {"zh-CN", "第 1 关", "点击开始"},
      {"ru", "УРОВЕНЬ 1", "Нажми, чтобы играть"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.code);
    TemporaryFolder data;
    const DriveRun run = Drive(data, "state\n", {"--language", test.code});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_TRUE(Contains(run.states[0]["texts"], test.caption)) << run.states[0]["texts"];
    EXPECT_TRUE(Contains(run.states[0]["texts"], test.prompt)) << run.states[0]["texts"];
  }
  TemporaryFolder data;
  const DriveRun unknown = Drive(data, "state\n", {"--language", "tlh"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("--language: unknown language 'tlh': the game has en, es, de"), std::string::npos)
      << unknown.err;
}

TEST(CommandPlayLanguage, AnUnknownCodeOrOneWithThePreviewIsRefusedBeforeAWindowOpens) {
  const CommandRun unknown = RunCommand(RunPlay, {"--language", "xx"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("gridlot play: --language: unknown language 'xx'"), std::string::npos) << unknown.err;
  const CommandRun preview = RunCommand(RunPlay, {"--preview", "--language", "de"});
  EXPECT_EQ(preview.exitCode, 2);
  EXPECT_NE(preview.err.find("--language does not go with --preview"), std::string::npos) << preview.err;
}

// A choice made while the game runs shows on the screen that is up, in the frame after it, and
// the next start keeps it; --language wins over it for one run and leaves it stored.
TEST(CommandDriveLanguage, AChoiceWhileTheGameRunsShowsAtOnceAndIsKeptForTheNextStart) {
  TemporaryFolder data;
  {
    DriveOptions options;
    options.assetsFolder = GRIDLOT_ASSETS_DIR;
    options.dataFolder = data.path;
    auto opened = DriveSession::Open(options);
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    DriveSession& session = *opened.Value();
    std::vector<std::string> states;
    // The day's first start offers the daily reward over the home screen.
    ASSERT_TRUE(session.RunLines("wait 0.5\nclose DailyPremiumRewardController\nsettle\nstate", &states).IsOk());
    ASSERT_TRUE(Contains(json::parse(states.back())["texts"], "Tap to play"));
    ASSERT_TRUE(GameLanguage::Choose("ru").IsOk());
    ASSERT_TRUE(session.RunLines("wait 0.02\nstate", &states).IsOk());
    const json texts = json::parse(states.back())["texts"];
    EXPECT_TRUE(Contains(texts, "УРОВЕНЬ 1")) << texts;
    EXPECT_TRUE(Contains(texts, "Нажми, чтобы играть")) << texts;
    EXPECT_FALSE(Contains(texts, "Tap to play")) << texts;
    // Into the level: the counters and captions of the HUD follow the next choice too.
    ASSERT_TRUE(session.RunLines("swipe 3,4:down\nsettle").IsOk());
    ASSERT_TRUE(GameLanguage::Choose("es").IsOk());
    ASSERT_TRUE(session.RunLines("wait 0.02\nstate", &states).IsOk());
    EXPECT_TRUE(Contains(json::parse(states.back())["texts"], "NIVEL 1")) << json::parse(states.back())["texts"];
    session.Leave();
  }
  const DriveRun again = Drive(data, "state\n");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(Contains(again.states.at(0)["texts"], "Toca para jugar")) << again.states.at(0)["texts"];
  const DriveRun forced = Drive(data, "state\n", {"--language", "en"});
  EXPECT_TRUE(Contains(forced.states.at(0)["texts"], "Tap to play")) << forced.states.at(0)["texts"];
  const DriveRun stored = Drive(data, "state\n");
  EXPECT_TRUE(Contains(stored.states.at(0)["texts"], "Toca para jugar")) << stored.states.at(0)["texts"];
}

// The player's way: the gear, then the language row, pressed as a finger does. The popup and the
// HUD under it are in the next language in the frame of the press, and a restart keeps it.
TEST(CommandDriveLanguage, TheSettingsLanguageRowTurnsTheTextsOnScreenAtOnce) {
  TemporaryFolder data;
  const DriveRun run = Drive(data,
                             "settle\nclose DailyPremiumRewardController\nsettle\ntap btnSetting\nsettle\nstate\n"
                             "tap btnLanguage\nstate\ntap btnLanguage\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 3u);
  struct {
    std::vector<const char*> shown;
    const char* gone;
  } expected[] = {
      {{"Settings", "Sound", "Vibration", "Language", "English", "LEVEL 1"}, "Ajustes"},
      {{"Ajustes", "Sonido", "Vibración", "Idioma", "Español", "NIVEL 1"}, "Settings"},
      {{"Einstellungen", "Ton", "Vibration", "Sprache", "Deutsch", "LEVEL 1"}, "Ajustes"},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const json& texts = run.states[i]["texts"];
    for (const char* text : expected[i].shown) EXPECT_TRUE(Contains(texts, text)) << text << " in " << texts;
    EXPECT_FALSE(Contains(texts, expected[i].gone)) << texts;
  }
  const DriveRun again = Drive(data, "state\n");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(Contains(again.states.at(0)["texts"], "Tippen zum Spielen")) << again.states.at(0)["texts"];
}

}  // namespace
}  // namespace gridlot
