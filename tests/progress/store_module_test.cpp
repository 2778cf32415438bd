// The skin store over its saved record: default skins on the first load, prices by owned count,
// selection rules, saving on unlock, restarts and the full reset.
#include "progress/store_module.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/log.h"
#include "platform/services/temporary_folder.h"
#include "support/skin_catalogue.h"

namespace gridlot {
namespace {

using testing_support::SkinCatalogue;
using testing_support::TemporaryFolder;

// StoreModule is reached through static functions, so what one test loads would still be there for
// the next. The destructor ends that, and each test gets a fresh folder for its record.
struct StoreModuleTest : testing::Test {
  SkinCatalogue catalogue;
  TemporaryFolder folder;
  // This body runs ahead of the member destructors, so the module lets go of its statics before
  // the catalogue and the folder disappear.
  ~StoreModuleTest() override { StoreModule::ClearStatics(); }

  // A new process: the store made again from what is on disk.
  void Restart() {
    // Without this step the old record could stay in memory and the test would prove nothing about
    // the disk.
    StoreModule::ClearStatics();
    catalogue.UseStore(folder.Path());
  }
};

TEST_F(StoreModuleTest, FirstLoadOwnsAndSelectsTheDefaultSkinsAndLogsIt) {
  // Loading is what grants and logs the defaults, so the capture must already be open when
  // UseStore runs.
  ScopedLogCapture log;
  catalogue.UseStore(folder.Path());
  EXPECT_EQ(log.Count(LogLevel::Info, StoreModule::kDefaultSkinsLog), 1u);
  EXPECT_EQ(StoreModule::Data().unlockedProductsIds, (std::vector<int32_t>{1, 101}));
  // An ordinary unlock adds its id to this list as well; the defaults are owned without being
  // added.
  EXPECT_TRUE(StoreModule::Data().notSelectedProductIds.empty()) << "defaults count as looked at";
  EXPECT_EQ(StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 1);
  EXPECT_EQ(StoreModule::GetSelectedProductSkinID(StoreProductType::EnvironmentSkin), 101);
  ASSERT_NE(StoreModule::SelectedCarSkin(), nullptr);
  EXPECT_EQ(StoreModule::SelectedCarSkin()->ID, 1);
  EXPECT_EQ(StoreModule::GetCurrentSkinPrice(), 300) << "one car skin owned: the first price";
}

TEST_F(StoreModuleTest, WithoutADefaultSkinTheErrorIsLogged) {
  // With no product marked as default there is nothing to grant, and the flags have to be cleared
  // before UseStore reads them.
  for (auto& product : catalogue.database.products) product->IsDefault = false;
  ScopedLogCapture log;
  catalogue.UseStore(folder.Path());
  EXPECT_EQ(log.Count(LogLevel::Error, "No default skins was found"), 1u);
  EXPECT_TRUE(StoreModule::Data().unlockedProductsIds.empty());
}

TEST_F(StoreModuleTest, PriceFollowsTheOwnedCountAndStopsAtTheLastEntry) {
  catalogue.UseStore();
  struct Case {
    std::vector<int32_t> owned;
    int price;
  } cases[] = {{{}, 300}, {{1}, 300}, {{1, 2}, 400}, {{1, 2, 4}, 500}, {{1, 101}, 300}, {{1, 2, 3, 4, 5, 101}, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.owned));
    // Data() gives access to the live record, so the assignment takes effect in the price query on
    // the next line.
    StoreModule::Data().unlockedProductsIds = c.owned;
    EXPECT_EQ(StoreModule::GetCurrentSkinPrice(), c.price);
  }
}

TEST_F(StoreModuleTest, OnlyAnOwnedSkinThatIsNotWornCanBeSelected) {
  catalogue.UseStore();
  std::vector<int> heard;
  // The vector is captured by reference and must outlive each selection made while this listener
  // is set.
  StoreModule::onProductSelected = [&heard](const StoreProduct& product) { heard.push_back(product.ID); };
  EXPECT_FALSE(StoreModule::TryToSelectProduct(2)) << "not owned";
  EXPECT_FALSE(StoreModule::TryToSelectProduct(1)) << "already worn";
  EXPECT_FALSE(StoreModule::TryToSelectProduct(77)) << "unknown";
  // This changes the record directly, which is enough for the ownership check in the selection
  // that follows.
  StoreModule::Data().UnlockProduct(2);
  EXPECT_TRUE(StoreModule::TryToSelectProduct(2));
  EXPECT_EQ(StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 2);
  // The selected skin is kept per product type, so wearing another car skin leaves the environment
  // skin as it was.
  EXPECT_EQ(StoreModule::GetSelectedProductSkinID(StoreProductType::EnvironmentSkin), 101) << "the other type stays";
  // A single call for skin 2 means the refusals before it were silent.
  EXPECT_EQ(heard, std::vector<int>{2});
}

TEST_F(StoreModuleTest, AnUnlockIsOnDiskAtOnceAndSurvivesARestartAndACrashedSave) {
  catalogue.UseStore(folder.Path());
  StoreModule::UnlockProduct(4);
  ASSERT_TRUE(StoreModule::TryToSelectProduct(4));
  StoreModule::Data().collectedAllPiecesProduct.push_back(3);  // rides on the next save
  // The line above edits the record in memory, and this explicit save is what takes it to disk.
  ASSERT_TRUE(StoreModule::Save());

  // A later save killed half-way leaves only its temporary behind.
  std::ofstream(folder.Path() / StoreSaveData::kTemporaryFileName) << "{\"unlockedProductsIds\":[1,";
  // Opening the capture here leaves out the defaults message of the first load, so a count of 0
  // speaks for the restart.
  ScopedLogCapture log;
  Restart();
  EXPECT_EQ(log.Count(LogLevel::Info, StoreModule::kDefaultSkinsLog), 0u) << "a saved record is not reset";
  // The half-written temporary lists only id 1, so finding all three ids shows that the reader did
  // not use it.
  EXPECT_EQ(StoreModule::Data().unlockedProductsIds, (std::vector<int32_t>{1, 101, 4}));
  // An unlock puts the id on this list and a selection leaves it there, so 4 is present although
  // it is the skin being worn.
  EXPECT_EQ(StoreModule::Data().notSelectedProductIds, (std::vector<int32_t>{4}));
  EXPECT_EQ(StoreModule::Data().collectedAllPiecesProduct, (std::vector<int32_t>{3}));
  EXPECT_EQ(StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 4);
}

TEST_F(StoreModuleTest, ClearSaveDataDeletesTheFileAndBringsBackTheDefaults) {
  catalogue.UseStore(folder.Path());
  StoreModule::UnlockProduct(2);
  ASSERT_TRUE(StoreModule::TryToSelectProduct(2));
  // Checked first so that the missing file further down is the work of ClearSaveData.
  ASSERT_TRUE(std::filesystem::exists(StoreSaveData::FilePath(folder.Path())));

  // This clears both copies, on disk and in memory, and grants the defaults again without writing
  // a new file.
  StoreModule::ClearSaveData();
  EXPECT_FALSE(std::filesystem::exists(StoreSaveData::FilePath(folder.Path())));
  EXPECT_FALSE(StoreModule::IsProductUnlocked(2)) << "the next save cannot bring the purchase back";
  EXPECT_EQ(StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 1);
}

TEST_F(StoreModuleTest, TheActiveSkinIsTheFirstPieceBuiltOneNeitherOwnedNorComplete) {
  catalogue.UseStore();
  ASSERT_NE(StoreModule::ActivePieceBuiltSkin(), nullptr);
  // Skins 3 and 5 are the piece-built ones that come up here, and 3 comes first.
  EXPECT_EQ(StoreModule::ActivePieceBuiltSkin()->ID, 3);
  StoreModule::Data().collectedAllPiecesProduct.push_back(3);
  // A skin whose pieces are all collected is no longer active, even while it is still unowned.
  EXPECT_EQ(StoreModule::ActivePieceBuiltSkin()->ID, 5);
  EXPECT_TRUE(StoreModule::HasLockedPieceBuiltCarSkin());
  StoreModule::Data().UnlockProduct(5);
  // 5 is owned and 3 is complete, so no candidate is left and the result is null; callers must
  // allow for that.
  EXPECT_EQ(StoreModule::ActivePieceBuiltSkin(), nullptr);
  EXPECT_TRUE(StoreModule::HasLockedPieceBuiltCarSkin()) << "skin 3 is complete but not bought";
  StoreModule::Data().UnlockProduct(3);
  // The answer turns false once 3 is owned too, since completing a skin does not unlock it.
  EXPECT_FALSE(StoreModule::HasLockedPieceBuiltCarSkin());
}

TEST_F(StoreModuleTest, WithoutAStoreNothingIsOwnedAndNothingCosts) {
  // No store has been set up here, so each query has to answer with null or zero instead of
  // reading a catalogue.
  EXPECT_EQ(StoreModule::Database(), nullptr);
  EXPECT_EQ(StoreModule::SelectedCarSkin(), nullptr);
  EXPECT_EQ(StoreModule::GetCurrentSkinPrice(), 0);
  EXPECT_EQ(StoreModule::ActivePieceBuiltSkin(), nullptr);
  // There is nothing to write, and that is reported as success rather than as an error.
  EXPECT_TRUE(StoreModule::Save());
}

}  // namespace
}  // namespace gridlot
