// The hint solver on a parsed level at a fuzzed turn: whatever level the reader accepts, the
// solver answers with a swipe of a car that is on the field, or gives up; it never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/services/main_thread_queue.h"
#include "solver/level_snapshot.h"
#include "solver/solver2.h"
#include "solver/solver_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gridlot;
  static const bool quiet = (fuzzing::QuietLog(), true);
  (void)quiet;
  if (size < 1) return 0;
  const int turn = data[0] % 8;  // the bollards' phase and the move count both depend on it
  const std::optional<Level> level =
      fuzzing::ParseFuzzedLevel(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (!level) return 0;
  const SolverSnapshot snapshot = SnapshotFromLevel(*level, turn);
  if (!CheckSolverSnapshot(snapshot)) return 0;

  Solver2 solver;
  std::optional<SolverAction> hint;
  solver.hooks().takeSnapshot = [&snapshot] { return snapshot; };
  solver.hooks().showHint = [&hint](const SolverAction& action) { hint = action; };
  solver.hooks().showGamePlayToast = [](const std::string&, float) {};
  MainThreadQueue::Instance().Clear();
  solver.SolveOnThisThread();
  MainThreadQueue::Instance().RunPending();
  if (hint) {
    bool onField = false;
    for (const auto& car : level->movableObjects) onField = onField || car.position == hint->movable.data.position;
    if (!onField) std::abort();
  }
  return 0;
}
