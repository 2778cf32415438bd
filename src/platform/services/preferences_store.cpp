/*
 * Keeps preferences in an in-memory map, which the SQLite store loads from one table and writes
 * back on request. Open prepares the database and reads the rows, strings and integers into
 * values_ and other kinds into foreign_values_. Reads are then answered from memory, while changes
 * alter values_ and leave a note in changed_keys_ or cleared_since_flush_. Flush turns those notes
 * into one transaction and drops them only after the commit succeeds. The memory store takes the
 * same calls but copies its map instead of writing a file.
 */
#include "platform/services/preferences_store.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "platform/services/log.h"

namespace gridlot {
namespace {

// Finalises a prepared statement when it goes out of scope.
class Statement {
 public:
  Statement(sqlite3* database, const char* sql) { result_ = sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr); }
  // Finalising a null statement does nothing, so this also holds after a failed prepare.
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  // SQLite can return SQLITE_OK with a null statement, for SQL that holds no command, so both are
  // checked.
  bool Prepared() const { return result_ == SQLITE_OK && statement_ != nullptr; }
  sqlite3_stmt* Get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
  int result_ = SQLITE_ERROR;
};

// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the text need not outlive it.
// The explicit size means no terminating zero is needed.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

// ---- PreferenceValues ----

std::string PreferenceValues::GetString(std::string_view key, std::string_view default_value) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::string(default_value);
  if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
  return std::string(default_value);
}

int64_t PreferenceValues::GetInt(std::string_view key, int64_t default_value) const {
  auto found = values_.find(key);
  if (found == values_.end()) return default_value;
  if (const auto* number = std::get_if<int64_t>(&found->second)) return *number;
  return default_value;
}

