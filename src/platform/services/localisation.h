#pragma once
// Texts by localisation term ("UI/Quit Game?"), loaded from a flat JSON object term -> text
// (assets/localisation/<lang>.json). Safe to read from any thread.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/services/result.h"

namespace gridlot {

class Localisation {
 public:
  static Localisation& Instance();

  // assets_folder/localisation/<language>.json
  static std::filesystem::path LanguageFile(const std::filesystem::path& assets_folder, std::string_view language);

  // Replaces the table. On failure the table is left as it was; the error names the file (and the
  // member, for a value that is not a string).
  Status Load(const std::filesystem::path& path);
  // The text of the term, or the term itself when it has none (logged once per term).
  std::string Get(std::string_view term) const;
  // The text, or nothing, for callers that show something else when a term is missing.
  std::optional<std::string> Find(std::string_view term) const;
  bool Has(std::string_view term) const;
  size_t TermCount() const;
  // Tests: sets one term, or empties the table.
  void Set(std::string_view term, std::string_view text);
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> texts_;
  mutable std::set<std::string, std::less<>> reported_missing_;
};

}  // namespace gridlot
