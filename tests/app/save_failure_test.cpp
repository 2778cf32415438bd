// A data folder that takes no writes: the record is kept in memory, the player is told once,
// with the folder, and the run is marked as having lost progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/application_controller.h"
#include "app/save_failure_notice.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/localisation.h"
#include "platform/services/preferences_store.h"
#include "platform/services/temporary_folder.h"
#include "progress/data_manager.h"

namespace gridlot {
namespace {

struct ShownNotice {
  std::string title, message, button;
};

struct SaveFailureTest : testing::Test {
  SaveFailureTest() {
    DataManager::ClearStatics();
    DataManager::ForgetSaveFailures();
    auto opened = SqlitePreferencesStore::Open(folder.Path());
    EXPECT_TRUE(opened.IsOk()) << opened.ErrorMessage();
    store = std::move(opened).Value();
    DataManager::UseServices({store.get(), folder.Path(), {}});
    AppServices slots;
    slots.preferences = store.get();
    slots.dataFolder = folder.Path();
    slots.recordAvailable = true;
    AppServices::Install(slots);
    EXPECT_TRUE(Localisation::Instance().Load(Localisation::LanguageFile(GRIDLOT_ASSETS_DIR, "en")).IsOk());
    ApplicationController::showNoticeMessage = [this](const std::string& title, const std::string& message,
                                                      const std::string& button, std::function<void()>) {
      shown.push_back({title, message, button});
    };
  }
  ~SaveFailureTest() override {
    ApplicationController::showNoticeMessage = nullptr;
    ApplicationController::ClearInstance();
    AppServices::Install({});
    DataManager::ClearStatics();
    DataManager::ForgetSaveFailures();
    Localisation::Instance().Clear();
  }
  // SQLite writes through a journal beside the database; a folder in its place makes every
  // write fail, as a full or read-only disk does, even for a user who may write anywhere.
  void BlockWrites() { std::filesystem::create_directory(folder.Path() / "prefs.sqlite3-journal"); }

  testing_support::TemporaryFolder folder;
  std::unique_ptr<SqlitePreferencesStore> store;
  std::vector<ShownNotice> shown;
  Engine engine;
};

TEST_F(SaveFailureTest, ThePlayerIsToldOnceWithTheFolderAndTheRunIsMarked) {
  BlockWrites();
  ApplicationController* controller = GameObject::Create("app")->AddComponent<ApplicationController>();
  EXPECT_TRUE(DataManager::SaveHasFailed()) << "the fresh record of the first start could not be written";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].message.find(folder.Path().string()), std::string::npos) << shown[0].message;
  EXPECT_NE(shown[0].message.find("cannot be saved"), std::string::npos) << shown[0].message;
  EXPECT_EQ(shown[0].button, "Ok");

  DataManager::Instance().CurrentLevelId = 5;
  EXPECT_FALSE(DataManager::SaveProgress());  // a won level
  controller->OnApplicationPause(true);
  EXPECT_EQ(shown.size(), 1u) << "told once, not after every level";
  EXPECT_EQ(DataManager::Instance().CurrentLevelId, 5) << "the game goes on with the record in memory";
}

TEST_F(SaveFailureTest, AWritableFolderRaisesNothing) {
  ApplicationController* controller = GameObject::Create("app")->AddComponent<ApplicationController>();
  DataManager::Instance().CurrentLevelId = 5;
  EXPECT_TRUE(DataManager::SaveProgress());
  controller->OnApplicationPause(true);
  EXPECT_FALSE(DataManager::SaveHasFailed());
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace gridlot
