/*
 * Checks the queue through which any thread can hand work to the main thread. Post stores an
 * action, and RunPending runs the waiting batch on the thread that calls it. The tests cover
 * order, actions posted during a run, throwing actions, clearing and posting from several threads
 * at once.
 */
#include "platform/services/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/services/log.h"

namespace gridlot {
namespace {

TEST(MainThreadQueueTest, RunsTheBatchInPostingOrderAndDefersActionsPostedWhileRunning) {
  MainThreadQueue queue;
  std::vector<int> order;
  queue.Post([&] { order.push_back(1); });
  queue.Post([&] {
    order.push_back(2);
    // Deferring this keeps RunPending finite even if an action posts itself again each time.
    queue.Post([&] { order.push_back(4); });  // posted while running: next frame
  });
  queue.Post([&] { order.push_back(3); });
  EXPECT_EQ(queue.PendingCount(), 3u);

  queue.RunPending();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.PendingCount(), 1u);

  queue.RunPending();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(queue.PendingCount(), 0u);
}

// The exception is caught for each action, so it reaches neither the caller of RunPending nor the
// actions behind it.
TEST(MainThreadQueueTest, AThrowingActionIsLoggedAndTheRestOfTheBatchRuns) {
  MainThreadQueue queue;
  ScopedLogCapture capture;
  bool later_ran = false;
  queue.Post([] { throw std::runtime_error("boom"); });
  queue.Post([&] { later_ran = true; });
  queue.RunPending();
  EXPECT_TRUE(later_ran);
  EXPECT_EQ(capture.Count(LogLevel::Error, "boom"), 1u);
}

TEST(MainThreadQueueTest, ClearDropsEverything) {
  MainThreadQueue queue;
  bool ran = false;
  queue.Post([&] { ran = true; });
  queue.Clear();
  queue.RunPending();
  EXPECT_FALSE(ran);
  EXPECT_EQ(queue.PendingCount(), 0u);
}

// Every posted action runs exactly once on the draining thread, and each poster's actions keep
// their order, while posters and the drain overlap.
TEST(MainThreadQueueTest, PostsFromManyThreadsRunOnceEachInPerThreadOrder) {
  MainThreadQueue queue;
  constexpr int kThreads = 6;
  constexpr int kPostsPerThread = 2000;
  // The outer vector has its full size from the start, and the plain ints need no lock because
  // they are written and read on one thread.
  std::vector<std::vector<int>> seen(kThreads);  // touched only by the draining thread
  std::atomic<int> finished_posters{0};
  const std::thread::id main_thread = std::this_thread::get_id();
  std::atomic<bool> ran_elsewhere{false};

  std::vector<std::thread> posters;
  for (int thread = 0; thread < kThreads; ++thread) {
    posters.emplace_back([&, thread] {
      for (int i = 0; i < kPostsPerThread; ++i) {
        // thread and i are captured by value, since the action may run after the loop has moved on
        // or the poster has ended.
        queue.Post([&, thread, i] {
          if (std::this_thread::get_id() != main_thread) ran_elsewhere = true;
          seen[thread].push_back(i);
        });
      }
      ++finished_posters;
    });
  }
  while (finished_posters.load() < kThreads) queue.RunPending();
  for (std::thread& poster : posters) poster.join();
  // The loop above can stop right after the last poster counts itself as finished, with actions
  // still queued, so one more run is needed before checking.
  queue.RunPending();

  EXPECT_FALSE(ran_elsewhere.load());
  for (int thread = 0; thread < kThreads; ++thread) {
    ASSERT_EQ(seen[thread].size(), static_cast<size_t>(kPostsPerThread)) << "thread " << thread;
    for (int i = 0; i < kPostsPerThread; ++i) ASSERT_EQ(seen[thread][i], i) << "thread " << thread;
  }
}

TEST(MainThreadQueueTest, InstanceIsOneProcessWideQueue) {
  MainThreadQueue& queue = MainThreadQueue::Instance();
  // The queue is shared by the whole process, so actions left by other code are dropped first.
  queue.Clear();
  int runs = 0;
  // Joining at once ensures the action is queued before RunPending. It only touches runs on this
  // thread, so a plain int is enough.
  std::thread([&] { MainThreadQueue::Instance().Post([&] { ++runs; }); }).join();
  EXPECT_EQ(&queue, &MainThreadQueue::Instance());
  queue.RunPending();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace gridlot
