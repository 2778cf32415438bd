/*
 * Sends each message to the sink when one is set, otherwise to stderr if its level reaches the
 * minimum. Write holds one mutex while it delivers, which keeps messages from different threads
 * apart, and SetSink swaps the sink under the same mutex. ScopedLogCapture builds on this with a
 * sink that appends to a shared buffer.
 */
#include "platform/services/log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace gridlot {
namespace {

// A function-local static is built on first use, so logging also works from another file's static
// initialisers.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

std::atomic<int>& MinimumLevelValue() {
  static std::atomic<int> level{static_cast<int>(LogLevel::Info)};
  return level;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    // Runs with the sink mutex held, so a sink must not log or call SetSink itself.
    CurrentSink()(level, message);
    return;
  }
  if (static_cast<int>(level) < MinimumLevelValue().load()) return;
  // A string_view need not end in a zero byte, so the length is passed explicitly.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetMinimumLevel(LogLevel level) { MinimumLevelValue().store(static_cast<int>(level)); }

LogLevel Log::MinimumLevel() { return static_cast<LogLevel>(MinimumLevelValue().load()); }

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

std::string Log::SubstituteTexts(std::string_view pattern, const std::vector<std::string>& texts) {
  std::string result;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Once the texts run out, a further "{}" is copied as it stands: "a {} b {}" with the single
    // text "x" gives "a x b {}". Inserted text is not scanned again, and surplus texts are
    // ignored.
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next < texts.size()) {
      result += texts[next++];
      ++i;
    } else {
      result += pattern[i];
    }
  }
  return result;
}

struct ScopedLogCapture::Shared {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

ScopedLogCapture::ScopedLogCapture() : shared_(std::make_shared<Shared>()) {
  // The sink holds only a weak pointer, so a copy of it that outlives the capture drops messages
  // instead of keeping the buffer alive.
  std::weak_ptr<Shared> weak = shared_;
  previous_ = Log::SetSink([weak](LogLevel level, std::string_view message) {
    if (auto shared = weak.lock()) {
      std::lock_guard lock(shared->mutex);
      shared->lines.push_back({level, std::string(message)});
    }
  });
}

// Nested captures must end in reverse order, because each puts back the sink it found at its
// start.
ScopedLogCapture::~ScopedLogCapture() { Log::SetSink(std::move(previous_)); }

std::vector<LogLine> ScopedLogCapture::Lines() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->lines;
}

size_t ScopedLogCapture::Count(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(shared_->mutex);
  size_t count = 0;
  for (const LogLine& line : shared_->lines) {
    // An empty fragment is found in any message, so the default argument counts all lines of the
    // level.
    if (line.level == level && line.message.find(fragment) != std::string::npos) ++count;
  }
  return count;
}

bool ScopedLogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(shared_->mutex);
  for (const LogLine& line : shared_->lines) {
    if (line.message.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void ScopedLogCapture::Clear() {
  std::lock_guard lock(shared_->mutex);
  shared_->lines.clear();
}

}  // namespace gridlot
