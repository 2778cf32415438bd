/*
 * Compares each shipped translation with the English table, term by term. FormatItems reduces a
 * text to its set of format items, so word order and repeats do not matter, and CheckLanguageFiles
 * compares those sets. Problems are gathered rather than ending the run; an English table that
 * cannot be read is the exception, as nothing is left to compare with.
 */
#include "main/language_files_check.h"

#include <cctype>

#include "platform/services/language.h"
#include "platform/services/localisation.h"

namespace gridlot {

namespace {

std::string Joined(const std::set<std::string>& items) {
  if (items.empty()) return "none";
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : " ") + item;
  return out;
}

}  // namespace

Result<std::set<std::string>> FormatItems(std::string_view text) {
  std::set<std::string> items;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '}') {
      // Skipping the second brace keeps it from being taken for a stray one: "{{0}}" yields no
      // item at all.
      if (i + 1 < text.size() && text[i + 1] == '}') {
        ++i;
        continue;
      }
      return Failure{"a stray '}' at byte " + std::to_string(i)};
    }
    if (c != '{') continue;
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    const size_t end = text.find('}', i);
    if (end == std::string_view::npos) return Failure{"an unclosed '{' at byte " + std::to_string(i)};
    const std::string_view item = text.substr(i, end - i + 1);
    // "{}" has only two characters and is refused here. The cast is needed because isdigit is
    // undefined for negative char values, which UTF-8 bytes can be.
    if (item.size() < 3 || !std::isdigit(static_cast<unsigned char>(item[1])))
      return Failure{"the item " + std::string(item) + " does not start with an argument number"};
    items.emplace(item);
    // Resumes after the closing brace, which would otherwise be reported as stray.
    i = end;
  }
  return items;
}

std::vector<std::string> CheckLanguageFiles(const std::filesystem::path& assets_folder) {
  std::vector<std::string> errors;
  const std::filesystem::path english_file = Localisation::LanguageFile(assets_folder, kEnglish);
  Result<Localisation::Table> english = Localisation::ReadTable(english_file);
  if (!english) return {english.ErrorMessage()};
  for (const auto& [term, text] : english.Value()) {
    if (Result<std::set<std::string>> items = FormatItems(text); !items)
      errors.push_back(english_file.string() + ": term \"" + term + "\": " + items.ErrorMessage());
  }
  for (const LanguageInfo& language : ShippedLanguages()) {
    if (language.code == kEnglish) continue;
    const std::filesystem::path file = Localisation::LanguageFile(assets_folder, language.code);
    Result<Localisation::Table> table = Localisation::ReadTable(file);
    if (!table) {
      // One message for the whole file, instead of one for each term it lacks.
      errors.push_back(table.ErrorMessage());
      continue;
    }
    for (const auto& [term, english_text] : english.Value()) {
      auto found = table.Value().find(term);
      if (found == table.Value().end()) {
        errors.push_back(file.string() + ": term \"" + term + "\" is missing (English: \"" + english_text + "\")");
        continue;
      }
      Result<std::set<std::string>> items = FormatItems(found->second);
      if (!items) {
        errors.push_back(file.string() + ": term \"" + term + "\": " + items.ErrorMessage());
        continue;
      }
      Result<std::set<std::string>> wanted = FormatItems(english_text);
      // Items are compared as written, so "{0}" and "{0:00}" differ. An English text that is
      // itself malformed was reported above and is not blamed on the translation.
      if (wanted && items.Value() != wanted.Value())
        errors.push_back(file.string() + ": term \"" + term + "\": format arguments " + Joined(items.Value()) +
                         ", English has " + Joined(wanted.Value()));
    }
  }
  return errors;
}

}  // namespace gridlot
