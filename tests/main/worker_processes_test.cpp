// Work in forked worker processes: every item answered once, crashes and hangs cost one item.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <string>

#include "main/worker_processes.h"

namespace gridlot {
namespace {

// The address sanitizer catches the worker's crash itself, reports it and exits with 1.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
// Clang answers through __has_feature; GCC defines the macro tested above.
constexpr bool kUnderAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

TEST(WorkerProcesses, EveryItemIsAnsweredOnceAndACrashOrAHangCostsOnlyItsItem) {
  std::map<int, WorkerOutcome> outcomes;
  WorkerOptions options;
  options.workers = 3;
  // The limit has to be finite because item 5 never returns; its expected text below repeats this
  // number.
  options.itemTimeoutSeconds = 2;
  RunInWorkerProcesses(
      8, options,
      [](int item) -> std::string {
        if (item == 2) std::raise(SIGSEGV);
        if (item == 5) pause();  // never answers
        // _exit ends the worker without returning an answer, so the code 4 itself must reach the
        // outcome.
        if (item == 6) _exit(4);
        return "item " + std::to_string(item) + " from " + std::to_string(getpid());
      },
      [&outcomes](int item, const WorkerOutcome& outcome) {
        EXPECT_EQ(outcomes.count(item), 0u) << "item " << item << " answered twice";
        outcomes[item] = outcome;
      });
  // This has to be fatal: operator[] below would quietly create an empty outcome for a missing
  // item.
  ASSERT_EQ(outcomes.size(), 8u);
  for (int item : {0, 1, 3, 4, 7}) {
    EXPECT_TRUE(outcomes[item].finished) << item;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The process id after "from " differs between runs.
    EXPECT_EQ(outcomes[item].text.rfind("item " + std::to_string(item) + " from ", 0), 0u) << outcomes[item].text;
    // getpid() here gives the test's own id, so equal text would mean that no fork took place.
    EXPECT_NE(outcomes[item].text, "item " + std::to_string(item) + " from " + std::to_string(getpid()))
        << "the work ran in the caller's process";
  }
  EXPECT_FALSE(outcomes[2].finished);
  EXPECT_EQ(outcomes[2].text, kUnderAddressSanitizer ? "the worker process exited with code 1"
                                                      : "the worker process was killed by signal 11 (Segmentation fault)");
  EXPECT_FALSE(outcomes[5].finished);
  EXPECT_EQ(outcomes[5].text, "stopped after 2 s without an answer");
  EXPECT_FALSE(outcomes[6].finished);
  EXPECT_EQ(outcomes[6].text, "the worker process exited with code 4");
}

TEST(WorkerProcesses, NoItemsNoWorkers) {
  int calls = 0;
  // With zero items the answer callback must not run even once.
  RunInWorkerProcesses(0, {}, [](int) { return std::string(); }, [&calls](int, const WorkerOutcome&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace gridlot
