#pragma once
// Analytics: named events with ordered parameters, and user properties.
// Implemented: a JSON-lines writer (one object per line in analytics.jsonl, flushed per line),
// an in-memory recorder for tests, and the readiness flags the event log waits on.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/clock.h"
#include "platform/services/result.h"

namespace gridlot {

using AnalyticsValue = std::variant<std::string, int64_t, double, bool>;

struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;
  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

using AnalyticsParameters = std::vector<AnalyticsParameter>;

// The value's text form: integers in decimal, doubles in the general format, "True"/"False".
std::string AnalyticsValueText(const AnalyticsValue& value);

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters = {}) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

// Appends {"time":...,"event":...,"params":{...}} lines; user properties as
// {"time":...,"user_property":...,"value":...}. Time is UTC, ISO 8601 with milliseconds.
// A non-empty service name adds "service" after "time", so two services can share the file.
class JsonLinesAnalytics final : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  static Result<std::unique_ptr<JsonLinesAnalytics>> Open(const std::filesystem::path& data_folder,
                                                          std::string service_name = {},
                                                          Clock& clock = SystemClock::Instance());
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  void LogEvent(std::string_view name, const AnalyticsParameters& parameters = {}) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  const std::filesystem::path& FilePath() const { return file_path_; }
  // Once the file reaches this size it becomes analytics.jsonl.1 (replacing the one before) and
  // a new file is begun; 0 lets it grow. Writers sharing the file follow each other's rotation.
  void RotateAt(int64_t bytes) { rotate_at_bytes_ = bytes; }

 private:
  JsonLinesAnalytics(std::FILE* file, std::filesystem::path file_path, std::string service_name, Clock& clock);
  void WriteLine(const std::string& line);
  bool StillWritesTheNamedFile() const;
  void Reopen();

  std::FILE* file_;
  std::filesystem::path file_path_;
  std::string service_name_;
  Clock& clock_;
  bool reported_write_failure_ = false;
  int64_t rotate_at_bytes_ = 0;
};

// Test double: keeps what was sent, in order.
class RecordingAnalytics final : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    AnalyticsParameters parameters;
  };

  void LogEvent(std::string_view name, const AnalyticsParameters& parameters = {}) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;

  std::vector<Event> Events() const;
  std::vector<Event> EventsNamed(std::string_view name) const;
  std::vector<std::pair<std::string, std::string>> UserProperties() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::vector<std::pair<std::string, std::string>> user_properties_;
};

// Readiness of the analytics service. Set by the service's start-up (possibly from a completion
// thread), polled from the main thread.
struct AnalyticsFlags {
  static inline std::atomic<bool> isFirebaseInitialized{false};  // analytics and remote configuration accept calls
  static inline std::atomic<bool> isRemoteConfigFetched{false};  // remote values readable (set also after a failed fetch)
  static void Reset() {
    isFirebaseInitialized = false;
    isRemoteConfigFetched = false;
  }
};

}  // namespace gridlot
