#pragma once
// The files the editor writes besides the level: a level's entry in one of database.json's
// lists, and the three authoring reports of the level database's lists.
#include <filesystem>
#include <string>

#include "content/level_database.h"
#include "platform/services/result.h"

namespace gridlot {

// Appends `level_file` (which must lie inside `assets`) to the list `list` of
// ASSETS/database.json ("levels", "levels1", "levels2", "challenges", "challengeEasys",
// "challengeTest"), keeping the file's order and layout; a level already listed is not added
// twice. The file is replaced whole or left as it was.
Status AddToDatabaseList(const std::filesystem::path& assets, const std::string& list,
                         const std::filesystem::path& level_file);

// The level database's three authoring reports (PrintLevels, PrintChallenge,
// PrintChallengeEasy) into `folder`; the error names the file that failed.
Status WriteAuthoringReports(const LevelDatabase& database, const std::filesystem::path& folder);

// Writes `text` to `file` through a temporary file beside it.
Status WriteFileWhole(const std::filesystem::path& file, const std::string& text);

}  // namespace gridlot
