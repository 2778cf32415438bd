/*
 * Steps through the shipped languages on each press and writes the label from the language then in
 * force, so a refused choice leaves the label true.
 */
#include "ui/language_button.h"

#include "app/game_language.h"
#include "platform/services/language.h"
#include "platform/services/log.h"
#include "ui/ui_audio.h"

namespace gridlot {

void LanguageButton::OnClick() {
  UiAudio::PlayButtonSound();
  const std::span<const LanguageInfo> languages = ShippedLanguages();
  const std::string current = GameLanguage::Current();
  // Stays 0 when the current language is not in the list, so a press then picks the first.
  size_t next = 0;
  for (size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].code == current) next = (i + 1) % languages.size();
  }
  if (Status chosen = GameLanguage::Choose(languages[next].code); !chosen)
    Log::Warning("language button: {}", chosen.ErrorMessage());
  Refresh();
}

void LanguageButton::Refresh() {
  Text* text = label.get();
  if (!text) return;
  const LanguageInfo* shown = FindShippedLanguage(GameLanguage::Current());
  text->text = shown ? std::string(shown->nativeName) : GameLanguage::Current();
}

}  // namespace gridlot
