#pragma once
// The languages the game ships and how a locale names one of them.
//
//   LanguageForLocale("de_DE.UTF-8")  "de"      (a desktop locale)
//   LanguageForLocale("pt-PT")        "pt-BR"   (a browser's navigator.language)
//   LanguageForLocale("ja-JP")        nothing   (not shipped: the caller falls back to English)
//   SystemLocale()                    LC_ALL, else LC_MESSAGES, else LANG ("" when none is set)
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gridlot {

struct LanguageInfo {
  std::string_view code;        // the file's name in assets/localisation: "<code>.json"
  std::string_view nativeName;  // the name a reader of the language knows it by, for the settings
};

inline constexpr std::string_view kEnglish = "en";

// English first, then the order the settings list them in.
std::span<const LanguageInfo> ShippedLanguages();
const LanguageInfo* FindShippedLanguage(std::string_view code);

// The shipped language a locale or language tag asks for: "es_MX.UTF-8", "fr-CA", "zh_CN",
// "zh-Hans-SG", "pt", "EN". Case, '-' or '_', a region, a script, an encoding and a "@modifier"
// are all taken. Any Portuguese reads Brazilian Portuguese; Chinese in the traditional script
// (zh-Hant, zh-TW, zh-HK, zh-MO) is not shipped. "C", "POSIX" and "" ask for none.
std::optional<std::string> LanguageForLocale(std::string_view locale);

// The process's locale for messages as POSIX orders the variables; empty when none is set.
std::string SystemLocale();

}  // namespace gridlot
