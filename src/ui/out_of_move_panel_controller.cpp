/*
 * Opens the shared second-chance offer, fills in its bonus and reason texts, and names the
 * placement for the rewarded video. The placement depends on the flag stored by Show, so Show has
 * to run first.
 */
#include "ui/out_of_move_panel_controller.h"

#include "app/application_controller.h"
#include "ui/localised_text.h"

namespace gridlot {

void OutOfMovePanelController::Show(int bonusMove, bool ambulanceMovesRanOut) {
  ShowOffer();
  ambulanceFail = ambulanceMovesRanOut;
  if (Text* text = txtExtraMove.get()) text->text = "+ " + LocalisedFormat("UI/moves X", bonusMove);
  const char* reason = ambulanceFail ? "UI/Failed to save the Ambulance!" : "UI/Level failed!";
  if (Text* text = txtLevelFailReason.get()) text->text = Localisation::Instance().Find(reason).value_or("");
  ApplicationController::Instance()->LogEvent("out_of_move_screen");
}

std::string OutOfMovePanelController::RewardedPlacement() const {
  std::string placement = InChallengeMode() ? "out_of_move_challenge" : "out_of_move_normal";
  // In challenge mode with the ambulance out of moves, this gives
  // "out_of_move_challenge_ambulance".
  if (ambulanceFail) placement += "_ambulance";
  return placement;
}

}  // namespace gridlot
