// `gridlot edit` without a window: the save path (--save-as), listing a saved level in
// database.json (--add-to) and the authoring reports (--reports).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "main/command_run.h"

namespace gridlot {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as stored, so equal texts mean equal bytes. A file that cannot be
// opened gives empty text rather than an error.
std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct CommandEditTest : testing::Test {
  fs::path folder;
  void SetUp() override {
    // The running test's name is part of the path, so tests of this fixture do not share a folder.
    folder = fs::path(testing::TempDir()) / ("command_edit_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since TearDown would not have run.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
};

TEST_F(CommandEditTest, SaveAsWritesTheLevelBackInTheShippedFormat) {
  const fs::path shipped = fs::path(GRIDLOT_ASSETS_DIR) / "levels/normal/level_002.json";
  const fs::path out = folder / "copy.json";
  const CommandRun run = RunCommand(RunEdit, {shipped.string(), "--assets", GRIDLOT_ASSETS_DIR, "--save-as", out.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Opening and saving without an edit must give the same bytes, so this also pins the writer's
  // layout to that of the shipped file.
  EXPECT_EQ(FileText(out), FileText(shipped));
}

TEST_F(CommandEditTest, SaveAsRefusesALevelTheLoaderWouldRejectAndWritesNothing) {
  const fs::path bad = folder / "overlap.json";
  // The first car covers (0, 0) and (0, 1) and the second starts at (0, 1), so they share that
  // cell. The temporary stream closes at the end of the statement, which puts the text on disk
  // before the command reads it.
  std::ofstream(bad) << R"({"size": [4, 4], "movableObjects": [
    {"kind": "Car1x2", "position": [0, 0], "angle": 0}, {"kind": "Car1x2", "position": [0, 1], "angle": 0}]})";
  const fs::path out = folder / "out.json";
  const CommandRun overlapping = RunCommand(RunEdit, {bad.string(), "--assets", GRIDLOT_ASSETS_DIR, "--save-as", out.string()});
  EXPECT_EQ(overlapping.exitCode, 2);
  EXPECT_NE(overlapping.err.find("movableObjects[1]: cell (0, 1) is already covered by movableObjects[0]"), std::string::npos)
      << overlapping.err;
  // No new.json exists, so the command starts from a blank lot; it is the save that fails, with
  // exit code 1 instead of the 2 for a level that does not load.
  const CommandRun blank = RunCommand(RunEdit, {(folder / "new.json").string(), "--assets", GRIDLOT_ASSETS_DIR, "--save-as", out.string()});
  EXPECT_EQ(blank.exitCode, 1);
  EXPECT_NE(blank.err.find("a level needs at least one car"), std::string::npos) << blank.err;
  // Both runs name the same output file, so one check covers them.
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(CommandEditTest, AddToListsTheSavedLevelOnceInDatabaseJson) {
  const fs::path assets = folder / "assets";
  // The command rewrites database.json, so it works on a copy and the shipped assets stay as they
  // are.
  fs::copy(GRIDLOT_ASSETS_DIR, assets, fs::copy_options::recursive);
  const fs::path level = assets / "levels/edited/level_001.json";
  const std::vector<std::string> save = {(fs::path(GRIDLOT_ASSETS_DIR) / "levels/normal/level_001.json").string(),
                                         "--assets", assets.string(), "--save-as", level.string(), "--add-to", "challengeTest"};
  // The second run saves the same level again and must find it listed already, instead of adding
  // another entry.
  for (int time = 0; time < 2; ++time) {
    const CommandRun run = RunCommand(RunEdit, save);
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  const nlohmann::json database = nlohmann::json::parse(FileText(assets / "database.json"));
  const auto& list = database["challengeTest"];
  EXPECT_EQ(std::count(list.begin(), list.end(), "levels/edited/level_001.json"), 1) << list.dump();
  const ContentLoadResult loaded = ContentLoader::LoadAll(assets);
  EXPECT_TRUE(loaded.IsOk()) << loaded.ErrorMessage();
  // The expected size is taken from the shipped list plus one, so the test holds however many
  // levels that list has.
  EXPECT_EQ(loaded.Value()->levelDatabase.challengeTest.size(),
            nlohmann::json::parse(FileText(fs::path(GRIDLOT_ASSETS_DIR) / "database.json"))["challengeTest"].size() + 1);

  // Taken after the two good saves, so the refused runs below must leave the list file byte for
  // byte as it is here.
  const std::string before = FileText(assets / "database.json");
  const CommandRun unknown = RunCommand(RunEdit, {level.string(), "--assets", assets.string(), "--save-as",
                                                  level.string(), "--add-to", "favourites"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("no level list is named \"favourites\""), std::string::npos) << unknown.err;
  // The list name is valid this time; the target lies beside the assets folder, so no path inside
  // that folder can name it.
  const CommandRun outside = RunCommand(RunEdit, {level.string(), "--assets", assets.string(), "--save-as",
                                                  (folder / "elsewhere.json").string(), "--add-to", "levels"});
  EXPECT_EQ(outside.exitCode, 1);
  EXPECT_NE(outside.err.find("not inside the assets folder"), std::string::npos) << outside.err;
  EXPECT_EQ(FileText(assets / "database.json"), before);
}

TEST_F(CommandEditTest, ReportsWriteTheThreeCsvFilesOfTheLists) {
  const CommandRun run = RunCommand(RunEdit, {"--reports", "--assets", GRIDLOT_ASSETS_DIR, "--data-dir", folder.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json database = nlohmann::json::parse(FileText(fs::path(GRIDLOT_ASSETS_DIR) / "database.json"));
  const std::pair<const char*, const char*> reports[] = {
      {"LevelInfo.csv", "levels"}, {"ChallengeInfo.csv", "challenges"}, {"ChallengeEasyInfo.csv", "challengeEasys"}};
  for (const auto& [file, list] : reports) {
    SCOPED_TRACE(file);
    const std::string text = FileText(folder / file);
    // rfind with position 0 can only match at the start, which makes it a prefix test. The "1," at
    // the end requires a first data row after the heading.
    ASSERT_EQ(text.rfind("Level,Move left,Ambulance Move,Have Vip\n1,", 0), 0u) << text.substr(0, 80);
    // The heading ends in a line break and the last row does not, so line breaks equal rows: three
    // levels would give four lines and three breaks.
    EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), database[list].size());
  }
}

}  // namespace
}  // namespace gridlot
