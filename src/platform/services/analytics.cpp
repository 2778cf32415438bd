/*
 * Turns analytics events and user properties into JSON lines on disk, or keeps them in memory for
 * tests. In the file writer, LogEvent and SetUserProperty each build one ordered object and pass
 * its text to WriteLine, which holds a process-wide lock while it checks that the stream still
 * matches the named file, appends, flushes and rotates if the size limit is reached. Several
 * writers may thus share one file, each noticing on its next line that another has renamed it. The
 * recorder guards its lists with its own mutex and hands out copies.
 */
#include "platform/services/analytics.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/services/format.h"
#include "platform/services/log.h"

namespace gridlot {
namespace {

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
  // The held type decides the JSON type: a bool becomes true or false here, not the "True" or
  // "False" of AnalyticsValueText, and numbers stay unquoted.
  return std::visit([](const auto& held) { return nlohmann::ordered_json(held); }, value);
}

std::string IsoTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto milliseconds_total = floor<milliseconds>(time.time_since_epoch());
  // Rounding down to the day, not towards zero, keeps the time of day positive before 1970 as
  // well: one millisecond before the epoch gives 1969-12-31T23:59:59.999Z.
  const sys_days day = floor<days>(time);
  const year_month_day date(day);
  const hh_mm_ss<milliseconds> clock_time(milliseconds_total - day.time_since_epoch());
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%03ldZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(clock_time.hours().count()), static_cast<long>(clock_time.minutes().count()),
                static_cast<long>(clock_time.seconds().count()), static_cast<long>(clock_time.subseconds().count()));
  return buffer;
}

}  // namespace

std::string AnalyticsValueText(const AnalyticsValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* integer = std::get_if<int64_t>(&value)) return std::to_string(*integer);
  if (const auto* real = std::get_if<double>(&value)) return FormatGeneral(*real);
  return std::get<bool>(value) ? "True" : "False";
}

// ---- JsonLinesAnalytics ----

Result<std::unique_ptr<JsonLinesAnalytics>> JsonLinesAnalytics::Open(const std::filesystem::path& data_folder,
                                                                     std::string service_name, Clock& clock) {
  const std::filesystem::path file_path = data_folder / kFileName;
  // Append mode puts each write at the file's current end, even after another writer has added
  // lines; "e" closes the descriptor on exec, so child programs do not inherit it.
  std::FILE* file = std::fopen(file_path.c_str(), "ae");
  if (!file) return Failure{file_path.string() + ": cannot open for appending: " + std::strerror(errno)};
  return std::unique_ptr<JsonLinesAnalytics>(new JsonLinesAnalytics(file, file_path, std::move(service_name), clock));
}

// Takes over the open stream, which the destructor closes. The clock is held by reference and must
// outlive this object.
JsonLinesAnalytics::JsonLinesAnalytics(std::FILE* file, std::filesystem::path file_path, std::string service_name,
                                       Clock& clock)
    : file_(file), file_path_(std::move(file_path)), service_name_(std::move(service_name)), clock_(clock) {}

JsonLinesAnalytics::~JsonLinesAnalytics() { std::fclose(file_); }

