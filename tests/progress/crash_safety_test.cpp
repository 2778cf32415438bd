// Kills a process that saves the player's progress (the record in the preferences store and the
// skin store file, as after each won level) at random moments and at aimed calls: the n-th
// write, sync, rename or unlink. The folder reopened afterwards must hold a whole record that is
// not older than the last save the process completed.
//
// The aimed kills come from this program's own definitions of those calls: SQLite and the file
// writer reach them instead of the C library's, and each passes straight through unless armed.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "platform/services/preferences_store.h"
#include "platform/services/temporary_folder.h"
#include "progress/data_manager.h"
#include "progress/heart_catalogue.h"
#include "progress/store_save_data.h"

namespace {

enum class Call { None, Write, Sync, Rename, Unlink };

// Set in the child only: the call kind to kill at and how many of them to let through first.
Call g_armed = Call::None;
int g_let_through = 0;

void KillIfAimedAt(Call call) {
  if (g_armed != call) return;
  if (g_let_through-- > 0) return;
  ::kill(::getpid(), SIGKILL);
}

template <typename Function>
Function Real(const char* name) {
  static_assert(sizeof(Function) == sizeof(void*));
  void* found = ::dlsym(RTLD_NEXT, name);
  Function function;
  std::memcpy(&function, &found, sizeof found);
  return function;
}

}  // namespace

extern "C" {
ssize_t write(int fd, const void* data, size_t size) {
  static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  KillIfAimedAt(Call::Write);
  return real(fd, data, size);
}
ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
  static const auto real = Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  KillIfAimedAt(Call::Write);
  return real(fd, data, size, offset);
}
int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  KillIfAimedAt(Call::Sync);
  return real(fd);
}
int fdatasync(int fd) {
  static const auto real = Real<int (*)(int)>("fdatasync");
  KillIfAimedAt(Call::Sync);
  return real(fd);
}
int rename(const char* from, const char* to) {
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  KillIfAimedAt(Call::Rename);
  return real(from, to);
}
int unlink(const char* path) {
  static const auto real = Real<int (*)(const char*)>("unlink");
  KillIfAimedAt(Call::Unlink);
  return real(path);
}
}

