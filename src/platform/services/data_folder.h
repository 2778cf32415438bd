#pragma once
// The user data folder (preferences, skin store, analytics): an explicit folder (--data-dir)
// when given, else $XDG_DATA_HOME/gridlot, else ~/.local/share/gridlot. The front end may put
// the platform's own preference folder first by passing it as the explicit folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/services/result.h"

namespace gridlot {

class DataFolder {
 public:
  // Reads an environment variable; nullopt when unset.
  using Environment = std::function<std::optional<std::string>(const char* name)>;
  static std::optional<std::string> ProcessEnvironment(const char* name);

  // The folder to use, not yet created. Fails when no explicit folder is given and neither
  // XDG_DATA_HOME (absolute) nor HOME (absolute) is set.
  static Result<std::filesystem::path> Locate(const std::optional<std::filesystem::path>& explicit_folder,
                                              const Environment& environment = ProcessEnvironment);
  // Locates the folder and creates it (with its parents) when missing. The error names the folder.
  static Result<std::filesystem::path> Resolve(const std::optional<std::filesystem::path>& explicit_folder,
                                               const Environment& environment = ProcessEnvironment);
};

}  // namespace gridlot
