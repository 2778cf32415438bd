#pragma once
// The settings popup, the rate prompt and the house video panel as authored content.
//   settings: a title, a row each for sound and vibration (a round switch with the slash that
//     shows when it is off, and its caption), room below for one more row, a close button;
//   rate prompt: a title, a question, five stars (each submits at once), the Rate button, and
//     "later" and "don't ask again" buttons; kept across scenes, starts hidden;
//   house video: a full-screen panel over everything with the challenge reel, the countdown and
//     the close button; kept across scenes, starts hidden.
#include "platform/ui/ui_builder.h"

namespace gridlot {

class HouseVideoPanel;
class LevelDatabase;
class PopupSettingController;
class RateUsManager;

PopupSettingController* BuildSettingsPopup(const UiBuilder& parent);
RateUsManager* BuildRatePrompt(const UiBuilder& parent);
// The reel shows the database's challenges (at most eight).
HouseVideoPanel* BuildHouseVideoPanel(const LevelDatabase& levels, int sortingOrder = 40);

}  // namespace gridlot
