#pragma once
// Where content code reads remote-configuration values. The application installs the real
// source once remote configuration exists; until then the built-in defaults answer.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gridlot {

inline constexpr const char* kLevelUnlockChallengeKey = "LevelUnlockChallenge";
inline constexpr int kDefaultLevelUnlockChallenge = 10;

// The value under a key, or none when the source has no such key.
using RemoteValueSource = std::function<std::optional<std::string>(std::string_view key)>;

namespace RemoteValues {
// Replaces the process-wide source; an empty function restores the defaults.
void SetSource(RemoteValueSource source);
// The installed source's value, else the built-in default, else none.
std::optional<std::string> Get(std::string_view key);
// Built-in defaults: "LevelUnlockChallenge" -> "10".
std::optional<std::string> Default(std::string_view key);
}  // namespace RemoteValues

}  // namespace gridlot
