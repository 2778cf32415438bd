#pragma once
// Tells the player when progress cannot be saved (a read-only or full data folder), with the
// folder, through the notice popup, once a run: while the folder stays unwritable every level
// would raise it again.
#include <filesystem>
#include <string>

namespace gridlot {

class SaveFailureNotice {
 public:
  // Makes the player record report its failed saves here.
  static void Watch();
  // The notice for a failed save; quiet after the first of the run.
  static void OnSaveFailed(const std::string& error);
  // The message shown, with the data folder filled in.
  static std::string Message(const std::filesystem::path& dataFolder);
};

}  // namespace gridlot
