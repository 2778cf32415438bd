// What the application controller does for the skin store: its record is written whenever the
// application loses focus, UnlockAllCars owns every car skin, and ClearSave brings the store
// back to its default skins on disk and in memory.
#include <gtest/gtest.h>

#include "app/app_services.h"
#include "app/application_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/headless_driver.h"
#include "platform/services/preferences_store.h"
#include "platform/services/temporary_folder.h"
#include "progress/data_manager.h"
#include "progress/store_module.h"
#include "support/skin_catalogue.h"

namespace gridlot {
namespace {

struct SkinStoreServicesTest : testing::Test {
  Engine engine;
  HeadlessDriver driver{engine, 0.02f};
  MemoryPreferencesStore preferences;
  testing_support::TemporaryFolder folder;
  testing_support::SkinCatalogue catalogue;
  ApplicationController* controller = nullptr;

  SkinStoreServicesTest() {
    DataManager::ClearStatics();
    DataManager::UseServices({&preferences, folder.Path(), {}});
    AppServices services;
    services.preferences = &preferences;
    services.dataFolder = folder.Path();
    services.recordAvailable = true;
    AppServices::Install(services);
    controller = GameObject::Create("app")->AddComponent<ApplicationController>();
    catalogue.UseStore(folder.Path());
    driver.Frame();  // the controller's first frame: from now on it hears focus and pause
  }
  ~SkinStoreServicesTest() override {
    ApplicationController::ClearInstance();
    AppServices::Install({});
    DataManager::ClearStatics();
  }
  bool FileExists() const { return std::filesystem::exists(StoreSaveData::FilePath(folder.Path())); }
};

TEST_F(SkinStoreServicesTest, LosingFocusWritesTheStoreRecord) {
  StoreModule::Data().collectedAllPiecesProduct.push_back(3);  // changed without an unlock
  ASSERT_FALSE(FileExists());
  engine.SendApplicationFocus(false);
  ASSERT_TRUE(FileExists());
  EXPECT_EQ(StoreSaveData::Load(folder.Path()).data.collectedAllPiecesProduct, std::vector<int32_t>{3});
}

TEST_F(SkinStoreServicesTest, UnlockAllCarsOwnsEveryCarSkinAndClearSaveTakesThemBack) {
  controller->UnlockAllCars();
  for (int id : {1, 2, 3, 4, 5}) EXPECT_TRUE(StoreModule::IsProductUnlocked(id)) << id;
  EXPECT_EQ(StoreSaveData::Load(folder.Path()).data.unlockedProductsIds.size(), 6u) << "saved at once";
  ASSERT_TRUE(StoreModule::TryToSelectProduct(4));

  controller->ClearSave();
  EXPECT_FALSE(FileExists());
  for (int id : {2, 3, 4, 5}) EXPECT_FALSE(StoreModule::IsProductUnlocked(id)) << id;
  EXPECT_EQ(StoreModule::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 1);
  engine.SendApplicationFocus(false);
  EXPECT_EQ(StoreSaveData::Load(folder.Path()).data.unlockedProductsIds, (std::vector<int32_t>{1, 101}))
      << "the next save writes the defaults, not the skins owned before the reset";
}

}  // namespace
}  // namespace gridlot
