#pragma once
// The settings popup's language row: the caption "UI/Language" at the left and, at the right, a
// pill button named btnLanguage that shows the language in use and moves to the next one.
#include "platform/engine/math.h"
#include "platform/ui/ui_builder.h"

namespace gridlot {

class LanguageButton;

// A row of 720 x 170 canvas pixels centred at `position` under the top of `panel`.
LanguageButton* BuildLanguageRow(const UiBuilder& panel, Vector2 position);

}  // namespace gridlot