bool PreferenceValues::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Replaces the kind along with the value: after the integer 5 is overwritten by the string "5",
// GetInt gives its default. The lookup by string_view comes first so that a key string is built
// only for a new entry.
void PreferenceValues::Set(std::string_view key, PreferenceValue value) {
  auto found = values_.find(key);
  if (found != values_.end()) {
    found->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

bool PreferenceValues::Erase(std::string_view key) {
  auto found = values_.find(key);
  if (found == values_.end()) return false;
  values_.erase(found);
  return true;
}

// ---- MemoryPreferencesStore ----

std::string MemoryPreferencesStore::GetString(std::string_view key, std::string_view default_value) const {
  return values_.GetString(key, default_value);
}
void MemoryPreferencesStore::SetString(std::string_view key, std::string_view value) {
  values_.Set(key, std::string(value));
}
int64_t MemoryPreferencesStore::GetInt(std::string_view key, int64_t default_value) const {
  return values_.GetInt(key, default_value);
}
void MemoryPreferencesStore::SetInt(std::string_view key, int64_t value) { values_.Set(key, value); }
bool MemoryPreferencesStore::HasKey(std::string_view key) const { return values_.HasKey(key); }
void MemoryPreferencesStore::DeleteKey(std::string_view key) { values_.Erase(key); }
void MemoryPreferencesStore::DeleteAll() { values_.Clear(); }
std::optional<PreferencesStore::OtherValue> MemoryPreferencesStore::NonTextValue(std::string_view key) const {
  auto found = values_.All().find(key);
  if (found == values_.All().end()) return std::nullopt;
  // Strings and missing keys both end in nullopt; only an integer is reported here.
  if (const auto* number = std::get_if<int64_t>(&found->second)) return OtherValue{std::to_string(*number), "an integer"};
  return std::nullopt;
}

Status MemoryPreferencesStore::Flush() {
  flushed_ = values_;
  ++flush_count_;
  return Status::Ok();
}

// ---- SqlitePreferencesStore ----

Result<std::unique_ptr<SqlitePreferencesStore>> SqlitePreferencesStore::Open(const std::filesystem::path& data_folder) {
  const std::filesystem::path file_path = data_folder / kFileName;
  std::error_code error;
  // SQLite would create the file but not the folder. The overload with an error code does not
  // throw, and a failed query also counts as a missing folder.
  if (!std::filesystem::is_directory(data_folder, error)) {
    return Failure{"preferences store " + file_path.string() + ": the folder " + data_folder.string() +
                   " does not exist"};
  }
  sqlite3* database = nullptr;
  // SQLITE_OPEN_NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use
  // this handle at once.
  const int opened = sqlite3_open_v2(file_path.c_str(), &database,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (opened != SQLITE_OK) {
    // A failed open usually still yields a handle, which has to be closed. The message is copied
    // first because its text belongs to that handle.
    std::string message = "preferences store " + file_path.string() + ": cannot open: " +
                          (database ? sqlite3_errmsg(database) : sqlite3_errstr(opened));
    sqlite3_close(database);
    return Failure{std::move(message)};
  }
  // From here the store owns the handle, so the early returns below close it through the
  // destructor. The constructor is private, which rules out make_unique.
  std::unique_ptr<SqlitePreferencesStore> store(new SqlitePreferencesStore(database, file_path));
  // Rollback journal with full sync: flushes are rare (on pause), each is durable when Flush
  // returns, and the store stays one file at rest (no -wal/-shm beside it).
  const char* setup =
      "PRAGMA journal_mode=DELETE;"
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
  // Set before the first statement, so that the setup too waits up to 2000 ms for another
  // connection's lock before it fails.
  sqlite3_busy_timeout(database, 2000);
  if (sqlite3_exec(database, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Failure{store->DatabaseError("cannot prepare the database")};
  }
  if (Status loaded = store->LoadAll(); !loaded) return Failure{loaded.ErrorMessage()};
  return store;
}

SqlitePreferencesStore::SqlitePreferencesStore(sqlite3* database, std::filesystem::path file_path)
    : database_(database), file_path_(std::move(file_path)) {}

// Closes the connection without flushing, so changes still pending are lost.
SqlitePreferencesStore::~SqlitePreferencesStore() { sqlite3_close(database_); }

// sqlite3_errmsg describes the latest call on the connection, so build the message before making
// another database call.
std::string SqlitePreferencesStore::DatabaseError(std::string_view action) const {
  return "preferences store " + file_path_.string() + ": " + std::string(action) + ": " + sqlite3_errmsg(database_);
}

Status SqlitePreferencesStore::LoadAll() {
  Statement select(database_, "SELECT key, value FROM preferences");
  if (!select.Prepared()) return Failure{DatabaseError("cannot read")};
  int step;
  while ((step = sqlite3_step(select.Get())) == SQLITE_ROW) {
    // The text is fetched before its byte count, since fetching may convert the value and the
    // count must match the result.
    const auto* key_text = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 0));
    std::string key(key_text ? key_text : "", sqlite3_column_bytes(select.Get(), 0));
    // The value column has no declared type, so each row keeps the kind it was stored with and is
    // sorted by it here. The type is read before any conversion of the column, after which it
    // would no longer be reliable.
    switch (sqlite3_column_type(select.Get(), 1)) {
      case SQLITE_INTEGER:
        values_.Set(key, static_cast<int64_t>(sqlite3_column_int64(select.Get(), 1)));
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 1));
        values_.Set(key, std::string(text ? text : "", sqlite3_column_bytes(select.Get(), 1)));
        break;
      }
      // Kinds the getters cannot return stay out of values_, so GetString and GetInt give their
      // default for such a key.
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select.Get(), 1));
        foreign_values_[key] = {std::string(bytes ? bytes : "", size_t(sqlite3_column_bytes(select.Get(), 1))), "a BLOB"};
        break;
      }
      default:
        foreign_values_[key] = {std::string(), sqlite3_column_type(select.Get(), 1) == SQLITE_NULL ? "NULL" : "a real number"};
        if (sqlite3_column_type(select.Get(), 1) == SQLITE_FLOAT) {
          // SQLite's own conversion supplies the digits, so a stored 1.5 becomes "1.5".
          foreign_values_[key].text = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 1));
        }
        break;
    }
  }
  // The loop also stops on an error. Only SQLITE_DONE means that the last row was read, and
  // anything else makes Open fail instead of returning a partly filled store.
  if (step != SQLITE_DONE) return Failure{DatabaseError("cannot read")};
  return Status::Ok();
}

std::string SqlitePreferencesStore::GetString(std::string_view key, std::string_view default_value) const {
  return values_.GetString(key, default_value);
}

void SqlitePreferencesStore::SetString(std::string_view key, std::string_view value) {
  values_.Set(key, std::string(value));
  changed_keys_.emplace(key);
}

int64_t SqlitePreferencesStore::GetInt(std::string_view key, int64_t default_value) const {
  return values_.GetInt(key, default_value);
}

