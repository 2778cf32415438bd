#pragma once
// The engine log: one line per message on stderr, filtered by level; tests can capture it.
// Safe to call from any thread.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace gridlot {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // "{}" in the pattern is replaced by the next argument (streamed with operator<<).
  template <typename First, typename... Rest>
  static void Info(std::string_view pattern, const First& first, const Rest&... rest) {
    Write(LogLevel::Info, Substitute(pattern, first, rest...));
  }
  template <typename First, typename... Rest>
  static void Warning(std::string_view pattern, const First& first, const Rest&... rest) {
    Write(LogLevel::Warning, Substitute(pattern, first, rest...));
  }
  template <typename First, typename... Rest>
  static void Error(std::string_view pattern, const First& first, const Rest&... rest) {
    Write(LogLevel::Error, Substitute(pattern, first, rest...));
  }

  static void Write(LogLevel level, std::string_view message);
  // Messages below this level do not reach stderr (a capture sink still sees all of them).
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();
  // While a sink is set, messages go to it instead of stderr. Returns the previous sink.
  static Sink SetSink(Sink sink);

  template <typename... Args>
  static std::string Substitute(std::string_view pattern, const Args&... args) {
    std::vector<std::string> texts;
    (texts.push_back(ToText(args)), ...);
    return SubstituteTexts(pattern, texts);
  }

 private:
  template <typename T>
  static std::string ToText(const T& value) {
    std::ostringstream stream;
    stream << value;
    return stream.str();
  }
  static std::string SubstituteTexts(std::string_view pattern, const std::vector<std::string>& texts);
};

struct LogLine {
  LogLevel level;
  std::string message;
};

// Test helper: collects every log line written while it lives, then restores the previous sink.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  // Number of captured lines of this level whose text contains the fragment.
  size_t Count(LogLevel level, std::string_view fragment = {}) const;
  bool Contains(std::string_view fragment) const;
  void Clear();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  Log::Sink previous_;
};

}  // namespace gridlot
