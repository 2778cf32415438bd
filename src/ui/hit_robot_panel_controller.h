#pragma once
// The continue offer after a robot knocked a car: for a rewarded video the car goes back and
// the robot walks on, or give up.
#include "ui/second_chance_panel_controller.h"

namespace gridlot {

class HitRobotPanelController : public SecondChancePanelController {
 public:
  void Show();  // sends "hit_robot_screen"
  using PopupBaseController::Show;

  std::string RewardedPlacement() const override;
};

}  // namespace gridlot
