#pragma once
// Replaces a file's contents all at once: the text goes to a temporary file beside it, which is
// renamed over the file, so a reader (or a restart after a crash) sees the old or the new text,
// never a mix. Whatever stands at the temporary name (a file left by a crash, a planted link)
// is removed, never followed.
#include <filesystem>
#include <string_view>

#include "platform/services/result.h"

namespace gridlot {

enum class Durability {
  Synced,    // the player's data: on disk, rename included, when this returns
  Unsynced,  // can be rebuilt: the order of the writes is enough
};

// The errors name the file and the step that failed.
Status ReplaceFileContents(const std::filesystem::path& file, const std::filesystem::path& temporary,
                           std::string_view text, Durability durability);

}  // namespace gridlot
