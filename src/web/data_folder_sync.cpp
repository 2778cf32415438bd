/*
 * Hashes the name, size and write time of the entries under the folder and asks the page to store
 * them when the hash differs from the one kept. File contents are not read, which keeps a check
 * made on each frame cheap.
 */
#include "web/data_folder_sync.h"

#include <emscripten.h>

#include <string>
#include <system_error>

namespace gridlot {

namespace {
// FNV-1a over the bytes given.
void Mix(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
}
}  // namespace

uint64_t DataFolderSync::Fingerprint() const {
  uint64_t hash = 14695981039346656037ull;
  // A folder that cannot be opened throws nothing and yields the starting hash.
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder_, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::string name = it->path().string();
    Mix(hash, name.data(), name.size());
    std::error_code ignored;
    const auto size = it->is_regular_file(ignored) ? it->file_size(ignored) : 0;
    const auto written = it->last_write_time(ignored).time_since_epoch().count();
    Mix(hash, &size, sizeof size);
    Mix(hash, &written, sizeof written);
  }
  return hash;
}

void DataFolderSync::WriteBackIfChanged() {
  const uint64_t now = Fingerprint();
  if (now == fingerprint_) return;
  fingerprint_ = now;
  WriteBack();
}

void DataFolderSync::WriteBack() {
  // Taken again here so that a write-back asked for directly is not repeated by the next
  // WriteBackIfChanged.
  fingerprint_ = Fingerprint();
  EM_ASM({
    if (Module.gridlotWriteBack) Module.gridlotWriteBack();
  });
}

}  // namespace gridlot
