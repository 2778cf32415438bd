#pragma once
// The parsed arguments of one `gridlot` subcommand: positionals in order, and flags that
// take a value ("--turn 3" or "--turn=3"), possibly repeated ("--swipe a --swipe b").
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gridlot {

class CommandLine {
 public:
  // `valued_flags` names the flags that take a value; any other "--x" is a switch.
  static CommandLine Parse(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& valued_flags);

  const std::vector<std::string>& positionals() const { return positionals_; }
  bool Has(const std::string& flag) const;
  std::optional<std::string> Value(const std::string& flag) const;  // last occurrence
  std::vector<std::string> Values(const std::string& flag) const;   // every occurrence
  // The first problem met while parsing ("--turn needs a value"), empty when none.
  const std::string& error() const { return error_; }

  // Common flags of every command.
  std::string AssetsDir() const;   // --assets, else the installed/source assets folder
  std::string DataDir() const;     // --data-dir, else empty (the platform's pref path)

 private:
  std::vector<std::string> positionals_;
  std::multimap<std::string, std::string> flags_;
  std::string error_;
};

// The player's data folder of the window commands: --data-dir, else the platform's per-user
// folder; none when the platform has no such folder.
std::optional<std::filesystem::path> ExplicitDataFolder(const CommandLine& line);

// Parses an integer argument; false when the text is not a whole number.
bool ParseInt(const std::string& text, int& out);

}  // namespace gridlot
