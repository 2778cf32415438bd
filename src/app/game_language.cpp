/*
 * Works out which language to show from a chain of sources and hands it to Localisation. Start
 * records the store, the assets folder and a running flag in one shared state, then shows what
 * Resolve picked; Choose needs that state and refuses to work before Start or after Stop. Resolve
 * and ParseCode use none of it, so they can be called at any time.
 */
#include "app/game_language.h"

#include "platform/services/language.h"
#include "platform/services/localisation.h"
#include "platform/services/log.h"
#include "platform/services/preferences_store.h"

namespace gridlot {

namespace {

// The store is borrowed, and null is valid: a choice is then shown but not kept. That is why
// `running`, not the pointer, tells whether Start was called.
struct Started {
  PreferencesStore* preferences = nullptr;
  std::filesystem::path assets;
  bool running = false;
};

Started& State() {
  static Started state;
  return state;
}

void Show(const std::filesystem::path& assets, std::string_view language) {
  if (Status shown = Localisation::Instance().UseLanguage(assets, language); !shown)
    Log::Error("texts: {}", shown.ErrorMessage());
  // Reads the language back from the table, so the log names what is in effect even when loading
  // failed.
  Log::Info("texts in {}", Localisation::Instance().language());
}

}  // namespace

Result<std::string> GameLanguage::ParseCode(std::string_view code) {
  if (FindShippedLanguage(code)) return std::string(code);
  if (std::optional<std::string> language = LanguageForLocale(code)) return *language;
  std::string known;
  for (const LanguageInfo& language : ShippedLanguages())
    known += (known.empty() ? "" : ", ") + std::string(language.code);
  return Failure{"unknown language '" + std::string(code) + "': the game has " + known};
}

// Each source that is empty or unusable passes the decision to the next, so a bad value costs a
// warning and never an error.
std::string GameLanguage::Resolve(const PreferencesStore* preferences, std::string_view forced,
                                  std::string_view system_locale) {
  if (!forced.empty()) {
    if (Result<std::string> code = ParseCode(forced)) return code.Value();
    Log::Warning("{}", ParseCode(forced).ErrorMessage());
  }
  if (preferences && preferences->HasKey(kPreferenceKey)) {
    const std::string stored = preferences->GetString(kPreferenceKey);
    // Only a shipped code counts here; unlike a forced code, a stored one is not tried as a
    // locale.
    if (FindShippedLanguage(stored)) return stored;
    Log::Warning("the stored language '{}' is not one the game has; the system's is used", stored);
  }
  if (std::optional<std::string> language = LanguageForLocale(system_locale)) return *language;
  // "C" and "POSIX" name no language, so falling back to English is expected and goes unlogged.
  if (!system_locale.empty() && system_locale != "C" && system_locale != "POSIX")
    Log::Info("no texts for the locale '{}': English is shown", system_locale);
  return std::string(kEnglish);
}

void GameLanguage::Start(PreferencesStore* preferences, const std::filesystem::path& assets_folder,
                         std::string_view forced, std::string_view system_locale) {
  Started& state = State();
  state.preferences = preferences;
  state.assets = assets_folder;
  state.running = true;
  Show(assets_folder, Resolve(preferences, forced, system_locale));
}

// Drops the borrowed pointer; the texts already loaded stay.
void GameLanguage::Stop() { State() = {}; }

Status GameLanguage::Choose(std::string_view code) {
  if (!FindShippedLanguage(code)) return Failure{"unknown language '" + std::string(code) + "'"};
  Started& state = State();
  if (!state.running) return Failure{"the language service has not started"};
  if (state.preferences) {
    state.preferences->SetString(kPreferenceKey, code);
    // A failed flush is only logged: the language still changes and Choose reports success.
    if (Status flushed = state.preferences->Flush(); !flushed)
      Log::Error("the language choice was not saved: {}", flushed.ErrorMessage());
  }
  Show(state.assets, code);
  return Status::Ok();
}

std::string GameLanguage::Current() {
  std::string shown = Localisation::Instance().language();
  return shown.empty() ? std::string(kEnglish) : shown;
}

}  // namespace gridlot
