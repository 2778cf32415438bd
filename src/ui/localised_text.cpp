/*
 * Ties a label to a term and rewrites its text at each refresh.
 */
#include "ui/localised_text.h"

#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace gridlot {

LocalisedText* LocalisedText::Attach(Text* label, std::string term) {
  LocalisedText* localised = label->gameObject()->AddComponent<LocalisedText>();
  localised->term = std::move(term);
  localised->Refresh();
  return localised;
}

void LocalisedText::Refresh() {
  // A component just added may be enabled before Attach sets its term.
  if (term.empty()) return;
  if (Text* label = gameObject()->GetComponent<Text>()) label->text = Localised(term);
}

}  // namespace gridlot
