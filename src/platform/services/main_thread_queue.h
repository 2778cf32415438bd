#pragma once
// Actions posted from any thread, run on the main thread once per frame in posting order.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace gridlot {

class MainThreadQueue {
 public:
  static MainThreadQueue& Instance();  // process-wide queue

  void Post(std::function<void()> action);  // any thread
  // Main thread, once per frame: runs the batch posted before the call, in posting order,
  // outside the lock; actions posted while running wait for the next call. An action that
  // throws is logged and the rest of the batch still runs.
  void RunPending();
  size_t PendingCount() const;
  void Clear();  // tests: drop everything

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace gridlot
