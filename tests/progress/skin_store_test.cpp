// The skin store over its saved record: default skins on the first load, prices by owned count,
// selection rules, saving on unlock, restarts and the full reset.
#include "progress/skin_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/log.h"
#include "platform/services/temporary_folder.h"
#include "skin_catalogue_fixture.h"

namespace gridlot {
namespace {

using testing_support::SkinCatalogue;
using testing_support::TemporaryFolder;

// The store keeps its state in statics, which would leak from one test to the next, so each test
// builds its own catalogue and folder and drops the statics at the end.
struct SkinStoreTest : testing::Test {
  SkinCatalogue catalogue;
  TemporaryFolder folder;
  // The destructor body runs before the members are destroyed, so the statics are cleared while
  // the catalogue and the folder still exist.
  ~SkinStoreTest() override { SkinStore::ClearStatics(); }

  // A new process: the store made again from what is on disk.
  void Restart() {
    // Clearing comes first so that the record has to come from the folder and not from memory.
    SkinStore::ClearStatics();
    catalogue.UseStore(folder.Path());
  }
};

TEST_F(SkinStoreTest, FirstLoadOwnsAndSelectsTheDefaultSkinsAndLogsIt) {
  // The capture starts before UseStore because the defaults are granted, and logged, during that
  // call.
  ScopedLogCapture log;
  catalogue.UseStore(folder.Path());
  EXPECT_EQ(log.Count(LogLevel::Info, SkinStore::kDefaultSkinsLog), 1u);
  // Each product type has its own default: 1 is the car skin and 101 the environment skin.
  EXPECT_EQ(SkinStore::Data().unlockedProductsIds, (std::vector<int32_t>{1, 101}));
  EXPECT_TRUE(SkinStore::Data().notSelectedProductIds.empty()) << "defaults count as looked at";
  EXPECT_EQ(SkinStore::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 1);
  EXPECT_EQ(SkinStore::GetSelectedProductSkinID(StoreProductType::EnvironmentSkin), 101);
  ASSERT_NE(SkinStore::SelectedCarSkin(), nullptr);
  EXPECT_EQ(SkinStore::SelectedCarSkin()->ID, 1);
  EXPECT_EQ(SkinStore::GetCurrentSkinPrice(), 300) << "one car skin owned: the first price";
}

TEST_F(SkinStoreTest, WithoutADefaultSkinTheErrorIsLogged) {
  // The flags must change before UseStore, which looks for defaults while it loads.
  for (auto& product : catalogue.database.products) product->IsDefault = false;
  ScopedLogCapture log;
  catalogue.UseStore(folder.Path());
  EXPECT_EQ(log.Count(LogLevel::Error, "No default skins was found"), 1u);
  EXPECT_TRUE(SkinStore::Data().unlockedProductsIds.empty());
}

TEST_F(SkinStoreTest, PriceFollowsTheOwnedCountAndStopsAtTheLastEntry) {
  catalogue.UseStore();
  struct Case {
    std::vector<int32_t> owned;
    int price;
  } cases[] = {{{}, 300}, {{1}, 300}, {{1, 2}, 400}, {{1, 2, 4}, 500}, {{1, 101}, 300}, {{1, 2, 3, 4, 5, 101}, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.owned));
    // Replacing the whole list makes the cases independent of one another and of the defaults.
    SkinStore::Data().unlockedProductsIds = c.owned;
    EXPECT_EQ(SkinStore::GetCurrentSkinPrice(), c.price);
  }
}

TEST_F(SkinStoreTest, OnlyAnOwnedSkinThatIsNotWornCanBeSelected) {
  catalogue.UseStore();
  std::vector<int> heard;
  // The listener holds a local by reference, so no selection may reach it after this test body
  // ends.
  SkinStore::onProductSelected = [&heard](const StoreProduct& product) { heard.push_back(product.ID); };
  EXPECT_FALSE(SkinStore::TryToSelectProduct(2)) << "not owned";
  EXPECT_FALSE(SkinStore::TryToSelectProduct(1)) << "already worn";
  EXPECT_FALSE(SkinStore::TryToSelectProduct(77)) << "unknown";
  SkinStore::Data().UnlockProduct(2);
  EXPECT_TRUE(SkinStore::TryToSelectProduct(2));
  EXPECT_EQ(SkinStore::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 2);
  EXPECT_EQ(SkinStore::GetSelectedProductSkinID(StoreProductType::EnvironmentSkin), 101) << "the other type stays";
  // The one entry also shows that the three refused attempts did not call the listener.
  EXPECT_EQ(heard, std::vector<int>{2});
}

TEST_F(SkinStoreTest, AnUnlockIsOnDiskAtOnceAndSurvivesARestartAndACrashedSave) {
  catalogue.UseStore(folder.Path());
  SkinStore::UnlockProduct(4);
  ASSERT_TRUE(SkinStore::TryToSelectProduct(4));
  SkinStore::Data().collectedAllPiecesProduct.push_back(3);  // rides on the next save
  ASSERT_TRUE(SkinStore::Save());

  // A later save killed half-way leaves only its temporary behind.
  std::ofstream(folder.Path() / StoreSaveData::kTemporaryFileName) << "{\"unlockedProductsIds\":[1,";
  // Started after the first load, which logs the defaults itself, so the count below covers the
  // restart alone.
  ScopedLogCapture log;
  Restart();
  EXPECT_EQ(log.Count(LogLevel::Info, SkinStore::kDefaultSkinsLog), 0u) << "a saved record is not reset";
  // Unlocked ids keep the order of purchase: 4 follows the two defaults.
  EXPECT_EQ(SkinStore::Data().unlockedProductsIds, (std::vector<int32_t>{1, 101, 4}));
  // Skin 4 was selected above and is still listed, so selecting does not take an id off this list.
  EXPECT_EQ(SkinStore::Data().notSelectedProductIds, (std::vector<int32_t>{4}));
  EXPECT_EQ(SkinStore::Data().collectedAllPiecesProduct, (std::vector<int32_t>{3}));
  EXPECT_EQ(SkinStore::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 4);
}

TEST_F(SkinStoreTest, ClearSaveDataDeletesTheFileAndBringsBackTheDefaults) {
  catalogue.UseStore(folder.Path());
  SkinStore::UnlockProduct(2);
  ASSERT_TRUE(SkinStore::TryToSelectProduct(2));
  ASSERT_TRUE(std::filesystem::exists(StoreSaveData::FilePath(folder.Path())));

  // The record in memory has to be reset along with the file; otherwise the next save would write
  // the old purchases again.
  SkinStore::ClearSaveData();
  EXPECT_FALSE(std::filesystem::exists(StoreSaveData::FilePath(folder.Path())));
  EXPECT_FALSE(SkinStore::IsProductUnlocked(2)) << "the next save cannot bring the purchase back";
  // The default is worn again at once, without a restart, and the file stays absent until
  // something saves.
  EXPECT_EQ(SkinStore::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 1);
}

TEST_F(SkinStoreTest, TheActiveSkinIsTheFirstPieceBuiltOneNeitherOwnedNorComplete) {
  catalogue.UseStore();
  ASSERT_NE(SkinStore::ActivePieceBuiltSkin(), nullptr);
  EXPECT_EQ(SkinStore::ActivePieceBuiltSkin()->ID, 3);
  // Completing skin 3 without buying it moves the active skin on to 5, the next piece-built one.
  SkinStore::Data().collectedAllPiecesProduct.push_back(3);
  EXPECT_EQ(SkinStore::ActivePieceBuiltSkin()->ID, 5);
  EXPECT_TRUE(SkinStore::HasLockedPieceBuiltCarSkin());
  SkinStore::Data().UnlockProduct(5);
  EXPECT_EQ(SkinStore::ActivePieceBuiltSkin(), nullptr);
  // The two queries differ here: the active skin passes over complete skins, while this one asks
  // about ownership alone.
  EXPECT_TRUE(SkinStore::HasLockedPieceBuiltCarSkin()) << "skin 3 is complete but not bought";
  SkinStore::Data().UnlockProduct(3);
  EXPECT_FALSE(SkinStore::HasLockedPieceBuiltCarSkin());
}

TEST_F(SkinStoreTest, WithoutAStoreNothingIsOwnedAndNothingCosts) {
  // UseStore is not called in this test, so it relies on earlier tests having cleared the statics.
  EXPECT_EQ(SkinStore::Database(), nullptr);
  EXPECT_EQ(SkinStore::SelectedCarSkin(), nullptr);
  EXPECT_EQ(SkinStore::GetCurrentSkinPrice(), 0);
  EXPECT_EQ(SkinStore::ActivePieceBuiltSkin(), nullptr);
  // Saving with no store counts as success, so a caller need not test for one first.
  EXPECT_TRUE(SkinStore::Save());
}

}  // namespace
}  // namespace gridlot
