// gridlot solve LEVEL.json [--turn N] [--assets DIR] [--budget STATES] [--model] [--stats]:
// the full solver's answer for an authored level, every car at its placement, as one JSON line:
//   {"solvable":true,"swipes":N,"plan":[{"car":[x,y],"direction":"up"},...]}
//   {"solvable":false}      no plan reaches the goal
//   {"solvable":"unknown"}  the search stored more than STATES states (default 3000000)
// Plans keep the level's move limits and stay clear of robots' walkways and arrows, so that
// they win the real game; --model drops both and solves the bare grid model.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "content/content_loader.h"
#include "content/content_readers.h"
#include "content/json_reader.h"
#include "content/level_database.h"
#include "main/commands.h"
#include "main/kinds_file.h"
#include "solver/full_solver.h"
#include "solver/puzzle.h"

namespace gridlot {
namespace {

int BadInput(const std::string& message) {
  std::fprintf(stderr, "gridlot solve: %s\n", message.c_str());
  return 2;
}


}  // namespace

int RunSolve(const std::vector<std::string>& arguments) {
  const CommandLine line = CommandLine::Parse(arguments, {"--turn", "--assets", "--budget", "--data-dir"});
  if (!line.error().empty()) return BadInput(line.error());
  if (line.positionals().size() != 1)
    return BadInput("usage: gridlot solve LEVEL.json [--turn N] [--assets DIR] [--budget STATES] [--model] [--stats]");
  int turn = 0;
  if (std::optional<std::string> text = line.Value("--turn")) {
    if (!ParseInt(*text, turn) || turn < 0) return BadInput("--turn needs a whole number of moves, 0 or more: " + *text);
  }
  FullSolveOptions options;
  if (std::optional<std::string> text = line.Value("--budget")) {
    int budget = 0;
    if (!ParseInt(*text, budget) || budget < 1) return BadInput("--budget needs a whole number of states, 1 or more: " + *text);
    options.stateBudget = size_t(budget);
  }
  PuzzleRules rules;
  if (line.Has("--model")) rules = {false, false};

  LevelDatabase kinds;
  if (Status loaded = ReadKindsFile(line.AssetsDir(), kinds); !loaded) return BadInput(loaded.ErrorMessage());
  Result<Level> level = ContentLoader::LoadLevelFile(line.positionals()[0], kinds);
  if (!level) return BadInput(level.ErrorMessage());
  Result<Puzzle> puzzle = Puzzle::FromLevel(level.Value(), turn, rules);
  if (!puzzle) return BadInput(puzzle.ErrorMessage());

  const FullSolveResult result = SolveFully(puzzle.Value(), options);
  if (line.Has("--stats")) {
    std::fprintf(stderr, "states stored %zu, expanded %zu, first estimate %d%s\n", result.statesStored,
                 result.statesExpanded, result.rootEstimate,
                 result.provedWithoutSearch ? ", proved by exit-only play" : "");
  }
  switch (result.solvable) {
    case Solvability::Unsolvable: std::printf("{\"solvable\":false}\n"); return 0;
    case Solvability::Unknown: std::printf("{\"solvable\":\"unknown\"}\n"); return 0;
    case Solvability::Solvable: break;
  }
  std::string text = "{\"solvable\":true,\"swipes\":" + std::to_string(result.swipes) + ",\"plan\":[";
  for (size_t i = 0; i < result.plan.size(); ++i) {
    const PlanStep& step = result.plan[i];
    text += (i ? "," : "") + std::string("{\"car\":[") + std::to_string(step.car.x) + "," + std::to_string(step.car.y) +
            "],\"direction\":\"" + std::string(DirectionName(step.direction)) + "\"}";
  }
  text += "]}";
  std::printf("%s\n", text.c_str());
  return 0;
}

}  // namespace gridlot
