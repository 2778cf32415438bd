// gridlot: the game in a window, and the headless tools that share its core.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "main/commands.h"
#include "progress/data_manager.h"

#ifndef GRIDLOT_VERSION
// Used when the build does not define the version itself.
#define GRIDLOT_VERSION "0.0.0"
#endif

namespace {

// One subcommand. `run` gets the arguments without the command name and returns the exit status of
// the process. `usage` has to begin with the name, since it is printed right after "gridlot".
struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>&);
  const char* usage;
};

// The help text and the dispatch in main both read this table, so a new command needs just a row
// here. Lookup takes the first row whose name matches.
constexpr Command kCommands[] = {
    {"play", gridlot::RunPlay, "play [--window WxH] [--language CODE]  the game in a window (default)"},
    {"autoplay", gridlot::RunAutoplay, "autoplay [--levels N] [--data-dir DIR]  plays the normal levels with the solver"},
    {"drive", gridlot::RunDrive, "drive SCRIPT|- [--window] [--shots DIR] [--language CODE]  plays the game from a script (docs/drive.md)"},
    {"hint", gridlot::RunHint, "hint LEVEL.json [--turn N]             the hint solver's answer as JSON"},
    {"solve", gridlot::RunSolve, "solve LEVEL.json [--turn N]            fewest swipes that empty the lot, as JSON"},
    {"sim", gridlot::RunSim, "sim LEVEL.json --swipe X,Y:DIR ...     plays swipes headless with real physics"},
    {"check", gridlot::RunCheck, "check [--no-replay] [--jobs N]         validates all content and proves every level in the game"},
    {"capture", gridlot::RunCapture, "capture --out DIR [--list normal|challenge|easy] [--skin ID]  one screenshot per level"},
    {"edit", gridlot::RunEdit, "edit [LEVEL.json] [--assets DIR] [--save-as OUT.json]  the level editor"},
    {"generate", gridlot::RunGenerate, "generate ...                           makes levels with the content generator"},
};

void PrintHelp() {
  std::printf("gridlot %s: a parking-lot puzzle game\n\nusage: gridlot [COMMAND] [ARGS]\n\ncommands:\n",
              GRIDLOT_VERSION);
  for (const Command& command : kCommands) std::printf("  %s\n", command.usage);
  std::printf(
      "\ncommon flags:\n"
      "  --assets DIR    content folder (default: ./assets)\n"
      "  --data-dir DIR  player data folder (default: the platform's per-user folder)\n"
      "  --help          this text\n"
      "  --version       the version\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Looks at the first argument alone; a --help further on belongs to a command and is answered in
  // the loop below.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help")) {
    PrintHelp();
    return 0;
  }
  if (!arguments.empty() && arguments[0] == "--version") {
    std::printf("gridlot %s\n", GRIDLOT_VERSION);
    return 0;
  }
  std::string name = "play";
  // A leading flag means the command was left out: `gridlot --language CODE` stays "play" with
  // both arguments kept, while `gridlot solve FILE` becomes "solve" with FILE alone.
  if (!arguments.empty() && arguments[0].rfind("--", 0) != 0) {
    name = arguments[0];
    arguments.erase(arguments.begin());
  }
  for (const Command& command : kCommands) {
    if (name == command.name) {
      for (const std::string& argument : arguments) {
        // Checked before the command runs, in whatever position it stands, so asking for help
        // starts nothing.
        if (argument == "--help") {
          std::printf("usage: gridlot %s\n", command.usage);
          return 0;
        }
      }
      const int status = command.run(arguments);
      // Progress that could not be written fails the run, however well the command went.
      if (status == 0 && gridlot::DataManager::SaveHasFailed()) {
        std::fprintf(stderr, "gridlot %s: the player's progress could not be saved (see the log above)\n", command.name);
        return 1;
      }
      // A command that failed keeps its own status, even if saving failed too.
      return status;
    }
  }
  std::fprintf(stderr, "gridlot: unknown command '%s' (try gridlot --help)\n", name.c_str());
  // Status 2 sets an unknown command apart from the 1 of a failed save.
  return 2;
}
