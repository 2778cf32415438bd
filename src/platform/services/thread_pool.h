#pragma once
// A fixed set of worker threads running tasks in submission order (first come, first served).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gridlot {

class ThreadPool {
 public:
  // Process-wide pool: one worker per spare core, between 1 and 4.
  static ThreadPool& Instance();

  explicit ThreadPool(unsigned threads);
  // Runs the tasks still queued, then joins the workers.
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Any thread. A task that throws is caught and logged; the worker lives on.
  void Run(std::function<void()> task);
  // Blocks until no task is queued or running. Must not be called from a worker.
  void WaitIdle();
  unsigned ThreadCount() const { return static_cast<unsigned>(workers_.size()); }

 private:
  void WorkerLoop();

  std::mutex mutex_;
  std::condition_variable work_available_;
  std::condition_variable became_idle_;
  std::deque<std::function<void()>> queue_;
  unsigned running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace gridlot
