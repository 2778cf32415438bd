// Files written through a temporary beside them: a link planted at the temporary name is
// removed, never followed, so nothing outside the data folder is written through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/local_notifications.h"
#include "platform/services/temporary_folder.h"
#include "progress/store_save_data.h"

namespace gridlot {
namespace {

namespace fs = std::filesystem;
using testing_support::TemporaryFolder;

// A file that cannot be opened reads as an empty string, so a missing file fails the content check
// instead of throwing.
std::string ReadFile(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream contents;
  contents << stream.rdbuf();
  return contents.str();
}

// Each case names a file, its temporary name and a writer that produces it. The writer runs twice:
// first with a link to an existing file planted, then with a link to a path that does not exist.
TEST(PlantedLinkTest, TemporaryFilesNeverFollowALink) {
  struct Case {
    const char* file;
    const char* temporary;
    std::function<void(const fs::path&)> write;
    const char* expectedInFile;
  } cases[] = {
      {"StoreData.dat", "StoreData.dat.tmp",
       [](const fs::path& folder) {
         StoreSaveData data;
         data.UnlockProduct(7);
         ASSERT_TRUE(data.Save(folder));
       },
       "\"unlockedProductsIds\":[7]"},
      {"notifications.json", "notifications.json.tmp",
       [](const fs::path& folder) {
         ScheduleFileNotifications notifications(folder);
         notifications.Schedule({"channel_id", "Title", "Come back", "icon_small", "icon_large", {}});
       },
       "Come back"},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.file);
    // Fresh folders for each case, so no file or link carries over to the next.
    TemporaryFolder data;
    TemporaryFolder outside;
    const fs::path victim = outside.Path() / "victim.txt";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // link is made.
    std::ofstream(victim) << "untouched";
    // Opening this name for writing without removing the link would truncate the victim.
    fs::create_symlink(victim, data.Path() / test_case.temporary);
    const fs::path dangling = outside.Path() / "made_through_the_link";

    test_case.write(data.Path());

    EXPECT_EQ(ReadFile(victim), "untouched");
    // Renaming the link itself into place would leave the final name pointing outside the folder.
    EXPECT_FALSE(fs::is_symlink(data.Path() / test_case.file));
    EXPECT_NE(ReadFile(data.Path() / test_case.file).find(test_case.expectedInFile), std::string::npos)
        << ReadFile(data.Path() / test_case.file);
    // symlink_status looks at the link rather than its target, so a leftover link is noticed even
    // when it dangles.
    EXPECT_FALSE(fs::exists(fs::symlink_status(data.Path() / test_case.temporary)));

    // A dangling link would have made a new file wherever it points.
    fs::create_symlink(dangling, data.Path() / test_case.temporary);
    // The final file exists by now, so this pass also covers replacing an earlier one.
    test_case.write(data.Path());
    EXPECT_FALSE(fs::exists(dangling));
  }
}

}  // namespace
}  // namespace gridlot
