/*
 * Checks how the folder for the game's data is chosen and created. Locate is tested as a pure
 * choice between an explicit path and environment variables, with a fake environment passed in so
 * that the real one plays no part. Resolve is tested on a real disk inside a temporary folder,
 * where it has to create the folder or explain why it cannot.
 */
#include "platform/services/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/services/temporary_folder.h"

namespace gridlot {
namespace {

using testing_support::TemporaryFolder;

// The map is captured by value, so the returned function stays valid after this call. A name not
// in the map reads as unset.
DataFolder::Environment FakeEnvironment(std::map<std::string, std::string> variables) {
  return [variables](const char* name) -> std::optional<std::string> {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

// An explicit path is used as given, while the other two sources get a gridlot folder appended. An
// explicit but empty path is a failure and does not fall through to HOME.
TEST(DataFolderTest, ChoosesExplicitThenXdgThenHome) {
  struct Case {
    const char* what;
    std::optional<std::filesystem::path> explicit_folder;
    std::map<std::string, std::string> environment;
    std::optional<std::string> expected;  // nullopt: a failure
  } cases[] = {
      {"explicit wins", "/tmp/given", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/tmp/given"},
      {"xdg", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/gridlot"},
      {"relative xdg is ignored", std::nullopt, {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}}, "/home/p/.local/share/gridlot"},
      {"home", std::nullopt, {{"HOME", "/home/p"}}, "/home/p/.local/share/gridlot"},
      {"nothing set", std::nullopt, {}, std::nullopt},
      {"empty explicit", std::filesystem::path(), {{"HOME", "/home/p"}}, std::nullopt},
  };
  for (const Case& test_case : cases) {
    auto located = DataFolder::Locate(test_case.explicit_folder, FakeEnvironment(test_case.environment));
    if (test_case.expected) {
      ASSERT_TRUE(located.IsOk()) << test_case.what << ": " << located.ErrorMessage();
      EXPECT_EQ(located.Value(), std::filesystem::path(*test_case.expected)) << test_case.what;
    } else {
      EXPECT_FALSE(located.IsOk()) << test_case.what;
      EXPECT_FALSE(located.ErrorMessage().empty()) << test_case.what;
    }
  }
}

TEST(DataFolderTest, ResolveCreatesTheFolderAndNamesItWhenItCannot) {
  TemporaryFolder root;
  auto created = DataFolder::Resolve(std::nullopt, FakeEnvironment({{"XDG_DATA_HOME", (root.Path() / "x" / "y").string()}}));
  ASSERT_TRUE(created.IsOk()) << created.ErrorMessage();
  EXPECT_TRUE(std::filesystem::is_directory(root.Path() / "x" / "y" / "gridlot"));
  EXPECT_TRUE(DataFolder::Resolve(created.Value()).IsOk()) << "an existing folder is fine";

  // The temporary stream is destroyed at the end of the statement, so the file is closed and on
  // disk before Resolve looks at it.
  std::ofstream(root.Path() / "plain_file") << "not a folder";
  // No folder can be created beneath a plain file, so this fails whatever rights the test runs
  // with.
  auto blocked = DataFolder::Resolve(root.Path() / "plain_file" / "data");
  ASSERT_FALSE(blocked.IsOk());
  EXPECT_NE(blocked.ErrorMessage().find((root.Path() / "plain_file" / "data").string()), std::string::npos)
      << blocked.ErrorMessage();
  // Here the path itself exists but is a file, which must not be mistaken for the existing folder
  // accepted above.
  auto is_file = DataFolder::Resolve(root.Path() / "plain_file");
  ASSERT_FALSE(is_file.IsOk());
  EXPECT_NE(is_file.ErrorMessage().find("not a folder"), std::string::npos) << is_file.ErrorMessage();
}

}  // namespace
}  // namespace gridlot
