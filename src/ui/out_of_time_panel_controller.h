#pragma once
// The continue offer when a timed level's countdown has run out: extra time for a rewarded
// video, or give up.
#include "ui/second_chance_panel_controller.h"

namespace gridlot {

class OutOfTimePanelController : public SecondChancePanelController {
 public:
  void Show();  // sends "out_of_time_screen"
  using PopupBaseController::Show;

  std::string RewardedPlacement() const override;
};

}  // namespace gridlot
