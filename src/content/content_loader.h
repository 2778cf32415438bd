#pragma once
// Loads and validates the authored content from JSON under the assets folder. Every error
// names the file and the member ("levels/normal/level_003.json: movableObjects[2].kind:
// unknown car kind \"Car9x9\""); loading goes on after an error so that all are reported.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "platform/services/result.h"

namespace gridlot {

class ContentLoadResult {
 public:
  bool IsOk() const { return content_ != nullptr && errors_.empty(); }
  explicit operator bool() const { return IsOk(); }
  // The loaded content; only when IsOk().
  const std::shared_ptr<const Content>& Value() const;
  const std::vector<std::string>& Errors() const { return errors_; }
  std::string ErrorMessage() const;  // the errors, one per line
  // What was looked at, also when there are errors (for the check summary).
  int LevelFilesChecked() const { return level_files_checked_; }
  int KindsChecked() const { return kinds_checked_; }

 private:
  friend class ContentLoader;
  std::shared_ptr<const Content> content_;
  std::vector<std::string> errors_;
  int level_files_checked_ = 0;
  int kinds_checked_ = 0;
};

class ContentLoader {
 public:
  // database.json, kinds.json, catalogue.json, tuning.json, missions.json, items.json,
  // store.json, tutorials.json and every level file the database lists.
  static ContentLoadResult LoadAll(const std::filesystem::path& assets_folder);

  // One level file against the kinds of a loaded database (the hint, solve and sim tools).
  // The level's name is the path as given.
  static Result<Level> LoadLevelFile(const std::filesystem::path& file, const LevelDatabase& kinds);
  // The same from text; `file_label` starts every error.
  static Result<Level> ParseLevel(std::string_view json_text, std::string_view file_label,
                                  const LevelDatabase& kinds);
};

}  // namespace gridlot
