/*
 * Runs submitted tasks on worker threads that share one queue. Run pushes and wakes a worker,
 * WorkerLoop pops and executes outside the lock, and WaitIdle sleeps until the last task reports
 * back. The mutex guards the queue, the running count and the stop flag.
 */
#include "platform/services/thread_pool.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <utility>

#include "platform/services/log.h"

namespace gridlot {

namespace {
// A web page without shared memory has no threads: every task runs at once on its caller.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kTasksRunInline = true;
#else
constexpr bool kTasksRunInline = false;
#endif

// An exception leaving a thread's function would end the process through std::terminate.
void RunCaught(const std::function<void()>& task) {
  try {
    task();
  } catch (const std::exception& error) {
    Log::Error("ThreadPool: a task threw: {}", error.what());
  } catch (...) {
    Log::Error("ThreadPool: a task threw a non-standard exception");
  }
}
}  // namespace

ThreadPool& ThreadPool::Instance() {
  // 8 cores clamp to 5 and give 4 workers; an unknown count, reported as 0, clamps to 2 and gives
  // 1.
  static ThreadPool pool(std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1);
  return pool;
}

ThreadPool::ThreadPool(unsigned threads) {
  assert(threads > 0 && "ThreadPool needs at least one worker");
  if (kTasksRunInline) return;
  threads = std::max(threads, 1u);
  workers_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a worker cannot miss it between testing its condition and falling
    // asleep.
    stopping_ = true;
  }
  work_available_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ThreadPool::Run(std::function<void()> task) {
  if (!task) return;
  if (kTasksRunInline) {
    RunCaught(task);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  work_available_.notify_one();
}

void ThreadPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  became_idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

void ThreadPool::WorkerLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    work_available_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything queued has been run
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    // Counted under the same lock as the pop, so WaitIdle cannot see an empty queue while this
    // task is still unstarted.
    ++running_;
    lock.unlock();
    RunCaught(task);
    task = nullptr;  // captured state is released before the pool reports idle
    lock.lock();
    --running_;
    if (queue_.empty() && running_ == 0) became_idle_.notify_all();
  }
}

}  // namespace gridlot
