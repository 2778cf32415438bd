// gridlot drive on the shipped content: scripts that play the real game through the event
// system and the touch path, what `state` shows, and how a line that cannot be done fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <iomanip>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "drive_run.h"
#include "main/command_run.h"
#include "main/drive_script.h"
#include "main/drive_session.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"
#include "session/game_controller.h"

namespace gridlot {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_drive::Contains;
using testing_drive::Drive;
using testing_drive::DriveRun;
using testing_drive::SavedRecord;
using testing_drive::TakeTodaysDailyReward;
using testing_drive::TemporaryFolder;

// Level 1 as its tutorial shows it, then the win popup counting the stars.
constexpr const char* kLevelOneBySwipes =
    "swipe 3,4:down\n"
    "swipe 1,4:right\n"
    "swipe 1,1:up\n"
    "wait 2\n";

// Covers the parser alone, with no game running: first a script using many of the commands, then
// one bad line at a time with the text its error must hold.
TEST(DriveScript, ReadsEachCommandAndNamesWhatIsWrongWithABadLine) {
  const Result<std::vector<DriveCommand>> script = ParseDriveScript(
      "# a comment\n\nwait 1.5\ntap StorePanelController/OnCloseClicked\ntap btnClaim#2\nswipe 2,5:up\n"
      "set coin 5000\nclock 86400\nshot home.png\nclose PopupWinController\n");
  ASSERT_TRUE(script.IsOk()) << script.ErrorMessage();
  const std::vector<DriveCommand>& commands = script.Value();
  ASSERT_EQ(commands.size(), 8u);
  EXPECT_EQ(commands[0].line, 3);
  EXPECT_DOUBLE_EQ(commands[0].seconds, 1.5);
  EXPECT_EQ(commands[1].popup, "StorePanelController");
  EXPECT_EQ(commands[1].name, "OnCloseClicked");
  EXPECT_EQ(commands[2].name, "btnClaim");
  // The part after # becomes the index and is cut from the name, so btnClaim#2 is the name
  // btnClaim with index 2.
  EXPECT_EQ(commands[2].index, 2);
  EXPECT_EQ(commands[3].cell, (Vector2Int{2, 5}));
  EXPECT_EQ(commands[3].direction, Direction::up);
  EXPECT_EQ(commands[4].value, "5000");
  EXPECT_DOUBLE_EQ(commands[5].seconds, 86400);
  EXPECT_EQ(commands[7].kind, DriveCommand::Kind::Close);

  const struct {
    const char* line;
    const char* error;
  } bad[] = {
      {"jump 3", "unknown command 'jump'"},
      {"wait", "wait needs a number of seconds"},
      {"wait -1", "wait needs a number of seconds from 0 to 600"},
      {"wait soon", "'soon'"},
      {"tap", "tap needs the name of a widget"},
      {"tap btnNext#x", "'btnNext#x'"},
      {"tap a/b/c", "'a/b/c'"},
      {"swipe 2,5", "swipe needs X,Y:DIR"},
      {"swipe 2,5:north", "'2,5:north'"},
      {"set coin", "set needs a field of the player record and a value"},
      {"settle now", "settle takes nothing after it"},
      {"close", "close needs the class of a popup"},
  };
  for (const auto& [line, error] : bad) {
    // A good line goes first, so the error has to carry the real number, 2, which a parser that
    // reported 1 each time would fail.
    const Result<std::vector<DriveCommand>> parsed = ParseDriveScript(std::string("wait 1\n") + line + "\n");
    ASSERT_FALSE(parsed.IsOk()) << line;
    // rfind with start position 0 can match only at the very beginning, so comparing with 0 is a
    // test for a prefix.
    EXPECT_EQ(parsed.ErrorMessage().rfind("line 2: ", 0), 0u) << parsed.ErrorMessage();
    EXPECT_NE(parsed.ErrorMessage().find(error), std::string::npos) << line << " -> " << parsed.ErrorMessage();
  }
}

// The three states show the home screen, the win popup and the next level. CurrentLevelId counts
// from zero and trails the level shown by one: level 1 has 0, level 2 has 1.
TEST(CommandDrive, PlaysLevelOneToTheWinPopupAndOnThroughItsNextButton) {
  TemporaryFolder data;
  // A fresh game opens with the daily reward popup, so it is taken in advance; otherwise it would
  // lie over the home screen that the first state describes.
  TakeTodaysDailyReward(data);
  const DriveRun run = Drive(data, std::string("state\n") + kLevelOneBySwipes +
                                       "state\ntap PopupWinController/nextButton\nsettle\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 3u) << run.out;

  const json& home = run.states[0];
  EXPECT_EQ(home["mode"], "normal");
  EXPECT_EQ(home["level"], 1);
  EXPECT_EQ(home["home"], true);
  EXPECT_EQ(home["popups"], json::array());
  EXPECT_TRUE(Contains(home["texts"], "LEVEL 1")) << home["texts"];
  EXPECT_TRUE(Contains(home["texts"], "Tap to play")) << home["texts"];
  EXPECT_FALSE(Contains(home["texts"], "x0")) << "the power-ups' counts lie under their plus badges";
  EXPECT_EQ(home["record"]["CurrentLevelId"], 0);
  EXPECT_EQ(home["record"]["energy"], 5) << "the hearts' count is lifted to the top";
  EXPECT_EQ(home["settings"], (json{{"volume", 100}, {"vibration", true}}));

  const json& won = run.states[1];
  EXPECT_EQ(won["home"], false);
  // One turn for each of the three swipes; the wait after them adds none.
  EXPECT_EQ(won["turn"], 3);
  EXPECT_EQ(won["popups"], json::array({"PopupWinController"}));
  EXPECT_TRUE(Contains(won["texts"], "Level Complete!")) << won["texts"];
  EXPECT_TRUE(Contains(won["texts"], "Next")) << won["texts"];
  EXPECT_GT(won["time"].get<double>(), home["time"].get<double>());
  EXPECT_EQ(won["record"]["CurrentLevelId"], 0) << "the level counts once the player moves on";

  const json& next = run.states[2];
  EXPECT_EQ(next["popups"], json::array());
  EXPECT_EQ(next["level"], 2);
  EXPECT_EQ(next["file"], "levels/normal/level_002.json");
  EXPECT_TRUE(Contains(next["texts"], "LEVEL 2")) << next["texts"];
  EXPECT_EQ(next["record"]["CurrentLevelId"], 1);

  EXPECT_EQ(SavedRecord(data.path).CurrentLevelId, 1) << "the record is saved as on leaving the game";
}

TEST(CommandDrive, ATapOnACoveredWidgetFailsNamingTheCoverAndSavesNothingMore) {
  TemporaryFolder data;
  TakeTodaysDailyReward(data);
  const DriveRun run = Drive(data, std::string("set coin 777\n") + kLevelOneBySwipes + "tap btnSetting\nstate\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err.rfind("gridlot drive: line 6: tap: btnSetting is covered at its centre by Backdrop of "
                          "PopupWinController\n",
                          0),
            0u)
      << run.err;
  EXPECT_TRUE(run.states.empty()) << "the script stops at the failing line";
  EXPECT_EQ(SavedRecord(data.path).coin, 50) << "the coins set before the failing line are not saved";
}

TEST(CommandDrive, LinesThatCannotBeDoneNameTheLineAndTheReason) {
  // Each expected text ends with its line break, so comparing the start of the error output checks
  // the whole first line. Two cases swipe first because starting play is what makes btnHint stop
  // reacting and win refuse. The index after # counts from zero: btnSetting#1 asks for a second
  // widget where there is one.
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"set coins 5\n", "gridlot drive: line 1: the player record has no field 'coins'\n"},
      {"set missionData 5\n", "gridlot drive: line 1: the player record's field 'missionData' is not a number or a flag\n"},
      {"set coin lots\n", "gridlot drive: line 1: the player record's field 'coin' is a whole number, not 'lots'\n"},
      {"wait 1\ntap nextButton\n", "gridlot drive: line 2: tap: no visible widget named nextButton\n"},
      {"tap PopupWinController/nextButton\n",
       "gridlot drive: line 1: tap PopupWinController/nextButton: no popup PopupWinController is on screen (popups on "
       "screen: none)\n"},
      {"tap btnSetting#1\n", "gridlot drive: line 1: tap: btnSetting#1: only 1 visible widget named btnSetting\n"},
      {"swipe 3,4:down\ntap btnHint\n", "gridlot drive: line 2: tap: btnHint does not react now (not interactable)\n"},
      {"swipe 3,4:down\nwin\n",
       "gridlot drive: line 2: win: plays a level from its start, and 1 move was made here (replay the level first)\n"},
      {"swipe 0,0:up\n", "gridlot drive: line 1: swipe: no car placed at 0,0 stands on the field\n"},
      {"swipe 1,4:up\n", "gridlot drive: line 1: swipe: the car placed at 1,4 drives left and right, not up\n"},
  };
  for (const auto& [script, error] : cases) {
    // Each case gets its own folder, so no case starts from a record that an earlier one changed.
    TemporaryFolder data;
    TakeTodaysDailyReward(data);
    const DriveRun run = Drive(data, script);
    EXPECT_EQ(run.exitCode, 2) << script;
    EXPECT_EQ(run.err.rfind(error, 0), 0u) << script << " -> " << run.err;
  }
  // A script file is checked whole before the game starts.
  TemporaryFolder data;
  // The two waits before the bad line are valid. Had the script been run line by line, the game
  // would have started and created its preferences file.
  const DriveRun typo = Drive(data, "wait 1\nwait 2\nbad\n");
  EXPECT_EQ(typo.err.rfind("gridlot drive: line 3: unknown command 'bad'", 0), 0u) << typo.err;
  EXPECT_FALSE(fs::exists(data.path / SqlitePreferencesStore::kFileName)) << "the game never started";
}

