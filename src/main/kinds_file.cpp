/*
 * Reads one JSON file of kinds into a level database and folds the problems met on the way into a
 * single error.
 */
#include "main/kinds_file.h"

#include <optional>
#include <string>

#include "content/content_readers.h"
#include "content/json_reader.h"

namespace gridlot {

Status ReadKindsFile(const std::filesystem::path& assets, LevelDatabase& kinds) {
  ContentErrors errors;
  const std::filesystem::path file = assets / "kinds.json";
  if (std::optional<nlohmann::json> document = ReadJsonFile(file, file.string(), errors)) {
    content_reading::ReadKinds(*document, file.string(), kinds, errors);
  }
  if (errors.Count() == 0) return Status::Ok();
  std::string message;
  // The newline goes before each line but the first, so none trails the last.
  for (const std::string& line : errors.All()) message += (message.empty() ? "" : "\n") + line;
  return Failure{message};
}

}  // namespace gridlot