namespace gridlot {
namespace {

using testing_support::TemporaryFolder;

constexpr int kSaves = 3;

// Shared with the child: the last save it completed (both files written).
struct Progress {
  std::atomic<int> completed{0};
};

// The n-th save: the record says n levels cleared and the garage owns products 1 … n.
[[noreturn]] void SaveUntilDone(const std::filesystem::path& folder, Progress& progress, int saves) {
  auto opened = SqlitePreferencesStore::Open(folder);
  if (!opened.IsOk()) _exit(3);
  auto store = std::move(opened).Value();
  DataManager::UseServices({store.get(), folder, {}});
  DataManager& record = DataManager::Instance();
  StoreSaveData garage;
  for (int save = 1; save <= saves; ++save) {
    record.CurrentLevelId = save;
    record.ActualLevelId = save;
    record.coin = 10 * save;
    if (!DataManager::SaveProgress()) _exit(4);
    garage.UnlockProduct(save);
    if (!garage.Save(folder)) _exit(5);
    progress.completed.store(save);
  }
  _exit(0);
}

struct Outcome {
  bool killed = false;
  int completed = 0;
};

// Runs the saving child (armed or not) and returns how it ended.
Outcome RunChild(const std::filesystem::path& folder, Call armed, int let_through, int saves,
                 std::chrono::microseconds kill_after = std::chrono::microseconds(-1)) {
  void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  EXPECT_NE(shared, MAP_FAILED);
  auto* progress = new (shared) Progress;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    g_armed = armed;
    g_let_through = let_through;
    SaveUntilDone(folder, *progress, saves);
  }
  EXPECT_GT(child, 0);
  if (kill_after.count() >= 0) {
    std::this_thread::sleep_for(kill_after);
    ::kill(child, SIGKILL);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  Outcome outcome;
  outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (!outcome.killed) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  outcome.completed = progress->completed.load();
  ::munmap(shared, sizeof(Progress));
  return outcome;
}

// What a restarted game finds: both files whole, neither older than the last completed save,
// neither newer than the save under way.
void ExpectWholeAndCurrent(const std::filesystem::path& folder, int completed, const std::string& trace) {
  SCOPED_TRACE(trace);
  auto opened = SqlitePreferencesStore::Open(folder);
  ASSERT_TRUE(opened.IsOk()) << opened.ErrorMessage();
  const std::string text = opened.Value()->GetString(DataManager::kPreferencesKey, "");
  if (completed == 0 && text.empty()) return;  // killed before the first record reached the disk
  DataManager::RegisterJsonImporter();  // the stored 0 reaches the int64 date as the game reads it
  Result<DataManager> record = DataManager::FromJson(text);
  ASSERT_TRUE(record.IsOk()) << record.ErrorMessage() << "\n" << text;
  EXPECT_GE(record.Value().CurrentLevelId, completed);
  EXPECT_LE(record.Value().CurrentLevelId, completed + 1);
  EXPECT_EQ(record.Value().coin, 10 * record.Value().CurrentLevelId) << "one save, not a mix of two";

  const StoreSaveDataLoad garage = StoreSaveData::Load(folder);
  ASSERT_NE(garage.origin, StoreSaveDataOrigin::Unreadable);
  const int owned = static_cast<int>(garage.data.unlockedProductsIds.size());
  EXPECT_GE(owned, completed);
  EXPECT_LE(owned, completed + 1);
  for (int product = 1; product <= owned; ++product) EXPECT_TRUE(garage.data.IsProductUnlocked(product));
}

struct CrashSafetyTest : testing::Test {
  CrashSafetyTest() { SetRunningHeartCatalogue(HeartCatalogue{}); }
  ~CrashSafetyTest() override {
    DataManager::ClearStatics();
    SetRunningHeartCatalogue(std::nullopt);
  }
};

TEST_F(CrashSafetyTest, KilledAtAnyWriteSyncRenameOrUnlinkTheSaveIsWholeAndCurrent) {
  struct Aim {
    Call call;
    const char* name;
  } aims[] = {{Call::Write, "write"}, {Call::Sync, "sync"}, {Call::Rename, "rename"}, {Call::Unlink, "unlink"}};
  for (const Aim& aim : aims) {
    int kills = 0;
    int mid_run_kills = 0;
    // Step through the calls of this kind until the run completes without meeting the aim.
    for (int let_through = 0; let_through < 400; ++let_through) {
      TemporaryFolder folder;
      const Outcome outcome = RunChild(folder.Path(), aim.call, let_through, kSaves);
      ExpectWholeAndCurrent(folder.Path(), outcome.completed,
                            std::string(aim.name) + " call " + std::to_string(let_through + 1));
      if (!outcome.killed) {
        EXPECT_EQ(outcome.completed, kSaves);
        break;
      }
      ++kills;
      if (outcome.completed > 0 && outcome.completed < kSaves) ++mid_run_kills;
    }
    EXPECT_GT(kills, 0) << aim.name << ": the saves make no such call, so nothing was aimed at";
    EXPECT_GT(mid_run_kills, 0) << aim.name << ": no kill landed between the first and the last save";
    std::printf("%s: %d aimed kills\n", aim.name, kills);
  }
}

TEST_F(CrashSafetyTest, KilledAtRandomMomentsTheSaveIsWholeAndCurrent) {
  std::mt19937 random(20261226);
  std::uniform_int_distribution<int> delay(0, 30000);
  int mid_run_kills = 0;
  constexpr int kRuns = 24;
  for (int run = 0; run < kRuns; ++run) {
    TemporaryFolder folder;
    const Outcome outcome =
        RunChild(folder.Path(), Call::None, 0, 1000, std::chrono::microseconds(delay(random)));
    ExpectWholeAndCurrent(folder.Path(), outcome.completed, "run " + std::to_string(run));
    if (outcome.killed && outcome.completed > 0) ++mid_run_kills;
  }
  EXPECT_GT(mid_run_kills, 0) << "every kill came before the first save completed";
}

}  // namespace
}  // namespace gridlot
