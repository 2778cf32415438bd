/*
 * Owns the player's record and moves it between memory and the preferences store as JSON text.
 * UseServices comes first; the first Instance call then runs Init, which loads the record and
 * brings it up to what the game expects. A stored value that cannot be read is put aside and
 * replaced with a fresh record, so loading always ends with a record in place. The record, the
 * services and the failure listener live in one static object, which ClearStatics empties.
 */
#include "progress/data_manager.h"

#include <cassert>
#include <system_error>
#include <type_traits>

#include "platform/services/log.h"
#include "progress/record_counts.h"
#include "progress/record_json_conversions.h"
#include "progress/record_json_mapping.h"
#include "progress/rescue_name.h"
#include "progress/store_module.h"
#include "progress/store_save_data.h"

namespace gridlot {
namespace {

struct Statics {
  std::unique_ptr<DataManager> instance;
  DataManagerServices services;
  // Stands in when the application forgot to hand over its store, so the game keeps running.
  std::unique_ptr<MemoryPreferencesStore> fallback_preferences;
  std::function<void(const std::string&)> save_failure_listener;
};

// Outside Statics: the tools read it after the bootstrap has cleared the record.
bool g_save_has_failed = false;

// Built on first use, so it is ready even for a caller that runs during static initialisation.
Statics& State() {
  static Statics statics;
  return statics;
}

PreferencesStore& Preferences() {
  Statics& state = State();
  if (state.services.preferences) return *state.services.preferences;
  if (!state.fallback_preferences) {
    Log::Error("DataManager: no preferences store was set; progress stays in memory only");
    state.fallback_preferences = std::make_unique<MemoryPreferencesStore>();
  }
  return *state.fallback_preferences;
}

template <typename T>
void PadTo(std::vector<T>& list, int count) {
  // A count at or below the present size, such as 0 when no source was given, leaves the list
  // alone.
  if (count > static_cast<int>(list.size())) list.resize(static_cast<size_t>(count));
}

// These traits let KeepCountsInRange pick its branch at compile time.
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Brings every int32 of a stored record, nested ones too, within the record's count limit.
template <typename T>
void KeepCountsInRange(std::string_view name, T& value) {
  // Types that match none of the branches, such as strings and bools, pass through untouched. List
  // elements are logged under the name of the field that holds the list.
  if constexpr (std::is_same_v<T, int32_t>) {
    const int32_t kept = WithinRecordCountLimit(value);
    if (kept != value) {
      Log::Warning("Player record: {}: {} is beyond what the game counts with; kept at {}", name, value, kept);
      value = kept;
    }
  } else if constexpr (IsVector<T>::value) {
    for (auto& element : value) KeepCountsInRange(name, element);
  } else if constexpr (IsOptional<T>::value) {
    if (value) KeepCountsInRange(name, *value);
  } else if constexpr (requires { T::kJsonTypeName; }) {
    // The walk follows JsonFields, so an int32 field added there is covered without a change here.
    T::JsonFields(value, [](std::string_view field, auto& member) { KeepCountsInRange(field, member); });
  }
}

// The unreadable text and its skin store file are kept aside, never over an earlier rescue.
void KeepUnreadableRecordAside(const std::string& text, const std::string& reason) {
  PreferencesStore& preferences = Preferences();
  const std::string key = FirstFreeRescueName(DataManager::kCorruptPreferencesKey,
                                              [&](const std::string& candidate) { return preferences.HasKey(candidate); });
  preferences.SetString(key, text);
  Log::Error("Player record could not be read ({}); kept the text under \"{}\" and starting a fresh record", reason,
             key);

  const std::filesystem::path& folder = State().services.dataFolder;
  if (folder.empty()) return;
  std::error_code error;
  const std::filesystem::path store_file = StoreSaveData::FilePath(folder);
  // The error_code overload does not throw; a check that fails counts as no file and ends the
  // rescue with the text already kept.
  if (!std::filesystem::exists(store_file, error)) return;
  const std::string name = FirstFreeRescueName(DataManager::kRescuedStoreFileName, [&](const std::string& candidate) {
    std::error_code ignored;
    return std::filesystem::exists(folder / candidate, ignored);
  });
  // Has to happen before ResetToDefault, which clears the store save data in this folder. That is
  // why Load calls this function first. A failed rename is only logged, and the fresh start goes
  // ahead.
  std::filesystem::rename(store_file, folder / name, error);
  if (error) {
    Log::Error("Skin store file {} could not be kept aside ({})", store_file.string(), error.message());
  } else {
    Log::Error("Kept the skin store file of the unreadable record as {}", (folder / name).string());
  }
}

}  // namespace

// The reference lasts until the record is replaced by Init, Load or ResetToDefault, or dropped by
// ClearStatics; fetch it again rather than keep it.
DataManager& DataManager::Instance() {
  if (!State().instance) Init();
  return *State().instance;
}

bool DataManager::HasInstance() { return State().instance != nullptr; }

void DataManager::Init() {
  Load();
  DataManager& record = *State().instance;
  const auto& counts_source = State().services.authoredChallengeCounts;
  // Without a source the counts are default ones, and the lists stay as they were loaded.
  const AuthoredChallengeCounts counts = counts_source ? counts_source() : AuthoredChallengeCounts{};
  // Lists grow with the authored lists and are never shortened.
  PadTo(record.challengeDatas, counts.challenges);
  PadTo(record.challengeEasyDatas, counts.challengeEasys);
  // This and the other adjustments in Init change the record in memory; they reach the store with
  // the next save.
  KeepCountsInRange(kJsonTypeName, record);
  if (!record.missionData) record.missionData.emplace();
}

void DataManager::Load() {
  // ClearStatics removes the conversions, so they are registered again before each read.
  RegisterJsonImporter();
  PreferencesStore& preferences = Preferences();
  // Only another program stores a number, a BLOB or NULL here; what it holds is kept all the same.
  if (std::optional<PreferencesStore::OtherValue> other = preferences.NonTextValue(kPreferencesKey)) {
    KeepUnreadableRecordAside(other->text, "the key holds " + other->kind + ", not text");
    ResetToDefault();
    return;
  }
  // No key means nothing has been saved yet, so there is nothing to put aside.
  if (!preferences.HasKey(kPreferencesKey)) {
    ResetToDefault();
    return;
  }
  const std::string text = preferences.GetString(kPreferencesKey, "{}");
  Result<DataManager> read = FromJson(text);
  if (!read) {
    KeepUnreadableRecordAside(text, read.ErrorMessage());
    ResetToDefault();
    return;
  }
  // The current record is replaced only after the whole text has been read.
  State().instance = std::make_unique<DataManager>(std::move(read).Value());
}

void DataManager::ResetToDefault() {
  auto fresh = std::make_unique<DataManager>();
  fresh->needShowChallengeTutorialInChallengePanel = true;
  // Must come before SaveProgress: Save writes the installed record, and with none it would return
  // Ok without writing.
  State().instance = std::move(fresh);
  (void)SaveProgress();
  // A fresh record always starts with a fresh garage.
  if (!State().services.dataFolder.empty()) StoreSaveData::ClearSaveData(State().services.dataFolder);
  StoreModule::ClearSaveData();
}

// Writes the record and flushes the store. With no record loaded it warns and returns Ok, so Ok
// does not prove that anything was written.
Status DataManager::Save() {
  RegisterJsonImporter();
  if (!State().instance) {
    Log::Warning("DataManager::Save: no record loaded yet, nothing written");
    return Status::Ok();
  }
  Result<std::string> text = State().instance->ToJson();
  // Returns before SetString, so a record that cannot be turned into text leaves the stored one as
  // it was.
  if (!text) {
    Log::Error("Player record not saved: {}", text.ErrorMessage());
    return Failure{"preferences key \"Data\": " + text.ErrorMessage()};
  }
  PreferencesStore& preferences = Preferences();
  preferences.SetString(kPreferencesKey, text.Value());
  Status flushed = preferences.Flush();
  if (!flushed) Log::Error("Player record not flushed to disk: {}", flushed.ErrorMessage());
  return flushed;
}

// Adds failure reporting to Save: the flag and the listener are touched only here, so a direct
// Save call reports through its result and the log alone. The listener runs on each failure, not
// just the first.
Status DataManager::SaveProgress() {
  Status saved = Save();
  if (!saved) {
    g_save_has_failed = true;  // Save has logged why
    if (State().save_failure_listener) State().save_failure_listener(saved.ErrorMessage());
  }
  return saved;
}

// Replaces the previous listener; an empty function turns the reports off.
void DataManager::SetSaveFailureListener(std::function<void(const std::string& error)> listener) {
  State().save_failure_listener = std::move(listener);
}

bool DataManager::SaveHasFailed() { return g_save_has_failed; }

void DataManager::ForgetSaveFailures() { g_save_has_failed = false; }

void DataManager::RegisterJsonImporter() {
  RecordJsonConversions::Register(RecordTokenKind::Double, RecordFieldKind::Float);
  RecordJsonConversions::Register(RecordTokenKind::Int32, RecordFieldKind::Int64);
  // Floats are always written as doubles by the record writer.
}

// Affects later loads and saves; a record already in memory is not read again.
void DataManager::UseServices(DataManagerServices services) { State().services = std::move(services); }

// Drops the record without saving it, so save first if it has changed. UseServices must run again
// before the next load, because the services are cleared too.
void DataManager::ClearStatics() {
  State().instance.reset();
  State().services = DataManagerServices{};
  State().fallback_preferences.reset();
  State().save_failure_listener = nullptr;
  RecordJsonConversions::ClearRegistered();
  StoreModule::ClearStatics();  // the store's record belongs with the player's
}

Result<std::string> DataManager::ToJson() const { return WriteRecordText(*this); }

// Builds a separate record and leaves the shared one alone; Load is what installs the result.
Result<DataManager> DataManager::FromJson(std::string_view text, std::string_view source) {
  return ReadRecordText<DataManager>(text, source);
}

}  // namespace gridlot