void JsonLinesAnalytics::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
  nlohmann::ordered_json line;
  // The time is read before WriteLine takes its lock, so lines from different threads can land
  // slightly out of time order.
  line["time"] = IsoTime(clock_.Now());
  if (!service_name_.empty()) line["service"] = service_name_;
  line["event"] = std::string(name);
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // A repeated name keeps its first place but takes the last value: a=1, b=2, a=3 is written as
  // {"a":3,"b":2}.
  for (const AnalyticsParameter& parameter : parameters) params[parameter.name] = ToJson(parameter.value);
  line["params"] = std::move(params);
  // Indent -1 keeps the object on one line, with line breaks inside strings escaped. Invalid UTF-8
  // is replaced; the default handler would throw.
  WriteLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void JsonLinesAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  nlohmann::ordered_json line;
  line["time"] = IsoTime(clock_.Now());
  if (!service_name_.empty()) line["service"] = service_name_;
  line["user_property"] = std::string(name);
  line["value"] = std::string(value);
  WriteLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void JsonLinesAnalytics::WriteLine(const std::string& line) {
  // One lock for every writer of the process: a rotation and the others' following of it must
  // not interleave (two writers renaming at once would push the previous file away).
  static std::mutex rotation;
  std::lock_guard lock(rotation);
  // Another writer of the same file may have rotated it: go on in the new one.
  if (!StillWritesTheNamedFile()) Reopen();
  const std::string text = line + "\n";
  // One fwrite per line into an append-mode stream: lines of several writers do not interleave.
  const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
  // Reported once per object, so a full disk does not log an error for every event.
  if (!written && !reported_write_failure_) {
    reported_write_failure_ = true;
    Log::Error("analytics {}: cannot write: {}", file_path_.string(), std::strerror(errno));
  }
  struct stat opened {};
  // The size is measured after the write, so the line that reaches the limit stays in the old
  // file: with a limit of 1000, a 30-byte line on 990 bytes leaves 1020 and then rotates.
  if (rotate_at_bytes_ <= 0 || ::fstat(::fileno(file_), &opened) != 0 || opened.st_size < rotate_at_bytes_) return;
  if (!StillWritesTheNamedFile()) return;  // rotated meanwhile; never rotate the previous file away
  std::filesystem::path previous = file_path_;
  previous += ".1";
  // rename replaces an earlier ".1", so one previous file is kept. The open stream follows the
  // renamed file until Reopen() moves to a new one.
  if (::rename(file_path_.c_str(), previous.c_str()) != 0) {
    Log::Error("analytics {}: cannot rotate to {}: {}", file_path_.string(), previous.string(), std::strerror(errno));
    rotate_at_bytes_ = 0;  // keep writing rather than failing on every line
    return;
  }
  Reopen();
}

bool JsonLinesAnalytics::StillWritesTheNamedFile() const {
  struct stat named {};
  struct stat opened {};
  if (::stat(file_path_.c_str(), &named) != 0 || ::fstat(::fileno(file_), &opened) != 0) return false;
  // Device and inode together identify a file whatever its name. A missing file also counts as
  // different, so the next line creates it again.
  return named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

void JsonLinesAnalytics::Reopen() {
  // The new stream is opened before the old one is closed, so file_ stays usable if opening fails;
  // the next line then finds the mismatch and tries again.
  std::FILE* reopened = std::fopen(file_path_.c_str(), "ae");
  if (!reopened) {
    Log::Error("analytics {}: cannot open for appending: {}", file_path_.string(), std::strerror(errno));
    return;  // keep the old stream: its lines still land in the previous file
  }
  std::fclose(file_);
  file_ = reopened;
}

// ---- RecordingAnalytics ----

void RecordingAnalytics::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(name), parameters});
}

void RecordingAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  std::lock_guard lock(mutex_);
  user_properties_.emplace_back(std::string(name), std::string(value));
}

std::vector<RecordingAnalytics::Event> RecordingAnalytics::Events() const {
  std::lock_guard lock(mutex_);
  // Copied while the lock is held, so later recording or Clear() does not change what the caller
  // got.
  return events_;
}

std::vector<RecordingAnalytics::Event> RecordingAnalytics::EventsNamed(std::string_view name) const {
  std::lock_guard lock(mutex_);
  std::vector<Event> named;
  for (const Event& event : events_) {
    if (event.name == name) named.push_back(event);
  }
  return named;
}

std::vector<std::pair<std::string, std::string>> RecordingAnalytics::UserProperties() const {
  std::lock_guard lock(mutex_);
  return user_properties_;
}

void RecordingAnalytics::Clear() {
  // One hold of the lock covers both lists, so a call from another thread lands wholly before or
  // after the clearing.
  std::lock_guard lock(mutex_);
  events_.clear();
  user_properties_.clear();
}

}  // namespace gridlot
