#pragma once
// Runs a piece of work per item, each in a worker process of its own, so that items run on all
// cores although the engine is one per process (Engine::Current() is a process global), and so
// that a crash or a hang costs one item, not the run. The workers are forked from the caller:
// they start with everything it has loaded. The caller must not run other threads meanwhile.
#include <functional>
#include <string>

namespace gridlot {

struct WorkerOutcome {
  bool finished = false;  // the work returned; false: the process crashed, failed or was stopped
  std::string text;       // what the work returned, or how its process ended
};

struct WorkerOptions {
  int workers = 1;               // processes at a time
  double itemTimeoutSeconds = 0;  // wall time before an item's process is stopped; 0: no limit
};

// The number of cores this process may run on (its CPU affinity), at least 1.
int UsableCores();

// Calls `work(item)` in a child process for every item in [0, count) and `onDone(item, outcome)`
// in the caller as each ends, in the order they end.
void RunInWorkerProcesses(int count, const WorkerOptions& options, const std::function<std::string(int item)>& work,
                          const std::function<void(int item, const WorkerOutcome& outcome)>& onDone);

}  // namespace gridlot
