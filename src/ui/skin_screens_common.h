#pragma once
// What the garage and the skin store share: the refused-purchase toast, keeping a purchase or a
// claim on disk at once, fading a panel in or out, and where the session stands.
#include <string>

#include "platform/ui/canvas_group.h"

namespace gridlot {

namespace skin_screens {

// "金币不足！  " for 2 s.
void ShowNotEnoughCoins();
// The player record and the store record are written now: coins spent and pieces claimed are
// not lost when the game is killed before its next pause.
void KeepProgress();
// Fades the group to `to` over `seconds`; a group faded out is switched off when it gets there.
// With `animated` false it is set at once.
void FadePanel(CanvasGroup* group, bool shown, float seconds, bool animated);
// The level number the analytics report: the challenge index in a challenge, else CurrentLevelId.
int LevelForAnalytics();
std::string ModeForAnalytics();
// The field is rebuilt with the selected skin: pools emptied, and unless `unlessEnded` finds the
// level over, the level reloaded behind a transition.
void RebuildFieldWithSelectedSkin(bool unlessEnded);

}  // namespace skin_screens
}  // namespace gridlot
