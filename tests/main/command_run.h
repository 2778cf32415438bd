#pragma once
// Runs a `gridlot` subcommand in the test process and keeps what it printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/commands.h"

namespace gridlot {

struct CommandRun {
  int exitCode = 0;
  std::string out, err;
};

inline CommandRun RunCommand(int (*command)(const std::vector<std::string>&), const std::vector<std::string>& arguments) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CommandRun run;
  run.exitCode = command(arguments);
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

}  // namespace gridlot
