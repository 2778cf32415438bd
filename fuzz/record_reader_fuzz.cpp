// The player record's reader on any bytes, with a round trip as the oracle: text the reader
// accepts is written, read back and written again, and the two writings must be the same text.
// A record that changed on its way through the disk would lose or corrupt the player's data.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "progress/data_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gridlot;
  static const bool ready = (fuzzing::QuietLog(), DataManager::RegisterJsonImporter(), true);
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Result<DataManager> read = DataManager::FromJson(text);
  if (!read) return 0;
  Result<std::string> written = read.Value().ToJson();
  if (!written) return 0;  // a record the writer refuses is reported, not saved half
  Result<DataManager> reread = DataManager::FromJson(written.Value());
  if (!reread) {
    std::fprintf(stderr, "written text does not read back: %s\n%s\n", reread.ErrorMessage().c_str(),
                 written.Value().c_str());
    std::abort();
  }
  Result<std::string> rewritten = reread.Value().ToJson();
  if (!rewritten || rewritten.Value() != written.Value()) {
    std::fprintf(stderr, "the round trip changed the record:\n%s\n%s\n", written.Value().c_str(),
                 rewritten ? rewritten.Value().c_str() : rewritten.ErrorMessage().c_str());
    std::abort();
  }
  return 0;
}
