/*
 * Maps locale names to the shipped languages in one constant table. A locale is cut into lowercase
 * subtags; the first picks the language, and later ones matter only for Chinese. The environment
 * lookup returns its text raw, ready for that mapping.
 */
#include "platform/services/language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace gridlot {

namespace {

constexpr std::array<LanguageInfo, 7> kLanguages{{
    {"en", "English"},
    {"es", "Español"},
    {"de", "Deutsch"},
    {"fr", "Français"},
    {"pt-BR", "Português (Brasil)"},
    {"ru", "Русский"},
    {"zh-CN", "简体中文"},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// "zh_Hant_TW.UTF-8@x" -> {"zh", "hant", "tw"}
std::vector<std::string> Subtags(std::string_view locale) {
  // Cut before splitting, or "de_DE.UTF-8" would yield "de", "de.utf" and "8".
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= locale.size()) {
    size_t end = locale.find_first_of("-_", start);
    if (end == std::string_view::npos) end = locale.size();
    if (end > start) parts.push_back(Lower(locale.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

bool Has(const std::vector<std::string>& parts, std::string_view tag) {
  // Skips the language subtag; parts must not be empty, which LanguageForLocale checks first.
  return std::find(parts.begin() + 1, parts.end(), tag) != parts.end();
}

}  // namespace

std::span<const LanguageInfo> ShippedLanguages() { return kLanguages; }

// Matches exactly, so "EN" finds nothing; the pointer refers to the constant table and stays
// valid.
const LanguageInfo* FindShippedLanguage(std::string_view code) {
  for (const LanguageInfo& language : kLanguages) {
    if (language.code == code) return &language;
  }
  return nullptr;
}

std::optional<std::string> LanguageForLocale(std::string_view locale) {
  const std::vector<std::string> parts = Subtags(locale);
  if (parts.empty() || parts[0] == "c" || parts[0] == "posix") return std::nullopt;
  const std::string& language = parts[0];
  if (language == "pt") return "pt-BR";
  if (language == "zh") {
    // A script subtag outranks the region: "zh-Hans-TW" gives "zh-CN", while "zh-TW" gives
    // nothing.
    const bool traditional = Has(parts, "hant") ||
                             (!Has(parts, "hans") && (Has(parts, "tw") || Has(parts, "hk") || Has(parts, "mo")));
    if (traditional) return std::nullopt;
    return "zh-CN";
  }
  // Only the bare language is compared, so codes with a region need their own branches above.
  for (const LanguageInfo& shipped : kLanguages) {
    if (shipped.code == language) return std::string(shipped.code);
  }
  return std::nullopt;
}

std::string SystemLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, so the next one is tried.
    if (value && *value) return value;
  }
  return "";
}

}  // namespace gridlot
