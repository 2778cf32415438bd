/*
 * Checks the contract of the in-memory and the SQLite preferences stores: typed values under
 * string keys, changes that can be read at once, and a Flush that makes them last. The SQLite
 * tests write through one store, close it and read back through a second one opened on the same
 * temporary folder. The last test moves the writer into a forked child, kills it at a varying
 * moment and checks from the parent what reached the disk.
 */
#include "platform/services/preferences_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "platform/services/log.h"
#include "platform/services/temporary_folder.h"

namespace gridlot {
namespace {

using testing_support::TemporaryFolder;

// Returns null after recording a failure, because gtest's ASSERT macros only work in functions
// returning void. A caller that must not go on without a store asserts on the pointer itself.
std::unique_ptr<SqlitePreferencesStore> OpenStore(const std::filesystem::path& folder) {
  auto opened = SqlitePreferencesStore::Open(folder);
  EXPECT_TRUE(opened.IsOk()) << opened.ErrorMessage();
  return opened.IsOk() ? std::move(opened).Value() : nullptr;
}

// The same contract holds for both stores; the SQLite one must also keep it across a reopen.
TEST(PreferencesStoreTest, StringsAndIntegersAreSeparateKindsInBothStores) {
  // Declared before the store, so it is destroyed after it: the database is closed before its
  // folder is removed.
  TemporaryFolder folder;
  MemoryPreferencesStore memory;
  auto sqlite = OpenStore(folder.Path());
  ASSERT_TRUE(sqlite);
  // The list type is spelled out because the two pointers have different types, from which no
  // common element type could be deduced.
  for (PreferencesStore* store : std::initializer_list<PreferencesStore*>{&memory, sqlite.get()}) {
    store->SetString("Data", "{\"CurrentLevelId\":3}");
    store->SetInt("NUMOFLEVELPLAYED1", 7);
    store->SetString("number as text", "12");
    EXPECT_EQ(store->GetString("Data"), "{\"CurrentLevelId\":3}");
    EXPECT_EQ(store->GetInt("NUMOFLEVELPLAYED1"), 7);
    // The stored text would parse as 12, so getting -1 back shows that the kind is checked and no
    // conversion is tried.
    EXPECT_EQ(store->GetInt("number as text", -1), -1) << "a string is not read as an integer";
    EXPECT_EQ(store->GetString("NUMOFLEVELPLAYED1", "none"), "none") << "an integer is not read as a string";
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetInt("missing", 99), 99);
    store->SetInt("Data", 5);  // a key changes kind when set as the other kind
    EXPECT_EQ(store->GetInt("Data"), 5);
    EXPECT_EQ(store->GetString("Data", "gone"), "gone");
  }
}

TEST(PreferencesStoreTest, FlushedValuesSurviveAReopenAndUnflushedOnesDoNot) {
  TemporaryFolder folder;
  const std::string awkward_key = "it's \"quoted\"; DROP TABLE preferences; --";
  // The explicit length carries the string past the embedded nul; built from the pointer alone it
  // would end there, after 23 bytes.
  const std::string multi_line = std::string("line one\nline two with \0 nul and 金币不足！", 42);
  {
    auto store = OpenStore(folder.Path());
    store->SetString("Data", multi_line);
    store->SetString(awkward_key, "x' OR '1'='1");
    // The 64-bit operand matters: 1 << 40 does not fit a 32-bit int, neither in the shift nor in a
    // store that narrowed its integers.
    store->SetInt("big", int64_t{1} << 40);
    store->SetInt("negative", -5);
    store->SetString("doomed", "deleted before the flush");
    store->DeleteKey("doomed");
    ASSERT_TRUE(store->Flush().IsOk());
    // These two writes follow the last flush. The store is then destroyed at the end of the block,
    // so the checks below also show that closing does not flush.
    store->SetString("Data", "never flushed");
    store->SetInt("late", 1);
  }
  auto store = OpenStore(folder.Path());
  EXPECT_EQ(store->GetString("Data"), multi_line);
  EXPECT_EQ(store->GetString(awkward_key), "x' OR '1'='1");
  EXPECT_EQ(store->GetInt("big"), int64_t{1} << 40);
  EXPECT_EQ(store->GetInt("negative"), -5);
  EXPECT_FALSE(store->HasKey("doomed"));
  EXPECT_FALSE(store->HasKey("late"));

  store->DeleteKey("negative");
  ASSERT_TRUE(store->Flush().IsOk());
  // Closes the old store first. The assignment alone would open the new one while the old one
  // still held the database.
  store.reset();
  store = OpenStore(folder.Path());
  EXPECT_FALSE(store->HasKey("negative"));
  EXPECT_TRUE(store->HasKey("big"));
}

TEST(PreferencesStoreTest, DeleteAllThenSetKeepsOnlyTheNewKeysAfterReopen) {
  TemporaryFolder folder;
  {
    auto store = OpenStore(folder.Path());
    store->SetString("Data", "old");
    store->SetInt("NUMOFTIMEPLAYERREFUSED", 2);
    ASSERT_TRUE(store->Flush().IsOk());
    // DeleteAll and the new value go out in one flush, so their order must be kept: applied the
    // other way round, "fresh" would be lost too.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("Data"));
    store->SetString("Data", "fresh");
    ASSERT_TRUE(store->Flush().IsOk());
  }
  auto store = OpenStore(folder.Path());
  EXPECT_EQ(store->GetString("Data"), "fresh");
  EXPECT_FALSE(store->HasKey("NUMOFTIMEPLAYERREFUSED"));
}

TEST(PreferencesStoreTest, MemoryStoreKeepsWhatWasFlushedApart) {
  MemoryPreferencesStore store;
  store.SetString("Data", "a");
  ASSERT_TRUE(store.Flush().IsOk());
  // Changes the live value only; FlushedValues still answers with what the single flush saw.
  store.SetString("Data", "b");
  EXPECT_EQ(store.FlushedValues().GetString("Data", ""), "a");
  EXPECT_EQ(store.FlushCount(), 1);
}

TEST(PreferencesStoreTest, OpenFailuresNameTheFile) {
  TemporaryFolder folder;
  // Open does not create a missing folder: it fails, and the message must carry the full path of
  // the database file.
  const auto missing_folder = folder.Path() / "absent";
  auto missing = SqlitePreferencesStore::Open(missing_folder);
  ASSERT_FALSE(missing.IsOk());
  EXPECT_NE(missing.ErrorMessage().find((missing_folder / "prefs.sqlite3").string()), std::string::npos)
      << missing.ErrorMessage();

  // The unnamed stream is destroyed at the end of this statement, so the text is written and the
  // file closed before Open looks at it.
  std::ofstream(folder.Path() / "prefs.sqlite3") << "this is not a database, just some text that is long enough";
  auto garbage = SqlitePreferencesStore::Open(folder.Path());
  ASSERT_FALSE(garbage.IsOk());
  EXPECT_NE(garbage.ErrorMessage().find((folder.Path() / "prefs.sqlite3").string()), std::string::npos)
      << garbage.ErrorMessage();
}

// State A: 100 keys "A". State B of generation g: 2000 keys of 1 KB tagged g, "generation" = g.
constexpr int kStateAKeys = 100;
// State B overwrites the 100 keys of state A and adds 1900 more, so key100 exists only once a
// state B has been flushed.
constexpr int kStateBKeys = 2000;

std::string KeyName(int index) { return "key" + std::to_string(index); }

// Generation 27, index 3 gives "27:3:" and then 1000 times 'b'. The letter repeats after 26
// generations, but the number in front still tells them apart.
std::string StateBValue(int generation, int index) {
  return std::to_string(generation) + ":" + std::to_string(index) + ":" + std::string(1000, 'a' + generation % 26);
}

// Runs in the forked child and never returns. Failures leave through _exit, which skips the exit
// handlers and buffered output copied from the parent; the codes 3 to 6 tell which step failed.
[[noreturn]] void WriteStatesUntilKilled(const std::filesystem::path& folder, int ready_pipe) {
  auto opened = SqlitePreferencesStore::Open(folder);
  if (!opened.IsOk()) _exit(3);
  auto store = std::move(opened).Value();
  for (int i = 0; i < kStateAKeys; ++i) store->SetString(KeyName(i), "A");
  if (!store->Flush().IsOk()) _exit(4);
  char ready = 1;
  // Sent only after state A is flushed, so the parent never kills the child before there is a
  // whole state to find.
  if (write(ready_pipe, &ready, 1) != 1) _exit(5);
  for (int generation = 0;; ++generation) {
    // Flushed together with the keys it describes; the parent relies on this to know which values
    // to expect.
    store->SetInt("generation", generation);
    for (int i = 0; i < kStateBKeys; ++i) store->SetString(KeyName(i), StateBValue(generation, i));
    if (!store->Flush().IsOk()) _exit(6);
  }
}

// A flush interrupted by SIGKILL leaves state A or one complete state B, never a mix.
TEST(PreferencesStoreTest, KilledMidFlushReopensToAWholeFlushedState) {
  // The fixed seed repeats the same delays in each run of the test, though where a kill lands
  // still depends on the machine.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delay_microseconds(0, 150000);
  int runs_with_hot_journal = 0;
  constexpr int kRuns = 8;
  for (int run = 0; run < kRuns; ++run) {
    TemporaryFolder folder;
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_ends[0]);
      WriteStatesUntilKilled(folder.Path(), pipe_ends[1]);
    }
    // The parent must drop its copy of the write end: if the child exits early, the read below
    // then returns 0 instead of waiting forever.
    close(pipe_ends[1]);
    char ready = 0;
    ASSERT_EQ(read(pipe_ends[0], &ready, 1), 1) << "the child could not write state A";
    close(pipe_ends[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_microseconds(random)));
    // SIGKILL cannot be caught, so the child gets no chance to finish or undo its flush.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that it no longer writes or holds locks when the
    // store is reopened.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own with status " << status;
    // Looked up before the store is reopened, since opening may roll the journal back and delete
    // it.
    if (std::filesystem::exists(folder.Path() / "prefs.sqlite3-journal")) ++runs_with_hot_journal;

    auto store = OpenStore(folder.Path());
    ASSERT_TRUE(store);
    // Generations start at 0, so the default -1 can only mean that no state B was committed.
    const int64_t generation = store->GetInt("generation", -1);
    if (generation < 0) {
      for (int i = 0; i < kStateAKeys; ++i) ASSERT_EQ(store->GetString(KeyName(i)), "A") << "run " << run;
      EXPECT_FALSE(store->HasKey(KeyName(kStateAKeys))) << "run " << run;
    } else {
      // One key from another generation would differ in its number and fail here, which is how a
      // mix of two flushes shows.
      for (int i = 0; i < kStateBKeys; ++i) {
        ASSERT_EQ(store->GetString(KeyName(i)), StateBValue(static_cast<int>(generation), i))
            << "run " << run << " generation " << generation;
      }
    }
  }
  // Not asserted (timing decides it); shows whether kills landed inside a transaction.
  std::printf("kills that left a hot journal to roll back: %d of %d\n", runs_with_hot_journal, kRuns);
}

}  // namespace
}  // namespace gridlot
