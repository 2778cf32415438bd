#pragma once
// Shared set-up of the progress tests: a time zone set for the length of a test, and a player
// record bound to a real SQLite store in a temporary folder that can be "restarted" (reopened
// from disk, as a new process would).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/services/preferences_store.h"
#include "platform/services/temporary_folder.h"
#include "progress/data_manager.h"
#include "progress/heart_catalogue.h"

namespace gridlot::testing_support {

// Sets TZ (and tzset) until destroyed, then puts the previous value back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* previous = getenv("TZ")) previous_ = previous;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

class PlayerRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataManager::ClearStatics();
    SetRunningHeartCatalogue(HeartCatalogue{});
    OpenStore();
  }
  void TearDown() override {
    DataManager::ClearStatics();
    SetRunningHeartCatalogue(std::nullopt);
  }

  // A new process: statics gone, the store read back from its file.
  void Restart() {
    DataManager::ClearStatics();
    store_.reset();
    OpenStore();
  }

  std::string StoredText(const char* key = DataManager::kPreferencesKey) const { return store_->GetString(key, "<none>"); }
  std::filesystem::path StoreFile() const { return folder_.Path() / "StoreData.dat"; }

  TemporaryFolder folder_;
  std::unique_ptr<SqlitePreferencesStore> store_;
  AuthoredChallengeCounts counts_;

 private:
  void OpenStore() {
    auto opened = SqlitePreferencesStore::Open(folder_.Path());
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    store_ = std::move(opened).Value();
    DataManager::UseServices({store_.get(), folder_.Path(), [this] { return counts_; }});
  }
};

}  // namespace gridlot::testing_support
