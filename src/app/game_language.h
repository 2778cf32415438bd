#pragma once
// The language the game is shown in, chosen once at start and by the player in the settings.
//
// At start: the language a command line forces (`--language`), else the player's stored
// choice (the preference "language"), else the system locale's (the desktop's LC_ALL /
// LC_MESSAGES / LANG, the browser's navigator.language on the web), else English. A choice in
// the settings is stored and flushed at once and shown at once: the tables change and every
// shown text looks its term up again (`Localisation::revision()`).
//
//   GameLanguage::Start(&preferences, assets, "", SystemLocale());    // the desktop
//   GameLanguage::Start(&preferences, assets, "", "pt-BR");           // the browser's language
//   GameLanguage::Choose("de");                                       // the settings' row
//
// Without Start, Choose does nothing and Current() is whatever the table holds.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/result.h"

namespace gridlot {

class PreferencesStore;

class GameLanguage {
 public:
  static constexpr const char* kPreferenceKey = "language";  // a shipped code; absent: follow the system

  // The shipped language of a code given on a command line ("de", "pt-BR", "zh", "pt_BR"); the
  // error lists the codes.
  static Result<std::string> ParseCode(std::string_view code);

  // Which language to show; `forced` and `system_locale` may be empty. A stored choice that is no
  // shipped language is ignored.
  static std::string Resolve(const PreferencesStore* preferences, std::string_view forced,
                             std::string_view system_locale);

  // Resolves and shows the language; remembers the preferences and the assets for Choose.
  // A language whose file does not load shows English (logged).
  static void Start(PreferencesStore* preferences, const std::filesystem::path& assets_folder, std::string_view forced,
                    std::string_view system_locale);
  static void Stop();

  // The player's choice: stored and shown at once. Fails for a code that is not shipped.
  static Status Choose(std::string_view code);

  // The language shown ("en" when nothing was started).
  static std::string Current();
};

}  // namespace gridlot
