#pragma once
// The car and obstacle kinds of an assets folder: all the level tools need to read a level
// file, so they work even when unrelated content is broken.
#include <filesystem>

#include "content/level_database.h"
#include "platform/services/result.h"

namespace gridlot {

// Reads ASSETS/kinds.json into `kinds`; the error lists every problem, one per line.
Status ReadKindsFile(const std::filesystem::path& assets, LevelDatabase& kinds);

}  // namespace gridlot
