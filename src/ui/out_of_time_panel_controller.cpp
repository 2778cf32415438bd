/*
 * Opens the inherited continue offer, logs the screen, and picks the rewarded placement's name by
 * challenge mode.
 */
#include "ui/out_of_time_panel_controller.h"

#include "app/application_controller.h"

namespace gridlot {

void OutOfTimePanelController::Show() {
  ShowOffer();
  ApplicationController::Instance()->LogEvent("out_of_time_screen");
}

std::string OutOfTimePanelController::RewardedPlacement() const {
  return InChallengeMode() ? "out_of_time_challenge" : "out_of_time_normal";
}

}  // namespace gridlot
