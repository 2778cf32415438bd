// gridlot drive SCRIPT|- [--data-dir DIR] [--assets DIR] [--window] [--shots DIR] [--language CODE]:
// plays the real game from a script, one command per line (docs/drive.md), headless in frames of 1/60 s or also
// drawn in a window. `state` lines go to stdout. A line that cannot be done stops the script:
//   gridlot drive: line 6: tap: btnSetting is covered at its centre by Backdrop of PopupWinController
// and the exit code is 2 with nothing more saved; a script that runs to its end leaves the game
// as a player does (the record saved) and exits 0. Without --data-dir the player data go to a
// new folder /tmp/gridlot-drive-XXXXXX, named on stderr at the end.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_language.h"
#include "main/commands.h"
#include "main/drive_script.h"
#include "main/drive_session.h"
#include "platform/services/log.h"

namespace gridlot {

namespace {

constexpr const char* kUsage =
    "usage: gridlot drive SCRIPT|- [--data-dir DIR] [--assets DIR] [--window] [--shots DIR] [--language CODE]";

int BadInput(const std::string& message) {
  std::fprintf(stderr, "gridlot drive: %s\n%s\n", message.c_str(), kUsage);
  return 2;
}

int LineFailed(const std::string& message) {
  std::fprintf(stderr, "gridlot drive: %s\n", message.c_str());
  return 2;
}

std::string FirstBadArgument(const std::vector<std::string>& arguments, const CommandLine& line) {
  if (!line.error().empty()) return line.error();
  if (line.positionals().empty()) return "the script is missing: a file, or - for standard input";
  if (line.positionals().size() > 1) return "unexpected argument '" + line.positionals()[1] + "'";
  for (const std::string& argument : arguments) {
    if (argument.rfind("--", 0) != 0) continue;
    const std::string flag = argument.substr(0, argument.find('='));
    if (flag != "--data-dir" && flag != "--assets" && flag != "--window" && flag != "--shots" && flag != "--language")
      return "unknown flag '" + flag + "'";
  }
  for (const char* flag : {"--assets", "--data-dir", "--shots"}) {
    if (line.Has(flag) && line.Value(flag)->empty()) return std::string(flag) + " needs a folder";
  }
  if (std::optional<std::string> language = line.Value("--language")) {
    if (Result<std::string> code = GameLanguage::ParseCode(*language); !code)
      return "--language: " + code.ErrorMessage();
  }
  return "";
}

// The game's information lines would mix with the state lines a script reads.
struct QuietInformation {
  LogLevel before = Log::MinimumLevel();
  QuietInformation() { Log::SetMinimumLevel(std::max(before, LogLevel::Warning)); }
  ~QuietInformation() { Log::SetMinimumLevel(before); }
};

// Ctrl-C or a kill while the script runs: the running frame, or the wait for the next line of
// standard input (the read is not restarted), leaves the game as a pause would.
struct StopSignals {
  struct sigaction interrupt {}, terminate {};
  StopSignals() {
    struct sigaction stop {};
    stop.sa_handler = [](int) { RequestDriveStop(); };
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;
    sigaction(SIGINT, &stop, &interrupt);
    sigaction(SIGTERM, &stop, &terminate);
  }
  ~StopSignals() {
    sigaction(SIGINT, &interrupt, nullptr);
    sigaction(SIGTERM, &terminate, nullptr);
  }
};

// The quit prompt answered with Yes ends the game as closing it does; later lines do not run.
bool QuitByTheGame(const DriveSession& session, int line) {
  if (!session.gameQuit()) return false;
  std::fprintf(stderr, "gridlot drive: line %d: the player quit the game; the lines after it were not run\n", line);
  return true;
}

int Stopped(DriveSession& session) {
  session.Leave();
  std::fprintf(stderr, "gridlot drive: stopped; the player record was saved as on leaving the game\n");
  return 130;
}

std::optional<std::filesystem::path> NewTemporaryFolder() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return std::nullopt;
  std::string pattern = (base / "gridlot-drive-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return std::nullopt;
  return std::filesystem::path(pattern);
}

// Runs the commands one by one; the exit code.
int RunCommands(DriveSession& session, const std::vector<DriveCommand>& commands) {
  std::string output;
  for (const DriveCommand& command : commands) {
    if (DriveStopRequested()) return Stopped(session);
    if (Status done = session.Run(command, output); !done) return LineFailed(DriveLineError(command.line, done.ErrorMessage()));
    if (!output.empty()) {
      std::printf("%s\n", output.c_str());
      std::fflush(stdout);
    }
    if (QuitByTheGame(session, command.line)) break;
  }
  return 0;
}

// Lines of standard input as they come, read so that a stop asked for while the script waits
// for its next line is noticed at once (a blocking read could miss it).
class InputLines {
 public:
  // False at the end of the input or when a stop was asked for.
  bool Next(std::string& line) {
    for (;;) {
      if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return true;
      }
      if (ended_) {
        if (buffer_.empty()) return false;
        line = std::move(buffer_);
        buffer_.clear();
        return true;
      }
      if (DriveStopRequested()) return false;
      pollfd input{0, POLLIN, 0};
      if (poll(&input, 1, 100) <= 0) continue;
      char chunk[4096];
      const ssize_t got = read(0, chunk, sizeof chunk);
      if (got > 0) buffer_.append(chunk, size_t(got));
      else if (got == 0 || errno != EINTR) ended_ = true;
    }
  }

