/*
 * Builds the caption and the pill, puts a LanguageButton component on the pill's own object, and
 * returns that component once it has its label and has been refreshed.
 */
#include "scenes/screens/language_row_layout.h"

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/screens/screen_widgets.h"
#include "ui/language_button.h"

namespace gridlot {

using namespace screens;

LanguageButton* BuildLanguageRow(const UiBuilder& panel, Vector2 position) {
  RectTransform* row = panel.MakeRect("btnLanguageRow", Anchor::Top, position, {720, 170});
  UiBuilder row_ui(row);
  Text* caption =
      MakeLocalisedText(row_ui, "Caption", Anchor::Left, {40, 0}, {290, 120}, "UI/Language", 60, TextDark());
  caption->bold = true;
  caption->bestFit = true;
  caption->minFontSize = 30;
  caption->maxFontSize = 60;
  caption->alignment = TextAnchor::MiddleLeft;

  // The handler reaches the component through this slot, filled once it exists.
  auto slot = std::make_shared<LanguageButton*>(nullptr);
  LabelledButton button =
      MakeBigButton(row_ui, "btnLanguage", Anchor::Right, {-30, 0}, {360, 130}, "", "button_blue", [slot] {
        // The lambda shares ownership of the slot, so the slot outlives this function; while it
        // still holds null a press does nothing.
        if (*slot) (*slot)->OnClick();
      });
  // MakeBigButton sets a minimum of 32; the lower limit lets a long language name shrink further.
  button.label->minFontSize = 28;
  LanguageButton* language = button.button->gameObject()->AddComponent<LanguageButton>();
  language->label = button.label;
  *slot = language;
  // The pill was made with an empty caption, so this must follow the label's assignment.
  language->Refresh();
  return language;
}

}  // namespace gridlot
