#pragma once
// Texts by localisation term ("UI/Quit Game?"), loaded from a flat JSON object term -> text
// (assets/localisation/<language>.json). Safe to read from any thread.
//
// A language other than English is read over the English table: a term the language lacks
// shows its English text (logged once per term), a term neither has shows the term itself
// (logged once). Every change of table moves `revision()` on, so a shown text can tell that
// it must be looked up again.
#include <atomic>
#include <cstdint>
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
  using Table = std::map<std::string, std::string, std::less<>>;

  static Localisation& Instance();

  // assets_folder/localisation/<language>.json
  static std::filesystem::path LanguageFile(const std::filesystem::path& assets_folder, std::string_view language);
  // Reads one language file; the error names the file (and the member, for a value that is not
  // a string).
  static Result<Table> ReadTable(const std::filesystem::path& path);

  // Replaces the table with the file's, with no English beneath it. On failure the table is left
  // as it was.
  Status Load(const std::filesystem::path& path);
  // English beneath `language` from the assets folder. When the language's file does not load,
  // English alone is used and the error is returned (the caller logs it); when English itself
  // does not load, the language stands alone. `language()` tells what is shown.
  Status UseLanguage(const std::filesystem::path& assets_folder, std::string_view language);
  // The language whose texts are shown ("en", "de", …); empty after Load or Clear.
  std::string language() const;
  uint64_t revision() const { return revision_.load(std::memory_order_acquire); }

  // The text of the term, or the term itself when it has none (logged once per term).
  std::string Get(std::string_view term) const;
  // The text, or nothing, for callers that show something else when a term is missing.
  std::optional<std::string> Find(std::string_view term) const;
  bool Has(std::string_view term) const;
  size_t TermCount() const;
  // Tests: sets one term, or empties the tables.
  void Set(std::string_view term, std::string_view text);
  void Clear();

 private:
  void Changed();  // with the mutex held

  mutable std::mutex mutex_;
  std::string language_;
  Table texts_;
  Table english_;  // beneath texts_; empty when texts_ is English or stands alone
  mutable std::set<std::string, std::less<>> reported_missing_;
  std::atomic<uint64_t> revision_{0};
};

}  // namespace gridlot