 private:
  std::string buffer_;
  bool ended_ = false;
};

// Standard input is read and run line by line, so a script can be typed or piped as it goes.
int RunStandardInput(DriveSession& session) {
  InputLines input;
  std::string text;
  std::string output;
  for (int line = 1; input.Next(text); ++line) {
    if (DriveStopRequested()) return Stopped(session);
    Result<std::optional<DriveCommand>> parsed = ParseDriveLine(text, line);
    if (!parsed) return LineFailed(DriveLineError(line, parsed.ErrorMessage()));
    if (!parsed.Value()) continue;
    if (Status done = session.Run(*parsed.Value(), output); !done)
      return LineFailed(DriveLineError(line, done.ErrorMessage()));
    if (!output.empty()) {
      std::printf("%s\n", output.c_str());
      std::fflush(stdout);
    }
    if (QuitByTheGame(session, line)) break;
  }
  if (DriveStopRequested()) return Stopped(session);
  return 0;
}

}  // namespace

int RunDrive(const std::vector<std::string>& arguments) {
  const CommandLine line = CommandLine::Parse(arguments, {"--data-dir", "--assets", "--shots", "--language"});
  if (std::string problem = FirstBadArgument(arguments, line); !problem.empty()) return BadInput(problem);
  const std::string script = line.positionals().front();

  // A script file is read and checked whole before the game starts: a typo on the last line
  // costs nothing.
  std::vector<DriveCommand> commands;
  if (script != "-") {
    std::ifstream file(script, std::ios::binary);
    if (!file) return BadInput("cannot read the script " + script);
    std::ostringstream text;
    text << file.rdbuf();
    Result<std::vector<DriveCommand>> parsed = ParseDriveScript(text.str());
    if (!parsed) return LineFailed(parsed.ErrorMessage());
    commands = std::move(parsed).Value();
  }

  const QuietInformation quiet;
  DriveOptions options;
  options.assetsFolder = line.AssetsDir();
  options.window = line.Has("--window");
  if (auto shots = line.Value("--shots")) options.shotsFolder = *shots;
  if (auto language = line.Value("--language")) options.language = GameLanguage::ParseCode(*language).Value();
  const bool temporary = line.DataDir().empty();
  if (temporary) {
    std::optional<std::filesystem::path> made = NewTemporaryFolder();
    if (!made) {
      std::fprintf(stderr, "gridlot drive: no temporary folder could be made for the player data\n");
      return 1;
    }
    options.dataFolder = *made;
  } else {
    options.dataFolder = line.DataDir();
  }
  Result<std::unique_ptr<DriveSession>> opened = DriveSession::Open(options);
  if (!opened) return BadInput(opened.ErrorMessage());
  std::unique_ptr<DriveSession> session = std::move(opened).Value();

  int code = 0;
  {
    const StopSignals signals;
    code = script == "-" ? RunStandardInput(*session) : RunCommands(*session, commands);
    // Leaving the game as a player does; a failed line saves nothing more.
    if (code == 0) session->Leave();
  }
  if (temporary) std::fprintf(stderr, "gridlot drive: player data in %s\n", options.dataFolder.string().c_str());
  return code;
}

}  // namespace gridlot
