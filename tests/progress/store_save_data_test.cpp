// The skin store's own record in StoreData.dat: defaults, round trip, the atomic replace and
// what happens to a file that cannot be read.
#include "progress/store_save_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/services/log.h"
#include "platform/services/temporary_folder.h"

namespace gridlot {
namespace {

using testing_support::TemporaryFolder;

// Binary mode keeps line endings untouched, so files compare byte for byte. A file that cannot be
// opened gives an empty string, so this cannot tell a missing file from an empty one.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream contents;
  contents << stream.rdbuf();
  return contents.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& contents) {
  // The stream is a temporary, closed at the end of this statement, so the contents are on disk
  // before the caller goes on. An existing file is overwritten from the start.
  std::ofstream(path, std::ios::binary) << contents;
}

// The ids are unlocked out of numeric order so that a save or load that sorted them would be
// noticed.
StoreSaveData Filled() {
  StoreSaveData data;
  data.UnlockProduct(1);
  data.UnlockProduct(4);
  data.UnlockProduct(2);
  // Replaces the list that the three unlocks filled, so that it differs from the owned ids and a
  // mix-up of the two lists shows.
  data.notSelectedProductIds = {4, 2};
  data.collectedAllPiecesProduct = {7};
  data.selectedCharacterSkinId = 4;
  data.selectedEnvironmentSkinId = 11;
  return data;
}

// Comparing member by member lets a failure name the one that differs. A member added to the
// record needs its own line here, or the round trips will not check it.
void ExpectSameRecord(const StoreSaveData& actual, const StoreSaveData& expected) {
  EXPECT_EQ(actual.unlockedProductsIds, expected.unlockedProductsIds);
  EXPECT_EQ(actual.notSelectedProductIds, expected.notSelectedProductIds);
  EXPECT_EQ(actual.collectedAllPiecesProduct, expected.collectedAllPiecesProduct);
  EXPECT_EQ(actual.selectedCharacterSkinId, expected.selectedCharacterSkinId);
  EXPECT_EQ(actual.selectedEnvironmentSkinId, expected.selectedEnvironmentSkinId);
}

class StoreSaveDataTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder_.Path() / "StoreData.dat"; }
  TemporaryFolder folder_;
};

// The second unlock of 3 changes neither list, and 3 keeps its first place instead of moving to
// the end.
TEST_F(StoreSaveDataTest, UnlockingAppendsOnceToOwnedAndNotLookedAt) {
  StoreSaveData data;
  data.UnlockProduct(3);
  data.UnlockProduct(1);
  data.UnlockProduct(3);
  EXPECT_EQ(data.unlockedProductsIds, (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(data.notSelectedProductIds, (std::vector<int32_t>{3, 1}));
  EXPECT_TRUE(data.IsProductUnlocked(1));
  EXPECT_FALSE(data.IsProductUnlocked(2));
}

TEST_F(StoreSaveDataTest, NoFileYetGivesDefaults) {
  const StoreSaveDataLoad loaded = StoreSaveData::Load(folder_.Path());
  // A missing file has its own origin, apart from Unreadable, although both come with default
  // data.
  EXPECT_EQ(loaded.origin, StoreSaveDataOrigin::NoneYet);
  ExpectSameRecord(loaded.data, StoreSaveData{});
}

TEST_F(StoreSaveDataTest, SaveAndLoadRoundTrip) {
  ASSERT_TRUE(Filled().Save(folder_.Path()));
  // Pins the member names, their order and the compact form. Names matter most: a renamed member
  // would be skipped as unknown in existing files, and its value would fall back to the default.
  EXPECT_EQ(ReadFile(File()),
            "{\"unlockedProductsIds\":[1,4,2],\"notSelectedProductIds\":[4,2],\"collectedAllPiecesProduct\":[7],"
            "\"selectedCharacterSkinId\":4,\"selectedEnvironmentSkinId\":11}");

  const StoreSaveDataLoad loaded = StoreSaveData::Load(folder_.Path());
  EXPECT_EQ(loaded.origin, StoreSaveDataOrigin::Saved);
  ExpectSameRecord(loaded.data, Filled());
}

TEST_F(StoreSaveDataTest, SaveCreatesAMissingFolder) {
  // Neither level exists yet, so the save has to create both.
  const std::filesystem::path nested = folder_.Path() / "a" / "b";
  ASSERT_TRUE(Filled().Save(nested));
  EXPECT_EQ(StoreSaveData::Load(nested).origin, StoreSaveDataOrigin::Saved);
}

// The new record goes to a temporary file that is renamed over the old one: a save that cannot
// finish leaves the old record whole, and a temporary left by a crash is neither read nor kept.
TEST_F(StoreSaveDataTest, ReplacingIsAtomic) {
  ASSERT_TRUE(Filled().Save(folder_.Path()));
  const std::string saved = ReadFile(File());

  WriteFile(folder_.Path() / "StoreData.dat.tmp", "{\"unlockedProductsIds\":[1,");  // a crash mid-write
  const StoreSaveDataLoad after_crash = StoreSaveData::Load(folder_.Path());
  EXPECT_EQ(after_crash.origin, StoreSaveDataOrigin::Saved);
  // The leftover temporary is broken JSON, so an equal record shows that loading did not touch it.
  ExpectSameRecord(after_crash.data, Filled());

  StoreSaveData changed = Filled();
  changed.UnlockProduct(9);
  ASSERT_TRUE(changed.Save(folder_.Path()));
  // The stale temporary was overwritten and then renamed into place, so nothing remains under its
  // name.
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "StoreData.dat.tmp"));
  ExpectSameRecord(StoreSaveData::Load(folder_.Path()).data, changed);

  // The temporary cannot be created: the save fails, names the file, and the record stays.
  std::filesystem::create_directory(folder_.Path() / "StoreData.dat.tmp");
  // A directory now occupies the temporary's path, so opening it for writing fails without any
  // change of file permissions.
  StoreSaveData lost = changed;
  lost.UnlockProduct(10);
  Status failed = lost.Save(folder_.Path());
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.ErrorMessage().find("StoreData.dat.tmp"), std::string::npos) << failed.ErrorMessage();
  // The record still equals the last good save, without id 10, because the failure came before the
  // rename.
  ExpectSameRecord(StoreSaveData::Load(folder_.Path()).data, changed);
}

