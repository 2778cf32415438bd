#pragma once
// `gridlot drive` run in the test process on a script: a scratch data folder, the JSON lines of
// its `state` commands, and the record it saved as a restarted game reads it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "main/command_run.h"
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"

namespace gridlot::testing_drive {

namespace fs = std::filesystem;
using nlohmann::json;

struct TemporaryFolder {
  fs::path path;
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "gridlot-drive-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() { fs::remove_all(path); }
};

struct DriveRun : CommandRun {
  std::vector<json> states;
};

inline DriveRun Drive(const TemporaryFolder& data, const std::string& script, std::vector<std::string> extra = {}) {
  const fs::path file = data.path / "script.txt";
  std::ofstream(file) << script;
  std::vector<std::string> arguments = {file.string(), "--data-dir", data.path.string(), "--assets",
                                        GRIDLOT_ASSETS_DIR};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  DriveRun run;
  static_cast<CommandRun&>(run) = RunCommand(RunDrive, arguments);
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    json state = json::parse(line, nullptr, false);
    EXPECT_FALSE(state.is_discarded()) << "not a JSON line: " << line;
    if (!state.is_discarded()) run.states.push_back(std::move(state));
  }
  return run;
}

// The record in the folder's store, as a restarted game reads it.
inline DataManager SavedRecord(const fs::path& folder) {
  auto store = SqlitePreferencesStore::Open(folder);
  EXPECT_TRUE(store.IsOk()) << store.ErrorMessage();
  if (!store) return {};
  DataManager::RegisterJsonImporter();
  Result<DataManager> record = DataManager::FromJson(store.Value()->GetString(DataManager::kPreferencesKey));
  EXPECT_TRUE(record.IsOk()) << record.ErrorMessage();
  return record ? std::move(record).Value() : DataManager{};
}

// A fresh game opens with the day's reward; after this a script starts where a player who took
// it (the back key receives it) stands: on the home screen, 50 coins, a hint and a destroy-car.
inline void TakeTodaysDailyReward(const TemporaryFolder& data) {
  const DriveRun run = Drive(data, "close DailyPremiumRewardController\nsettle\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

inline bool Contains(const json& list, const std::string& text) {
  for (const json& item : list) {
    if (item == text) return true;
  }
  return false;
}

}  // namespace gridlot::testing_drive
