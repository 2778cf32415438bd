/*
 * Answers configuration lookups from a replaceable process-wide source, falling back to built-in
 * defaults.
 */
#include "content/remote_value_source.h"

#include <mutex>

namespace gridlot::RemoteValues {
namespace {
std::mutex source_mutex;
RemoteValueSource installed_source;
}  // namespace

void SetSource(RemoteValueSource source) {
  std::lock_guard lock(source_mutex);
  installed_source = std::move(source);
}

std::optional<std::string> Default(std::string_view key) {
  if (key == kLevelUnlockChallengeKey) return std::to_string(kDefaultLevelUnlockChallenge);
  return std::nullopt;
}

std::optional<std::string> Get(std::string_view key) {
  // The source is copied under the lock but called after its release, so a slow source blocks
  // nobody and may itself call SetSource without deadlock.
  RemoteValueSource source;
  {
    std::lock_guard lock(source_mutex);
    source = installed_source;
  }
  if (source) {
    if (std::optional<std::string> value = source(key)) return value;
  }
  return Default(key);
}

}  // namespace gridlot::RemoteValues