void SqlitePreferencesStore::SetInt(std::string_view key, int64_t value) {
  values_.Set(key, value);
  changed_keys_.emplace(key);
}

bool SqlitePreferencesStore::HasKey(std::string_view key) const { return values_.HasKey(key); }

std::optional<PreferencesStore::OtherValue> SqlitePreferencesStore::NonTextValue(std::string_view key) const {
  // values_ is asked first, so a string written over a stored BLOB hides the BLOB.
  if (auto found = values_.All().find(key); found != values_.All().end()) {
    if (const auto* number = std::get_if<int64_t>(&found->second)) return OtherValue{std::to_string(*number), "an integer"};
    return std::nullopt;
  }
  // A BLOB or NULL stands only until the key is written or deleted.
  if (changed_keys_.count(key) > 0 || cleared_since_flush_) return std::nullopt;
  auto foreign = foreign_values_.find(key);
  if (foreign == foreign_values_.end()) return std::nullopt;
  return foreign->second;
}

void SqlitePreferencesStore::DeleteKey(std::string_view key) {
  if (values_.Erase(key)) changed_keys_.emplace(key);
}

void SqlitePreferencesStore::DeleteAll() {
  values_.Clear();
  // Earlier changes need no record of their own, as the flush will delete all rows. Keys set after
  // this are noted again: set a, DeleteAll, set b makes the flush empty the table and then write b
  // alone.
  changed_keys_.clear();
  cleared_since_flush_ = true;
}

Status SqlitePreferencesStore::Flush() {
  // With nothing pending, no transaction is started and the file is not touched.
  if (!cleared_since_flush_ && changed_keys_.empty()) return Status::Ok();
  // IMMEDIATE takes the write lock at once, so a database locked by another connection fails here
  // and not halfway through the writes.
  if (sqlite3_exec(database_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Status failed = Failure{DatabaseError("cannot start the flush")};
    Log::Error(failed.ErrorMessage());
    return failed;
  }
  Status written = WriteChanges();
  if (written && sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // The message is built before ROLLBACK runs, since that call would replace the connection's
    // error text.
    written = Failure{DatabaseError("cannot commit the flush")};
  }
  if (!written) {
    // A COMMIT that fails can leave the transaction open, and the next BEGIN would then be
    // refused.
    sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Error(written.ErrorMessage());
    return written;  // the changes stay pending, so a later flush writes them
  }
  changed_keys_.clear();
  cleared_since_flush_ = false;
  return Status::Ok();
}

// Expects the transaction that Flush has opened; on its own, a failure midway would leave some
// keys written.
Status SqlitePreferencesStore::WriteChanges() {
  // The delete has to run before the loop, or it would remove the keys set since DeleteAll.
  if (cleared_since_flush_ && sqlite3_exec(database_, "DELETE FROM preferences", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Failure{DatabaseError("cannot delete all keys")};
  }
  Statement upsert(database_, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
  Statement remove(database_, "DELETE FROM preferences WHERE key = ?1");
  if (!upsert.Prepared() || !remove.Prepared()) return Failure{DatabaseError("cannot prepare the flush")};
  for (const std::string& key : changed_keys_) {
    auto found = values_.All().find(key);
    // changed_keys_ says only that a key was touched; values_ decides what to do. SetInt("a", 1)
    // followed by DeleteKey("a") leaves one entry for "a" and no value, so a single DELETE runs,
    // which also succeeds when the row never existed.
    sqlite3_stmt* statement = found == values_.All().end() ? remove.Get() : upsert.Get();
    // A statement that has been stepped must be reset before it accepts new bindings, and both
    // statements are reused across keys.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    int bound = BindText(statement, 1, key);
    if (found != values_.All().end()) {
      if (const auto* text = std::get_if<std::string>(&found->second)) {
        // Binds the value only if the key was bound, so that the first error is the one checked
        // below.
        bound = bound == SQLITE_OK ? BindText(statement, 2, *text) : bound;
      } else {
        bound = bound == SQLITE_OK ? sqlite3_bind_int64(statement, 2, std::get<int64_t>(found->second)) : bound;
      }
    }
    if (bound != SQLITE_OK || sqlite3_step(statement) != SQLITE_DONE) {
      return Failure{DatabaseError("cannot write key \"" + key + "\"")};
    }
  }
  return Status::Ok();
}

}  // namespace gridlot
