/*
 * Collects actions in a vector under a mutex and takes them out by swapping the whole vector, so
 * that they run or are destroyed without the lock held.
 */
#include "platform/services/main_thread_queue.h"

#include <exception>
#include <utility>

#include "platform/services/log.h"

namespace gridlot {

MainThreadQueue& MainThreadQueue::Instance() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::Post(std::function<void()> action) {
  // An empty function could only throw when called, so it is not queued.
  if (!action) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(action));
}

void MainThreadQueue::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // With two actions queued, if the first posts a third, this batch still holds two and the
    // third waits in pending_.
    batch.swap(pending_);
  }
  for (std::function<void()>& action : batch) {
    try {
      action();
    } catch (const std::exception& error) {
      Log::Error("MainThreadQueue: a posted action threw: {}", error.what());
    } catch (...) {
      Log::Error("MainThreadQueue: a posted action threw a non-standard exception");
    }
  }
}

size_t MainThreadQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void MainThreadQueue::Clear() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(pending_);
  }
  // Destroyed outside the lock: a captured object's destructor may post.
}

}  // namespace gridlot
