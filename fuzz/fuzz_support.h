#pragma once
// What the fuzz targets share: the shipped car and obstacle kinds (read once), and a level
// parsed from the fuzzer's bytes against them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "content/level.h"
#include "content/level_database.h"

namespace gridlot::fuzzing {

// The kinds of the assets folder the targets were built against; the process stops with a
// message when they cannot be read, since every input would be wasted.
const LevelDatabase& ShippedKinds();

// The level, when the bytes are one the content reader accepts.
std::optional<Level> ParseFuzzedLevel(std::string_view text);

// Drops the game's log lines (a bad input is reported on every run), so the fuzzer's own
// output stays readable.
void QuietLog();

}  // namespace gridlot::fuzzing
