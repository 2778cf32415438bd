/*
 * Picks the folder from an explicit path or the environment, then makes sure it can be used.
 * Locate only decides and leaves the disk alone; Resolve builds on it and reports disk trouble as
 * a Failure through error codes.
 */
#include "platform/services/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace gridlot {

std::optional<std::string> DataFolder::ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // Unset gives nullopt, while a variable set to nothing gives an empty string.
  if (!value) return std::nullopt;
  return std::string(value);
}

Result<std::filesystem::path> DataFolder::Locate(const std::optional<std::filesystem::path>& explicit_folder,
                                                 const Environment& environment) {
  if (explicit_folder) {
    if (explicit_folder->empty()) return Failure{"data folder: the given folder name is empty"};
    return *explicit_folder;
  }
  // Relative values are ignored, as the base-directory convention asks.
  if (auto data_home = environment("XDG_DATA_HOME"); data_home && std::filesystem::path(*data_home).is_absolute()) {
    // /data gives /data/gridlot; an empty value is not absolute, so it falls through to HOME.
    return std::filesystem::path(*data_home) / "gridlot";
  }
  if (auto home = environment("HOME"); home && std::filesystem::path(*home).is_absolute()) {
    return std::filesystem::path(*home) / ".local" / "share" / "gridlot";
  }
  return Failure{"data folder: neither XDG_DATA_HOME nor HOME is set to an absolute folder; pass --data-dir"};
}

Result<std::filesystem::path> DataFolder::Resolve(const std::optional<std::filesystem::path>& explicit_folder,
                                                  const Environment& environment) {
  Result<std::filesystem::path> located = Locate(explicit_folder, environment);
  if (!located) return located;
  const std::filesystem::path& folder = located.Value();
  std::error_code error;
  // Checked before creating, so a plain file in the way gets a clear message. An error from these
  // queries is dropped, because create_directories sets `error` afresh.
  if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) {
    return Failure{"data folder " + folder.string() + ": exists but is not a folder"};
  }
  // Leaves `error` clear when the folder already exists.
  std::filesystem::create_directories(folder, error);
  if (error) return Failure{"data folder " + folder.string() + ": cannot create: " + error.message()};
  if (!std::filesystem::is_directory(folder, error)) {
    return Failure{"data folder " + folder.string() + ": exists but is not a folder"};
  }
  return located;
}

}  // namespace gridlot
