/*
 * Loads a whole assets folder into one Content object and gives it out only if not a single error
 * was collected. LoadAll reads the files in a fixed order, since levels and the store are read
 * against the kinds, and tutorials against the levels already listed. The Loading helper turns
 * file names into paths and labels, reads the database and keeps each level file it meets by path,
 * so a file is parsed once. All steps write to the same Content and the same ContentErrors.
 */
#include "content/content_loader.h"

#include <cassert>

#include "content/content_readers.h"

namespace gridlot {
namespace {

// The lists are read in this order, which also sets the order in which their levels are stored and
// their errors reported.
constexpr const char* kLevelLists[] = {"levels", "levels1", "levels2", "challenges", "challengeEasys", "challengeTest"};

// Any name not tested here ends up in challengeTest, so a list added to kLevelLists needs its own
// branch or its levels land there.
std::vector<const Level*>& ListByName(LevelDatabase& database, std::string_view name) {
  if (name == "levels") return database.levels;
  if (name == "levels1") return database.levels1;
  if (name == "levels2") return database.levels2;
  if (name == "challenges") return database.challenges;
  if (name == "challengeEasys") return database.challengeEasys;
  return database.challengeTest;
}

// Level paths are relative to the assets folder and may not climb out of it.
std::string UnsafePathReason(const std::string& path) {
  // The reason finishes a sentence that starts with the quoted path; an empty result means the
  // path is accepted.
  if (path.empty()) return "is empty";
  std::filesystem::path relative(path);
  // On Windows "C:a.json" and "/a.json" are not absolute, yet joining either to the assets folder
  // would drop part of that folder, so root name and root directory are tested too.
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
    return "must be relative to the assets folder";
  // Compares whole path parts: "a/../b.json" is refused even though it stays inside, while
  // "a..b.json" is fine.
  for (const auto& part : relative)
    if (part == "..") return "must not leave the assets folder (\"..\")";
  if (relative.extension() != ".json") return "must name a .json file";
  return "";
}

// Holds references to the content and errors of the running load, so it must not outlive them.
class Loading {
 public:
  Loading(const std::filesystem::path& assets_folder, Content& content, ContentErrors& errors)
      : assets_folder_(assets_folder), content_(content), errors_(errors) {}

  // Normalises the text only, without touching the disk: folder "assets/." and "kinds.json" give
  // "assets/kinds.json".
  std::string Label(std::string_view relative) const {
    return (assets_folder_ / std::string(relative)).lexically_normal().generic_string();
  }

  std::optional<nlohmann::json> Read(std::string_view relative) {
    return ReadJsonFile(assets_folder_ / std::string(relative), Label(relative), errors_);
  }

  void LoadDatabase() {
    const std::string file = Label("database.json");
    std::optional<nlohmann::json> document = Read("database.json");
    if (!document) return;
    JsonObjectReader reader(*document, file, "", errors_);
    if (!reader.IsObject()) return;
    reader.RejectUnknown({"levelType", "levels", "levels1", "levels2", "challenges", "challengeEasys", "challengeTest"});
    LevelDatabase& database = content_.levelDatabase;
    reader.Int("levelType", database.levelType, Presence::Optional);
    for (const char* list_name : kLevelLists) {
      const nlohmann::json* list = reader.Array(list_name, Presence::Required);
      // A missing list does not stop the others from being read.
      if (list == nullptr) continue;
      std::vector<const Level*>& target = ListByName(database, list_name);
      for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        std::string member = IndexedPath(list_name, i);
        if (!entry.is_string()) {
          errors_.Add(file, member, "expected a level file path, found " + JsonTypeName(entry));
          continue;
        }
        std::string path = entry.get<std::string>();
        if (std::string reason = UnsafePathReason(path); !reason.empty()) {
          errors_.Add(file, member, "\"" + path + "\" " + reason);
          continue;
        }
        // Normalising first makes "levels/./a.json" and "levels/a.json" the same key, so both
        // share one level object. A level that failed comes back as null and is not added.
        if (const Level* level = LoadLevel(std::filesystem::path(path).lexically_normal().generic_string()))
          target.push_back(level);
      }
    }
    if (database.SelectedLevels().empty() && reader.Member("levels", Presence::Optional) != nullptr)
      reader.Error(database.levelType == 0 ? "levels" : (database.levelType == 1 ? "levels1" : "levels2"),
                   "the normal list that levelType " + std::to_string(database.levelType) + " selects is empty");
  }

