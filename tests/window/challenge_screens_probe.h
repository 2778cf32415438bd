#pragma once
// Widget-side helpers of the challenge screens' photographs (apart, as widget_probe.h is,
// because the widget Image and the renderer's Image share a name).
#include "platform/ui/rect.h"

namespace gridlot::testing_window {

// Opens the running game's challenge list as the HUD's challenge button does.
void OpenChallengeList();
// Cell `index` of the open list: where its play control is (screen pixels, y up) and whether
// it is shown.
Rect CellPlayRect(int index);
bool CellPlayShown(int index);
// Hides every challenge popup at once.
void HideChallengeScreens();
// The other challenge screens as the game opens them.
void OpenHeartOffer();
void OpenInvitation();
void OpenChallengeWin();

}  // namespace gridlot::testing_window
