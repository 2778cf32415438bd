// The gridlot command as a player's machine runs it: a run whose progress could not be saved
// fails, however well the subcommand itself went.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/services/temporary_folder.h"

namespace gridlot {
namespace {

struct Finished {
  int exitCode = -1;
  std::string output;
};

Finished RunGridlot(const std::string& arguments) {
  const std::string command = std::string(GRIDLOT_EXECUTABLE) + " " + arguments + " 2>&1";
  Finished finished;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return finished;
  char buffer[4096];
  for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) finished.output.append(buffer, read);
  const int status = ::pclose(pipe);
  finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return finished;
}

TEST(GridlotCommand, ARunWhoseProgressCouldNotBeSavedExitsOne) {
  testing_support::TemporaryFolder folder;
  const std::string arguments = "autoplay --levels 1 --data-dir " + folder.Path().string() + " --assets " GRIDLOT_ASSETS_DIR;
  // Another process holds the store's write lock, as when the disk takes no writes: the game
  // reads it, but every save fails.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((folder.Path() / "prefs.sqlite3").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder,
                         "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                         "BEGIN IMMEDIATE;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const Finished locked = RunGridlot(arguments);
  EXPECT_EQ(locked.exitCode, 1) << locked.output;
  EXPECT_NE(locked.output.find("autoplay: won 1 of 1 levels"), std::string::npos) << locked.output;
  EXPECT_NE(locked.output.find("gridlot autoplay: the player's progress could not be saved"), std::string::npos)
      << locked.output;

  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  const Finished unlocked = RunGridlot(arguments);
  EXPECT_EQ(unlocked.exitCode, 0) << unlocked.output;
}

}  // namespace
}  // namespace gridlot