TEST(CommandDrive, SetChangesTheLiveRecordAndTheSavedOne) {
  TemporaryFolder data;
  // The lines cover a whole number, a field inside another object, a flag and a fraction. The
  // daily reward is not taken first: set works on the record and needs no free screen.
  const DriveRun run = Drive(data, "set coin 5000\nset energy 2\nset energyData.energy 3\nset didShowVIPTutorial true\n"
                                   "set cachedImpressionValue2 0.25\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 1u);
  const json& record = run.states[0]["record"];
  EXPECT_EQ(record["coin"], 5000);
  // The energy at the top level follows the one inside energyData: it was set to 2, but the later
  // set of energyData.energy to 3 shows in both places.
  EXPECT_EQ(record["energy"], 3);
  EXPECT_EQ(record["energyData"]["energy"], 3);
  EXPECT_EQ(record["didShowVIPTutorial"], true);
  EXPECT_DOUBLE_EQ(record["cachedImpressionValue2"].get<double>(), 0.25);
  // The script ended well, so the record was saved on leaving and the values are on disk as well
  // as in the live game.
  const DataManager saved = SavedRecord(data.path);
  EXPECT_EQ(saved.coin, 5000);
  EXPECT_EQ(saved.energyData.energy, 3);
  EXPECT_TRUE(saved.didShowVIPTutorial);
}

// Plays the script from the documentation as it stands, so a change to that file has to keep the
// numbers here: two states at win popups and a last one on level 4.
TEST(CommandDrive, TheDocumentedExamplePlaysTheFirstThreeLevels) {
  TemporaryFolder data;
  std::ifstream example(std::string(GRIDLOT_SOURCE_DIR) + "/docs/drive/first_three_levels.txt");
  ASSERT_TRUE(example.good());
  std::ostringstream text;
  text << example.rdbuf();
  const DriveRun run = Drive(data, text.str());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_FALSE(run.states.empty());
  ASSERT_EQ(run.states.size(), 3u) << run.out;
  for (size_t index = 0; index < 2; ++index)
    EXPECT_EQ(run.states[index]["popups"], json::array({"PopupWinController"})) << "state " << index;
  const json& last = run.states.back();
  // Three levels won put the game on level 4, which is CurrentLevelId 3 counted from zero.
  EXPECT_EQ(last["level"], 4);
  EXPECT_EQ(last["record"]["CurrentLevelId"], 3);
  EXPECT_EQ(SavedRecord(data.path).CurrentLevelId, 3);
}

// Cancel returns to the home screen and Ok ends the game. Quitting counts as a normal end of the
// script, so the exit code is 0 although lines were left over.
TEST(CommandDrive, TheBackKeyAsksToQuitAndTheNoticeAnswersThroughItsButtons) {
  TemporaryFolder data;
  TakeTodaysDailyReward(data);
  const DriveRun run = Drive(data,
                             "close PopupNoticeController\n"  // none on screen: nothing happens
                             "back\nsettle\nstate\n"
                             "tap PopupNoticeController/_buttonCancel\nsettle\nstate\n"
                             "back\nsettle\ntap _buttonOk\nsettle\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("gridlot drive: line 11: the player quit the game; the lines after it were not run\n"),
            std::string::npos)
      << run.err;
  ASSERT_EQ(run.states.size(), 2u) << run.out;
  EXPECT_EQ(run.states[0]["popups"], json::array({"PopupNoticeController"}));
  EXPECT_TRUE(Contains(run.states[0]["texts"], "Quit Game?")) << run.states[0]["texts"];
  EXPECT_EQ(run.states[1]["popups"], json::array());
  EXPECT_EQ(run.states[1]["home"], true);
}

// Closing a popup that is not on top changes nothing and is no error, so the win popup is still
// there in the first state. Closing the win popup itself moves on to level 2, as its next button
// does.
TEST(CommandDrive, CloseAnswersOnlyThePopupOnTopAndTheWinPopupMovesOn) {
  TemporaryFolder data;
  TakeTodaysDailyReward(data);
  const DriveRun run = Drive(data, std::string(kLevelOneBySwipes) +
                                       "close OutOfMovePanelController\nstate\nclose PopupWinController\nsettle\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 2u) << run.out;
  EXPECT_EQ(run.states[0]["popups"], json::array({"PopupWinController"}));
  EXPECT_EQ(run.states[1]["popups"], json::array());
  EXPECT_EQ(run.states[1]["level"], 2);
}

// "MM/dd/yyyy HH:mm:ss" as seconds, for differences.
double RecordSeconds(const std::string& text) {
  // Zeroed first because get_time fills in just the fields named in the format.
  std::tm parts{};
  std::istringstream in(text);
  in >> std::get_time(&parts, "%m/%d/%Y %H:%M:%S");
  EXPECT_FALSE(in.fail()) << text;
  // timegm takes the parts as UTC, so a change to or from summer time in the local zone cannot
  // shift the difference between two times.
  return double(timegm(&parts));
}

// Waiting moves the wall clock by the time played and clock jumps it ahead, so the last state is 3
// + 86400 = 86403 s after the first.
TEST(CommandDrive, TheGamesWallClockMovesWithTheFramesAndWithClock) {
  TemporaryFolder data;
  const DriveRun run = Drive(data, "state\nwait 3\nstate\nclock 86400\nstate\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.states.size(), 3u) << run.out;
  const double start = RecordSeconds(run.states[0]["now"]);
  // The text holds whole seconds, so rounding alone can move a difference by one.
  EXPECT_NEAR(RecordSeconds(run.states[1]["now"]) - start, 3, 1);
  EXPECT_NEAR(RecordSeconds(run.states[2]["now"]) - start, 86403, 1);
}

// Runs the built program as a process of its own, since the test sends it a real signal. The
// script comes through standard input, which lets the test stop the game while it waits for
// another line.
TEST(CommandDrive, AStopWhileTheScriptRunsSavesAsAPauseWould) {
  TemporaryFolder data;
  const std::string program = std::string(GRIDLOT_BINARY_DIR) + "/src/main/gridlot";
  ASSERT_TRUE(fs::exists(program)) << program;
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads its script from the first pipe and prints its states into the second. It also
  // closes the ends that belong to the test; holding the writing end of its own input would keep
  // it from ever seeing that input end.
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_addclose(&actions, input[1]);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  const std::string dataFolder = data.path.string();
  std::vector<std::string> arguments = {program, "drive", "-", "--data-dir", dataFolder, "--assets", GRIDLOT_ASSETS_DIR};
  std::vector<char*> argv;
  // argv holds pointers into the strings of arguments, so that vector must stay unchanged until
  // the process has been started. The null pointer added last marks the end of the list.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The test gives up the child's ends. If it kept the writing end of the output, the read below
  // would wait forever should the child exit early.
  close(input[0]);
  close(output[1]);

  const std::string lines = "set coin 42\nwait 1\nstate\n";
  ASSERT_EQ(write(input[1], lines.data(), lines.size()), ssize_t(lines.size()));
  // The state line says the lines ran; the game now waits for the next line.
  FILE* out = fdopen(output[0], "r");
  ASSERT_NE(out, nullptr);
  // A state is printed as one line and has to fit in the 65536 bytes, as fgets would otherwise
  // return a cut piece that does not parse.
  char buffer[1 << 16];
  ASSERT_NE(std::fgets(buffer, sizeof buffer, out), nullptr);
  EXPECT_EQ(json::parse(buffer)["record"]["coin"], 42);
  // The input pipe is still open and is closed only after waitpid, so it is the signal that ends
  // the game and not the end of the script.
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(input[1]);
  std::fclose(out);
  // True only when the process ended by exiting itself. Had SIGTERM killed it outright, there
  // would have been no chance to save the 42 coins.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_EQ(SavedRecord(data.path).coin, 42);
}

// Shows the session used from inside a test: the script lines play the game, and its objects can
// be read directly between two calls.
TEST(DriveSession, RunsScriptLinesInATestThatLooksAtTheLiveGame) {
  TemporaryFolder data;
  TakeTodaysDailyReward(data);
  DriveOptions options;
  options.assetsFolder = GRIDLOT_ASSETS_DIR;
  options.dataFolder = data.path;
  Result<std::unique_ptr<DriveSession>> opened = DriveSession::Open(options);
  ASSERT_TRUE(opened.IsOk()) << opened.ErrorMessage();
  DriveSession& session = *opened.Value();
  std::vector<std::string> states;
  const Status played = session.RunLines(std::string(kLevelOneBySwipes) + "state\n", &states);
  ASSERT_TRUE(played.IsOk()) << played.ErrorMessage();
  ASSERT_EQ(states.size(), 1u);
  ASSERT_NE(GameController::instance, nullptr);
  EXPECT_TRUE(GameController::instance->counters.isGameEnded);
  // Compares the text on screen with the live counter, so the test does not depend on how many
  // stars the level gave.
  EXPECT_EQ(json::parse(states[0])["texts"][1], std::to_string(GameController::instance->counters.star))
      << "the HUD's star counter, right under the caption";
  const Status failed = session.RunLines("wait 1\nswipe 9,9:up\n");
  EXPECT_EQ(failed.ErrorMessage(), "line 2: swipe: no car placed at 9,9 stands on the field");
}

// The cases are no script, two scripts, an option that drive does not take and a script file that
// does not exist. Each must end with the usage text and exit code 2.
TEST(CommandDrive, BadArgumentsExitTwo) {
  const std::vector<std::string> cases[] = {{}, {"a.txt", "b.txt"}, {"a.txt", "--frames", "3"}, {"/no/such/script"}};
  for (const std::vector<std::string>& arguments : cases) {
    const CommandRun run = RunCommand(RunDrive, arguments);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("usage: gridlot drive"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace gridlot
