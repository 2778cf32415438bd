#pragma once
// The offer of hearts for a rewarded video, opened from the challenge panel. The video's reward
// adds one heart (past the maximum if need be) and closes the popup; one reward per opening,
// however often the video button was pressed. Without a video nothing else happens.
#include "platform/engine/object.h"
#include "platform/ui/text.h"
#include "ui/popup_base_controller.h"

namespace gridlot {

class PopupWatchVideoForHeartController : public PopupBaseController {
 public:
  static constexpr const char* kPlacement = "out_of_heart";

  Ref<Text> txtQuantity;

  void Show(int quantity);
  using PopupBaseController::Show;
  void Refresh();
  void OnWatchVideoClicked();

  int quantity() const { return quantity_; }

 private:
  void OnVideoRewarded();

  int quantity_ = 0;
  bool rewardGranted_ = false;
};

}  // namespace gridlot
