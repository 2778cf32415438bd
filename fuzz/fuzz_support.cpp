/*
 * Gives the fuzz targets a level parser backed by the shipped kinds, and a way to silence the log.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "content/content_loader.h"
#include "main/kinds_file.h"
#include "platform/services/log.h"

namespace gridlot::fuzzing {

const LevelDatabase& ShippedKinds() {
  // A static local is initialised once, on first use, so later inputs reuse the kinds without
  // touching the disk.
  static const LevelDatabase kinds = [] {
    LevelDatabase read;
    if (Status loaded = ReadKindsFile(GRIDLOT_ASSETS_DIR, read); !loaded) {
      std::fprintf(stderr, "fuzz: the kinds of %s do not load: %s\n", GRIDLOT_ASSETS_DIR,
                   loaded.ErrorMessage().c_str());
      std::abort();
    }
    return read;
  }();
  return kinds;
}

std::optional<Level> ParseFuzzedLevel(std::string_view text) {
  Result<Level> level = ContentLoader::ParseLevel(text, "fuzz.json", ShippedKinds());
  if (!level) return std::nullopt;
  return std::move(level).Value();
}

void QuietLog() {
  Log::SetSink([](LogLevel, std::string_view) {});
}

}  // namespace gridlot::fuzzing
