#pragma once
// The screens the interface benchmark draws, built in their own file: the widget Image and the
// renderer's read-back Image share a name.
#include <string>
#include <vector>

namespace gridlot::bench_screens {

// English texts and an in-memory player record, as the game has them.
void SetUpServices();
// The HUD as a player sees it mid-level: caption, moves, time, goal, stars, combo, power-ups.
void BuildPlayingHud();
// The HUD with the win popup open over it.
void BuildWinPopup();
// The out-of-moves offer over the HUD, and a toast saying "金币不足！" (not enough coins).
void BuildOutOfMovesAndToast();
// A yes/no notice over the HUD.
void BuildNotice();
// The challenge list open over the HUD on two lists of 60 challenges, the first ones cleared.
void BuildChallengeList();
// Every sprite name on a grid of labelled cells (for looking at the art).
void BuildSpriteSheet(const std::vector<std::string>& names, int first, int count);

}  // namespace gridlot::bench_screens
