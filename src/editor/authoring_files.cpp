/*
 * Saves text files by way of a temporary neighbour and registers a level in one of the lists of
 * database.json. The registration checks the list name and the level's place under the assets
 * folder before it reads the JSON, then hands the edited document to the same whole-file write.
 * The report writer runs three database reports in turn and stops at the first failure.
 */
#include "editor/authoring_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace gridlot {

Status WriteFileWhole(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  // A failure to create the folders needs no check here: the stream below then cannot open, and
  // that is reported.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path temporary = file.string() + ".saving";
  {
    // The inner block closes the stream before the rename, so the finished file is what gets moved
    // into place.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing pushes buffered text out now, so that a full disk shows in the stream state tested
    // next.
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return Failure{file.string() + ": cannot be written"};
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    // The message is copied first because the remove call overwrites `error`.
    const std::string reason = error.message();
    std::filesystem::remove(temporary, error);
    return Failure{file.string() + ": cannot be written (" + reason + ")"};
  }
  return Status::Ok();
}

Status AddToDatabaseList(const std::filesystem::path& assets, const std::string& list,
                         const std::filesystem::path& level_file) {
  static const char* lists[] = {"levels", "levels1", "levels2", "challenges", "challengeEasys", "challengeTest"};
  if (std::find(std::begin(lists), std::end(lists), list) == std::end(lists))
    return Failure{"no level list is named \"" + list +
                   "\" (levels, levels1, levels2, challenges, challengeEasys, challengeTest)"};
  const std::filesystem::path database = assets / "database.json";
  std::error_code error;
  // Both paths are made canonical so that links and ".." parts cannot spoil the textual
  // comparison. With assets at /g/assets, the file /g/other/a.json becomes ../other/a.json and is
  // refused.
  const std::filesystem::path root = std::filesystem::weakly_canonical(assets, error);
  const std::filesystem::path level = std::filesystem::weakly_canonical(level_file, error);
  const std::filesystem::path relative = level.lexically_relative(root);
  if (relative.empty() || relative.native().starts_with(".."))
    return Failure{level_file.string() + ": not inside the assets folder " + assets.string() +
                   ", so database.json cannot list it"};

  std::ifstream in(database, std::ios::binary);
  if (!in) return Failure{database.string() + ": cannot be opened"};
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad JSON yields a discarded value; the ordered type keeps the keys
  // in file order.
  nlohmann::ordered_json document = nlohmann::ordered_json::parse(text.str(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) return Failure{database.string() + ": is not a JSON object"};
  // Indexing a missing key inserts null, which the next line turns into an empty list.
  nlohmann::ordered_json& entries = document[list];
  if (entries.is_null()) entries = nlohmann::ordered_json::array();
  if (!entries.is_array()) return Failure{database.string() + ": " + list + ": is not a list"};
  // Forward slashes on every platform keep the entry comparable with those already listed.
  const std::string entry = relative.generic_string();
  for (const auto& listed : entries)
    if (listed.is_string() && listed.get<std::string>() == entry) return Status::Ok();
  entries.push_back(entry);
  return WriteFileWhole(database, document.dump(2) + "\n");
}

Status WriteAuthoringReports(const LevelDatabase& database, const std::filesystem::path& folder) {
  if (Status done = database.PrintLevels(folder); !done) return done;
  if (Status done = database.PrintChallenge(folder); !done) return done;
  return database.PrintChallengeEasy(folder);
}

}  // namespace gridlot
