#pragma once
// A player record kept in memory for as long as this object lives: the record's statics read
// and write an in-memory preferences store, and are cleared when it goes. For tools that play
// the game without touching the player's saved record.
#include "platform/services/preferences_store.h"
#include "progress/data_manager.h"

namespace gridlot {

struct InMemoryRecord {
  MemoryPreferencesStore preferences;

  InMemoryRecord() {
    DataManagerServices services;
    services.preferences = &preferences;
    DataManager::UseServices(services);
  }
  ~InMemoryRecord() { DataManager::ClearStatics(); }
  InMemoryRecord(const InMemoryRecord&) = delete;
  InMemoryRecord& operator=(const InMemoryRecord&) = delete;
};

}  // namespace gridlot