  // The same file listed twice (in one list or several) is one level object.
  const Level* LoadLevel(const std::string& path) {
    // Failed files are found here too, as null, so listing a broken file twice does not report its
    // errors twice.
    if (auto found = levels_by_path_.find(path); found != levels_by_path_.end()) return found->second;
    ++level_files_checked_;
    // ReadLevel returns a level even when it found problems, so a grown error count is the only
    // sign of failure.
    size_t errors_before = errors_.Count();
    std::optional<nlohmann::json> document = Read(path);
    if (!document) {
      levels_by_path_[path] = nullptr;
      return nullptr;
    }
    Level level = content_reading::ReadLevel(*document, path, Label(path), content_.levelDatabase, errors_);
    if (errors_.Count() != errors_before) {
      levels_by_path_[path] = nullptr;
      return nullptr;
    }
    // The lists hold plain pointers, so each level lives in its own allocation: ownedLevels may
    // grow and move its unique_ptrs, but the levels stay where they are.
    content_.levelDatabase.ownedLevels.push_back(std::make_unique<Level>(std::move(level)));
    const Level* stored = content_.levelDatabase.ownedLevels.back().get();
    levels_by_path_[path] = stored;
    return stored;
  }

  // Every listed level by path; none for a file that failed (its errors are already reported).
  const std::map<std::string, const Level*>& ListedLevels() const { return levels_by_path_; }

  int LevelFilesChecked() const { return level_files_checked_; }

 private:
  std::filesystem::path assets_folder_;
  Content& content_;
  ContentErrors& errors_;
  std::map<std::string, const Level*> levels_by_path_;
  int level_files_checked_ = 0;
};

}  // namespace

const std::shared_ptr<const Content>& ContentLoadResult::Value() const {
  // With NDEBUG the assert is gone, and a failed load returns a null pointer here.
  assert(IsOk() && "ContentLoadResult::Value called on a failed load");
  return content_;
}

std::string ContentLoadResult::ErrorMessage() const {
  std::string message;
  // The line break goes before each line except the first, so the text has none at the end and is
  // empty after a successful load.
  for (const std::string& line : errors_) message += (message.empty() ? "" : "\n") + line;
  return message;
}

ContentLoadResult ContentLoader::LoadAll(const std::filesystem::path& assets_folder) {
  auto content = std::make_shared<Content>();
  content->assetsFolder = assets_folder;
  ContentErrors errors;
  Loading loading(assets_folder, *content, errors);
  content_reading::FileLabels labels{loading.Label("kinds.json"), loading.Label("catalogue.json"),
                                     loading.Label("missions.json"), loading.Label("items.json"),
                                     loading.Label("store.json")};

  ContentLoadResult result;
  std::error_code status_error;
  // The error_code overload does not throw. Leaving here gives one clear error instead of one for
  // each file in the missing folder.
  if (!std::filesystem::is_directory(assets_folder, status_error)) {
    result.errors_.push_back(assets_folder.generic_string() + ": assets folder not found");
    return result;
  }

  // Cross-file rules only make sense between files that were read at all.
  bool all_read = true;
  // Once one file could not be read, all_read stays false for the rest of the load.
  auto read = [&](std::string_view relative) {
    std::optional<nlohmann::json> document = loading.Read(relative);
    all_read = all_read && document.has_value();
    return document;
  };
  // Must come before the database and the store, which are read against these kinds.
  if (auto document = read("kinds.json"))
    content_reading::ReadKinds(*document, labels.kinds, content->levelDatabase, errors);
  loading.LoadDatabase();
  if (auto document = read("tuning.json"))
    content_reading::ReadTuning(*document, loading.Label("tuning.json"), content->gameConfigurations, errors);
  if (auto document = read("catalogue.json"))
    content_reading::ReadCatalogue(*document, labels.catalogue, content->gameInformation, errors);
  if (auto document = read("items.json"))
    content_reading::ReadItems(*document, labels.items, content->gameInformation, errors);
  if (auto document = read("missions.json"))
    content_reading::ReadMissions(*document, labels.missions, content->gameInformation, errors);
  if (auto document = read("store.json"))
    content_reading::ReadStore(*document, labels.store, content->levelDatabase, content->productDatabase, errors);
  // Needs LoadDatabase to have run, as ListedLevels is filled there.
  if (auto document = read("tutorials.json"))
    content_reading::ReadTutorials(*document, loading.Label("tutorials.json"), loading.ListedLevels(),
                                   content->tutorialDatabase, errors);
  if (all_read) content_reading::CheckAcrossFiles(*content, labels, errors);
  // Points into the same Content object. Moving the shared_ptr below does not move that object, so
  // the pointer stays valid.
  content->gameInformation.levelDatabase = &content->levelDatabase;

  result.errors_ = errors.All();
  result.level_files_checked_ = loading.LevelFilesChecked();
  // Has to be read before the move below, which leaves content null.
  result.kinds_checked_ = content->KindsCount();
  // With any error the content is not handed over and is freed on return, so no caller sees a
  // half-filled one.
  if (result.errors_.empty()) result.content_ = std::move(content);
  return result;
}

}  // namespace gridlot
