// gridlot hint LEVEL.json [--turn N] [--assets DIR]: the hint solver's answer for an authored
// level with every car at its placement, as one JSON line on stdout:
//   {"car":[x,y],"direction":"left"}   the car by its placement cell, and the swipe
//   {"surrender":true}                 no plan of at most three swipes frees a car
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
#include "platform/services/log.h"
#include "platform/services/main_thread_queue.h"
#include "solver/level_snapshot.h"
#include "solver/solver2.h"

namespace gridlot {
namespace {

int BadInput(const std::string& message) {
  std::fprintf(stderr, "gridlot hint: %s\n", message.c_str());
  return 2;
}


}  // namespace

int RunHint(const std::vector<std::string>& arguments) {
  const CommandLine line = CommandLine::Parse(arguments, {"--turn", "--assets", "--data-dir"});
  if (!line.error().empty()) return BadInput(line.error());
  if (line.positionals().size() != 1) return BadInput("usage: gridlot hint LEVEL.json [--turn N] [--assets DIR]");
  int turn = 0;
  if (std::optional<std::string> text = line.Value("--turn")) {
    if (!ParseInt(*text, turn) || turn < 0) return BadInput("--turn needs a whole number of moves, 0 or more: " + *text);
  }

  LevelDatabase kinds;
  if (Status loaded = ReadKindsFile(line.AssetsDir(), kinds); !loaded) return BadInput(loaded.ErrorMessage());
  Result<Level> level = ContentLoader::LoadLevelFile(line.positionals()[0], kinds);
  if (!level) return BadInput(level.ErrorMessage());

  const SolverSnapshot snapshot = SnapshotFromLevel(level.Value(), turn);
  if (Status usable = CheckSolverSnapshot(snapshot); !usable) {
    return BadInput(line.positionals()[0] + ": " + usable.ErrorMessage());
  }

  // The same search as the game's worker, run here; its answer arrives through the queue.
  Solver2 solver;
  std::optional<SolverAction> hint;
  bool surrendered = false;
  solver.hooks().takeSnapshot = [&snapshot] { return snapshot; };
  solver.hooks().showHint = [&hint](const SolverAction& action) { hint = action; };
  solver.hooks().showGamePlayToast = [&surrendered](const std::string&, float) { surrendered = true; };
  MainThreadQueue::Instance().Clear();
  solver.SolveOnThisThread();
  MainThreadQueue::Instance().RunPending();

  if (hint) {
    const Vector2Int car = hint->movable.data.position;
    std::printf("{\"car\":[%d,%d],\"direction\":\"%s\"}\n", car.x, car.y,
                std::string(DirectionName(hint->direction)).c_str());
    return 0;
  }
  if (surrendered) {
    std::printf("{\"surrender\":true}\n");
    return 0;
  }
  return BadInput("the solver gave no answer");
}

}  // namespace gridlot
