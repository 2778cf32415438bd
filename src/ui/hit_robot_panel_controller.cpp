/*
 * Shows the second-chance offer, then logs its screen event, and picks the rewarded placement by
 * challenge or normal mode.
 */
#include "ui/hit_robot_panel_controller.h"

#include "app/application_controller.h"

namespace gridlot {

void HitRobotPanelController::Show() {
  ShowOffer();
  ApplicationController::Instance()->LogEvent("hit_robot_screen");
}

std::string HitRobotPanelController::RewardedPlacement() const {
  return InChallengeMode() ? "hit_robot_challenge" : "hit_robot_normal";
}

}  // namespace gridlot