TEST_F(StoreSaveDataTest, UnreadableFilesAreKeptAsideAndDefaultsUsed) {
  ASSERT_TRUE(Filled().Save(folder_.Path()));
  const std::string whole = ReadFile(File());
  // Cutting the text in half leaves the object unclosed, so the JSON itself fails to parse.
  const std::string truncated = whole.substr(0, whole.size() / 2);
  // This one is valid JSON, but a string stands where a list is expected, so the failure comes
  // from reading the member.
  const std::string wrong_type = "{\"unlockedProductsIds\":\"1,4\"}";
  WriteFile(File(), truncated);

  {
    // The inner scope limits the capture to the first bad file, whose error names the file it was
    // moved to.
    ScopedLogCapture log;
    const StoreSaveDataLoad loaded = StoreSaveData::Load(folder_.Path());
    EXPECT_EQ(loaded.origin, StoreSaveDataOrigin::Unreadable);
    ExpectSameRecord(loaded.data, StoreSaveData{});
    EXPECT_EQ(log.Count(LogLevel::Error, "StoreData.dat.corrupt"), 1u);
  }
  // The bad file is moved and not copied, so the next save starts with a free name.
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(ReadFile(folder_.Path() / "StoreData.dat.corrupt"), truncated);

  // A second bad file never replaces the first one kept aside.
  WriteFile(File(), wrong_type);
  EXPECT_EQ(StoreSaveData::Load(folder_.Path()).origin, StoreSaveDataOrigin::Unreadable);
  EXPECT_EQ(ReadFile(folder_.Path() / "StoreData.dat.corrupt"), truncated);
  // Later files take the next free number: .corrupt, then .corrupt.1, then .corrupt.2.
  EXPECT_EQ(ReadFile(folder_.Path() / "StoreData.dat.corrupt.1"), wrong_type);

  // An empty file exists but holds no JSON value, so it counts as Unreadable and not as NoneYet.
  WriteFile(File(), "");
  EXPECT_EQ(StoreSaveData::Load(folder_.Path()).origin, StoreSaveDataOrigin::Unreadable);
  EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "StoreData.dat.corrupt.2"));
}

TEST_F(StoreSaveDataTest, MissingMembersKeepDefaultsAndUnknownOnesAreSkipped) {
  // The unknown member holds an array, so the reader has to step over the whole value and not just
  // one token.
  WriteFile(File(), "{\"selectedCharacterSkinId\":3,\"futureMember\":[1,2]}");
  const StoreSaveDataLoad loaded = StoreSaveData::Load(folder_.Path());
  // A partial record still counts as Saved; it is not set aside, which lets files with fewer or
  // more members load.
  EXPECT_EQ(loaded.origin, StoreSaveDataOrigin::Saved);
  EXPECT_EQ(loaded.data.selectedCharacterSkinId, 3);
  EXPECT_TRUE(loaded.data.unlockedProductsIds.empty());
}

TEST_F(StoreSaveDataTest, ClearSaveDataDeletesTheFile) {
  ASSERT_TRUE(Filled().Save(folder_.Path()));
  // Unlike the handling of a bad file, this keeps no copy under another name.
  StoreSaveData::ClearSaveData(folder_.Path());
  EXPECT_FALSE(std::filesystem::exists(File()));
  StoreSaveData::ClearSaveData(folder_.Path());  // nothing left: fine
  EXPECT_EQ(StoreSaveData::Load(folder_.Path()).origin, StoreSaveDataOrigin::NoneYet);
}

}  // namespace
}  // namespace gridlot
