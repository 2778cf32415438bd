/*
 * Builds the new contents in a temporary file, then renames that file over the destination. With
 * Synced durability the data is flushed before the rename and the folder after it, so the new name
 * does not reach the disk ahead of its bytes. A failed step after creation unlinks the temporary
 * and returns a Failure, with the destination left as it was.
 */
#include "platform/services/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace gridlot {
namespace {

std::string ErrnoText() { return std::strerror(errno); }

// Writes every byte, retrying short writes and interruptions.
bool WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    // A write may take part of the text: if 4 of 10 bytes go out, the next pass starts at the
    // fifth.
    const ssize_t written = ::write(descriptor, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself durable.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

Status ReplaceFileContents(const std::filesystem::path& file, const std::filesystem::path& temporary,
                           std::string_view text, Durability durability) {
  // unlink drops a link itself; O_EXCL with O_NOFOLLOW refuses whatever appears there meanwhile.
  ::unlink(temporary.c_str());
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (descriptor < 0) return Failure{temporary.string() + ": cannot create (" + ErrnoText() + ")"};
  bool written = WriteAll(descriptor, text);
  if (written && durability == Durability::Synced) written = ::fsync(descriptor) == 0;
  // Saved before close, which may overwrite errno.
  const std::string write_error = written ? std::string() : ErrnoText();
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed) {
    const std::string error = written ? ErrnoText() : write_error;
    ::unlink(temporary.c_str());
    return Failure{temporary.string() + ": cannot write (" + error + ")"};
  }
  // rename works within one file system, so both paths must lie on the same one.
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const std::string rename_error = ErrnoText();
    ::unlink(temporary.c_str());
    return Failure{file.string() + ": cannot replace (" + rename_error + ")"};
  }
  if (durability == Durability::Synced) SyncFolder(file.parent_path());
  return Status::Ok();
}

}  // namespace gridlot
