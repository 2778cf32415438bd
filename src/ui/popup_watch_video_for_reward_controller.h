#pragma once
// The offer a power-up button opens when its stock is empty: "x1" with the power-up's icon and
// a video button. The video's reward adds the quantity to the stock (saved at once), the icon
// flies from the popup to the power-up's button and the popup closes when it lands. Without a
// video ready the popup stays open. One reward per opening, however often the button was
// pressed. Made, it puts itself in use as the game's PowerUpVideoOffer unless another is in use.
#include <string>

#include "content/help_item_type.h"
#include "platform/engine/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/popup_base_controller.h"
#include "ui/reward_flights.h"
#include "ui/reward_popups.h"

namespace gridlot {

class GameInformation;

class PopupWatchVideoForRewardController : public PopupBaseController, public PowerUpVideoOffer {
 public:
  Ref<Text> txtQuantity;
  Ref<Image> imgIcon;

  const GameInformation* gameInformation = nullptr;  // the power-ups' icons
  RewardFlights flights;

  void Show(int quantity, HelpItemType helpItemType) override;
  using PopupBaseController::Show;
  void Refresh();
  void OnWatchVideoClicked();

  // "out_of_" and the type's name in lower case: the video's placement.
  static std::string Placement(HelpItemType type);

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnVideoRewarded();

  int quantity_ = 0;
  HelpItemType helpItemType_ = HelpItemType::DestroyCar;
  bool rewarded_ = false;
};

}  // namespace gridlot
