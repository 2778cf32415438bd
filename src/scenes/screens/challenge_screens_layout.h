#pragma once
// The challenge screens as authored content, on one canvas above the end-of-level popups: the
// challenge panel (hearts with their countdown and a "+" for a heart from a video, the two
// tabs, a scrolling list of cells, the tutorial hand), the heart offer over it, the invitation
// between levels and the coin popup of a first clear. Every popup starts hidden.
//
// Widgets are named after the fields they fill (txtEnergy, buttonPlay, ...) and controls with
// no field of their own after the handler they call (OnTabClicked, OnCloseClicked, ...).
#include "platform/ui/canvas.h"

namespace gridlot {

class ChallengePanelController;
class GameInformation;
class LevelDatabase;
class PopupAskToPlayChallenge;
class PopupChallengeWinController;
class PopupWatchVideoForHeartController;

struct ChallengeScreens {
  Canvas* canvas = nullptr;
  ChallengePanelController* panel = nullptr;
  PopupWatchVideoForHeartController* heartOffer = nullptr;
  PopupAskToPlayChallenge* askToPlay = nullptr;
  PopupChallengeWinController* win = nullptr;
};

// `level_database` gives the lists and the unlock step, `game_information` the coin reward.
ChallengeScreens BuildChallengeScreens(const LevelDatabase* level_database, const GameInformation* game_information,
                                       int sorting_order = 22);

}  // namespace gridlot
