#pragma once
// Key-value preferences: strings and integers by key. Changes live in memory until Flush, which
// writes them all at once; a store that dies before Flush keeps its last flushed state.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/result.h"

struct sqlite3;

namespace gridlot {

class PreferencesStore {
 public:
  virtual ~PreferencesStore() = default;

  // A key holds either a string or an integer; reading it as the other kind gives the default.
  virtual std::string GetString(std::string_view key, std::string_view default_value = {}) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual int64_t GetInt(std::string_view key, int64_t default_value = 0) const = 0;
  virtual void SetInt(std::string_view key, int64_t value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Makes every change so far durable, all or nothing.
  virtual Status Flush() = 0;

  // A key that holds something other than a string: what it holds, as text, and what kind of
  // value it was, so a reader expecting text can keep it aside instead of losing it.
  struct OtherValue {
    std::string text;  // an integer's digits, a BLOB's bytes, "" for NULL
    std::string kind;  // "an integer", "a BLOB", "NULL"
  };
  virtual std::optional<OtherValue> NonTextValue(std::string_view key) const = 0;
};

using PreferenceValue = std::variant<std::string, int64_t>;

// The values by key, shared by both stores.
class PreferenceValues {
 public:
  std::string GetString(std::string_view key, std::string_view default_value) const;
  int64_t GetInt(std::string_view key, int64_t default_value) const;
  bool HasKey(std::string_view key) const;
  void Set(std::string_view key, PreferenceValue value);
  // Returns true when the key was present.
  bool Erase(std::string_view key);
  void Clear() { values_.clear(); }
  const std::map<std::string, PreferenceValue, std::less<>>& All() const { return values_; }

 private:
  std::map<std::string, PreferenceValue, std::less<>> values_;
};

// For tests of other modules: nothing touches the disk; Flush counts the flushes.
class MemoryPreferencesStore final : public PreferencesStore {
 public:
  std::string GetString(std::string_view key, std::string_view default_value = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  int64_t GetInt(std::string_view key, int64_t default_value = 0) const override;
  void SetInt(std::string_view key, int64_t value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  Status Flush() override;
  std::optional<OtherValue> NonTextValue(std::string_view key) const override;

  int FlushCount() const { return flush_count_; }
  // The state as of the last Flush: what a restarted process would read.
  const PreferenceValues& FlushedValues() const { return flushed_; }

 private:
  PreferenceValues values_;
  PreferenceValues flushed_;
  int flush_count_ = 0;
};

// One SQLite database file, prefs.sqlite3, in the data folder. Everything is read at Open; a
// Flush writes the changed keys in one transaction. Not thread-safe: use from the main thread.
class SqlitePreferencesStore final : public PreferencesStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // Creates the folder's database when missing. The error names the file.
  static Result<std::unique_ptr<SqlitePreferencesStore>> Open(const std::filesystem::path& data_folder);
  ~SqlitePreferencesStore() override;
  SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
  SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

  std::string GetString(std::string_view key, std::string_view default_value = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  int64_t GetInt(std::string_view key, int64_t default_value = 0) const override;
  void SetInt(std::string_view key, int64_t value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  Status Flush() override;
  // Integers, and the BLOB and NULL values that only another program can have stored.
  std::optional<OtherValue> NonTextValue(std::string_view key) const override;

  const std::filesystem::path& FilePath() const { return file_path_; }

 private:
  SqlitePreferencesStore(sqlite3* database, std::filesystem::path file_path);
  Status LoadAll();
  Status WriteChanges();
  std::string DatabaseError(std::string_view action) const;

  sqlite3* database_ = nullptr;
  std::filesystem::path file_path_;
  PreferenceValues values_;
  std::set<std::string, std::less<>> changed_keys_;  // set or deleted since the last flush
  std::map<std::string, OtherValue, std::less<>> foreign_values_;  // BLOB and NULL values as read
  bool cleared_since_flush_ = false;
};

}  // namespace gridlot
