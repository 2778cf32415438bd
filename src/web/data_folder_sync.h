#pragma once
// Keeps the player data folder of the page (in memory, mounted on IndexedDB) written back to
// IndexedDB: at once when asked, or when a file in it changed since the last write-back. The
// game writes its files at its own moments; a changed size or time is seen within a frame.
#include <cstdint>
#include <filesystem>

namespace gridlot {

class DataFolderSync {
 public:
  explicit DataFolderSync(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Takes what is there now as stored (the page filled the folder from IndexedDB).
  void Remember() { fingerprint_ = Fingerprint(); }
  void WriteBackIfChanged();
  // Starts writing the folder to IndexedDB; the page queues a second write behind a running one.
  void WriteBack();

 private:
  uint64_t Fingerprint() const;

  std::filesystem::path folder_;
  uint64_t fingerprint_ = 0;
};

}  // namespace gridlot
