/*
 * Answers lookups by term from up to two in-memory tables, texts_ first and english_ beneath it.
 * Load and UseLanguage read and parse their files before they take the mutex, then put the new
 * tables in place under it, so a reader on another thread sees either the old pair or the new one.
 * The paths that alter a table end in Changed, which forgets the terms already reported and moves
 * the revision on.
 */
#include "platform/services/localisation.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/language.h"
#include "platform/services/log.h"

namespace gridlot {

Localisation& Localisation::Instance() {
  static Localisation localisation;
  return localisation;
}

std::filesystem::path Localisation::LanguageFile(const std::filesystem::path& assets_folder,
                                                 std::string_view language) {
  return assets_folder / "localisation" / (std::string(language) + ".json");
}

Result<Localisation::Table> Localisation::ReadTable(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Failure{path.string() + ": cannot open the localisation file"};
  std::stringstream content;
  content << file.rdbuf();
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(content.str());
  } catch (const nlohmann::json::parse_error& error) {
    return Failure{path.string() + ": not valid JSON: " + error.what()};
  } catch (const nlohmann::json::exception& error) {
    // A number beyond the range of a double is reported as out of range, not as a parse error.
    return Failure{path.string() + ": " + error.what()};
  }
  if (!root.is_object()) return Failure{path.string() + ": expected an object of term to text"};
  Table texts;
  for (const auto& [term, text] : root.items()) {
    // One value that is not a string rejects the whole file, so nesting is refused too: {"UI":
    // {"Quit": "x"}} fails at member "UI".
    if (!text.is_string()) return Failure{path.string() + ": member \"" + term + "\": the text must be a string"};
    texts.emplace(term, text.get<std::string>());
  }
  return texts;
}

Status Localisation::Load(const std::filesystem::path& path) {
  Result<Table> texts = ReadTable(path);
  if (!texts) return Failure{texts.ErrorMessage()};
  // Taken only after the file has parsed: a failed read has already returned with tables, language
  // and revision untouched.
  std::lock_guard lock(mutex_);
  texts_ = std::move(texts).Value();
  english_.clear();
  language_.clear();
  Changed();
  return Status::Ok();
}

Status Localisation::UseLanguage(const std::filesystem::path& assets_folder, std::string_view language) {
  // Read first because each branch below may need it: as the shown table, as the one beneath, or
  // as the fallback.
  Result<Table> english = ReadTable(LanguageFile(assets_folder, kEnglish));
  Status outcome = Status::Ok();
  Table texts, beneath;
  std::string shown(language);
  if (language == kEnglish) {
    if (!english) return Failure{english.ErrorMessage()};
    texts = std::move(english).Value();
  } else if (Result<Table> chosen = ReadTable(LanguageFile(assets_folder, language))) {
    texts = std::move(chosen).Value();
    if (english) beneath = std::move(english).Value();
  } else {
    // The tables are still replaced on this path. With "de" unreadable and English readable, the
    // caller gets a failure naming the German file while language() returns "en".
    outcome = Failure{chosen.ErrorMessage() + "; the English texts are shown"};
    if (!english) return Failure{chosen.ErrorMessage() + "; " + english.ErrorMessage()};
    texts = std::move(english).Value();
    shown = kEnglish;
  }
  std::lock_guard lock(mutex_);
  texts_ = std::move(texts);
  english_ = std::move(beneath);
  language_ = std::move(shown);
  Changed();
  return outcome;
}

std::string Localisation::language() const {
  std::lock_guard lock(mutex_);
  return language_;
}

std::string Localisation::Get(std::string_view term) const {
  std::lock_guard lock(mutex_);
  if (auto found = texts_.find(term); found != texts_.end()) return found->second;
  if (auto found = english_.find(term); found != english_.end()) {
    // emplace reports true only for a first insertion, which limits the warning to one per term
    // until Changed empties the set. The log call runs with mutex_ held, so a log sink must not
    // call back into this class.
    if (reported_missing_.emplace(term).second)
      Log::Warning("localisation: no {} text for the term \"{}\", the English one is shown", language_, term);
    return found->second;
  }
  if (reported_missing_.emplace(term).second) Log::Warning("localisation: no text for the term \"{}\"", term);
  return std::string(term);
}

std::optional<std::string> Localisation::Find(std::string_view term) const {
  std::lock_guard lock(mutex_);
  if (auto found = texts_.find(term); found != texts_.end()) return found->second;
  if (auto found = english_.find(term); found != english_.end()) return found->second;
  return std::nullopt;
}

bool Localisation::Has(std::string_view term) const {
  std::lock_guard lock(mutex_);
  return texts_.find(term) != texts_.end() || english_.find(term) != english_.end();
}

size_t Localisation::TermCount() const {
  std::lock_guard lock(mutex_);
  // Terms found only in english_ are not counted.
  return texts_.size();
}

void Localisation::Set(std::string_view term, std::string_view text) {
  std::lock_guard lock(mutex_);
  texts_.insert_or_assign(std::string(term), std::string(text));
  Changed();
}

void Localisation::Clear() {
  std::lock_guard lock(mutex_);
  texts_.clear();
  english_.clear();
  language_.clear();
  Changed();
}

// The revision moves after the tables have changed and before the lock is released, so a reader
// that sees the new number and then calls Get waits for the lock and finds the new texts.
void Localisation::Changed() {
  reported_missing_.clear();
  revision_.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace gridlot
