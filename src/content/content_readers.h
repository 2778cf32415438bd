#pragma once
// The per-file readers behind ContentLoader. Each records its problems in `errors` and fills
// what it could read, so that later stages can still be checked.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/json_reader.h"

namespace gridlot::content_reading {

// `name` becomes Level::name; `file` starts every error.
Level ReadLevel(const nlohmann::json& document, const std::string& name, const std::string& file,
                const LevelDatabase& kinds, ContentErrors& errors);
void ReadKinds(const nlohmann::json& document, const std::string& file, LevelDatabase& database,
               ContentErrors& errors);
void ReadTuning(const nlohmann::json& document, const std::string& file, GameConfigurations& tuning,
                ContentErrors& errors);
void ReadCatalogue(const nlohmann::json& document, const std::string& file, GameInformation& catalogue,
                   ContentErrors& errors);
void ReadItems(const nlohmann::json& document, const std::string& file, GameInformation& catalogue,
               ContentErrors& errors);
void ReadMissions(const nlohmann::json& document, const std::string& file, GameInformation& catalogue,
                  ContentErrors& errors);
void ReadStore(const nlohmann::json& document, const std::string& file, const LevelDatabase& kinds,
               ProductDatabase& products, ContentErrors& errors);
// `levels_by_path`: every level the database lists, by its path relative to the assets folder;
// none for a level file that failed to load.
void ReadTutorials(const nlohmann::json& document, const std::string& file,
                   const std::map<std::string, const Level*>& levels_by_path, TutorialDatabase& tutorials,
                   ContentErrors& errors);

// File labels used by the checks that span several files.
struct FileLabels {
  std::string kinds, catalogue, missions, items, store;
};
// Rules between files: skins against kinds, missions against pieces, prices against skins.
void CheckAcrossFiles(const Content& content, const FileLabels& labels, ContentErrors& errors);

}  // namespace gridlot::content_reading
