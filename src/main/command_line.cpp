/*
 * Turns a subcommand's arguments into positionals and a multimap of flag texts in one pass from
 * left to right, which the accessors then read. Parsing doesn't stop at a problem: it records the
 * first and goes on, so callers check error() before using the rest. Values stay text until a
 * caller converts them, and unknown flags are kept as switches, not refused.
 */
#include "main/command_line.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include <SDL.h>

#ifndef GRIDLOT_DEFAULT_ASSETS_DIR
#define GRIDLOT_DEFAULT_ASSETS_DIR "assets"
#endif

namespace gridlot {

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments,
                               const std::vector<std::string>& valued_flags) {
  CommandLine line;
  const auto takes_value = [&](const std::string& flag) {
    return std::find(valued_flags.begin(), valued_flags.end(), flag) != valued_flags.end();
  };
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "--" and single-dash words such as "-3" count as positionals.
    if (argument.rfind("--", 0) != 0 || argument == "--") {
      line.positionals_.push_back(argument);
      continue;
    }
    // The first '=' splits, so "--out=a=b" gives "a=b". This form gives even a switch a value.
    const auto equals = argument.find('=');
    std::string flag = argument.substr(0, equals);
    if (equals != std::string::npos) {
      line.flags_.emplace(flag, argument.substr(equals + 1));
    } else if (takes_value(flag)) {
      if (i + 1 >= arguments.size()) {
        if (line.error_.empty()) line.error_ = flag + " needs a value";
      } else {
        // Takes the next argument whatever it looks like, so "--seed -3" reaches the caller's
        // range check.
        line.flags_.emplace(flag, arguments[++i]);
      }
    } else {
      line.flags_.emplace(flag, "");
    }
  }
  return line;
}

bool CommandLine::Has(const std::string& flag) const { return flags_.count(flag) > 0; }

std::optional<std::string> CommandLine::Value(const std::string& flag) const {
  auto [begin, end] = flags_.equal_range(flag);
  if (begin == end) return std::nullopt;
  // A multimap keeps equal keys in insertion order, so the last one is the latest given. A bare
  // switch yields an empty string, not nullopt.
  return std::prev(end)->second;
}

std::vector<std::string> CommandLine::Values(const std::string& flag) const {
  std::vector<std::string> values;
  auto [begin, end] = flags_.equal_range(flag);
  for (auto it = begin; it != end; ++it) values.push_back(it->second);
  return values;
}

std::string CommandLine::AssetsDir() const {
  if (auto dir = Value("--assets")) return *dir;
  // Run from a checkout: prefer ./assets, then the folder the build was configured with.
  if (std::filesystem::exists("assets/database.json")) return "assets";
  return GRIDLOT_DEFAULT_ASSETS_DIR;
}

std::string CommandLine::DataDir() const { return Value("--data-dir").value_or(""); }

bool ParseInt(const std::string& text, int& out) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, out);
  // "12x" returns false but has already set out to 12; overflow and empty text leave it unchanged.
  return error == std::errc() && end == last && first != last;
}

std::optional<std::filesystem::path> ExplicitDataFolder(const CommandLine& line) {
  if (!line.DataDir().empty()) return std::filesystem::path(line.DataDir());
  if (char* pref = SDL_GetPrefPath("gridlot", "gridlot")) {
    // The path copies the text, so SDL's buffer can be freed before returning.
    std::filesystem::path path(pref);
    SDL_free(pref);
    return path;
  }
  return std::nullopt;
}

}  // namespace gridlot
