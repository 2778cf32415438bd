#pragma once
// The continue offer when the moves (or the ambulance's moves) have run out: extra moves for a
// rewarded video, or give up.
#include "platform/engine/object.h"
#include "platform/ui/text.h"
#include "ui/second_chance_panel_controller.h"

namespace gridlot {

class OutOfMovePanelController : public SecondChancePanelController {
 public:
  Ref<Text> txtExtraMove;
  Ref<Text> txtLevelFailReason;
  bool ambulanceFail = false;  // the moves that ran out were the ambulance's

  void Show(int bonusMove, bool ambulanceFail);
  using PopupBaseController::Show;

  // "out_of_move_" + normal/challenge, with "_ambulance" when the ambulance's moves ran out.
  std::string RewardedPlacement() const override;
};

}  // namespace gridlot
