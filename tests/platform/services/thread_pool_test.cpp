/*
 * Checks that the pool runs queued tasks on its own threads, survives tasks that throw and
 * finishes its queue before it is destroyed. Tasks capture test locals by reference, so WaitIdle
 * or the pool's destruction has to come before the results are read.
 */
#include "platform/services/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/services/log.h"
#include "platform/services/main_thread_queue.h"

namespace gridlot {
namespace {

TEST(ThreadPoolTest, RunsEveryTaskOffTheCallingThreadAndWaitIdleSeesThemAllDone) {
  ThreadPool pool(4);
  std::atomic<int> done{0};
  std::mutex mutex;
  std::set<std::thread::id> workers;
  for (int i = 0; i < 500; ++i) {
    pool.Run([&] {
      {
        std::lock_guard lock(mutex);
        workers.insert(std::this_thread::get_id());
      }
      ++done;
    });
  }
  pool.WaitIdle();
  EXPECT_EQ(done.load(), 500);
  EXPECT_EQ(workers.count(std::this_thread::get_id()), 0u);
  // Only an upper bound, because fewer workers may happen to take all the tasks.
  EXPECT_LE(workers.size(), 4u);
}

TEST(ThreadPoolTest, AThrowingTaskIsLoggedAndTheWorkerLivesOn) {
  ScopedLogCapture capture;
  ThreadPool pool(1);
  pool.Run([] { throw std::runtime_error("solver exploded"); });
  // An int is not a std::exception, so it needs a handler of its own. With a single worker, the
  // later task runs only if that thread outlived both throws.
  pool.Run([] { throw 42; });
  std::atomic<bool> later_ran{false};
  pool.Run([&] { later_ran = true; });
  pool.WaitIdle();
  EXPECT_TRUE(later_ran.load());
  EXPECT_EQ(capture.Count(LogLevel::Error, "solver exploded"), 1u);
  EXPECT_EQ(capture.Count(LogLevel::Error, "non-standard"), 1u);
}

TEST(ThreadPoolTest, DestructionRunsTheTasksStillQueued) {
  std::atomic<int> done{0};
  {
    // Fifty sleeps of 200 microseconds keep one worker busy for at least 10 ms, so the destructor
    // meets a filled queue.
    ThreadPool pool(1);
    for (int i = 0; i < 50; ++i) {
      pool.Run([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ++done;
      });
    }
  }
  EXPECT_EQ(done.load(), 50);
}

// The hint hand-off: a worker computes, posts its answer, the main thread picks it up.
TEST(ThreadPoolTest, WorkerAnswerReachesTheMainThreadThroughTheQueue) {
  MainThreadQueue queue;
  int answer = 0;  // main-thread state, written only by the posted action
  ThreadPool::Instance().Run([&queue, &answer] {
    int computed = 6 * 7;
    // Takes computed by value, since the task has returned by the time the action runs.
    queue.Post([&answer, computed] { answer = computed; });
  });
  ThreadPool::Instance().WaitIdle();
  EXPECT_EQ(answer, 0);
  queue.RunPending();
  EXPECT_EQ(answer, 42);
  EXPECT_GE(ThreadPool::Instance().ThreadCount(), 1u);
}

}  // namespace
}  // namespace gridlot
