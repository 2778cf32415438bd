// The level reader on any bytes: it reports a bad level as errors and never crashes; a level it
// accepts has every placement inside its grid, so the spawner and solver can rely on that.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/grid.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gridlot;
  static const bool quiet = (fuzzing::QuietLog(), true);
  (void)quiet;
  const std::optional<Level> level =
      fuzzing::ParseFuzzedLevel(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!level) return 0;
  for (const auto& car : level->movableObjects) {
    if (!Grid::IsInside(car.position, level->size)) std::abort();
  }
  return 0;
}
