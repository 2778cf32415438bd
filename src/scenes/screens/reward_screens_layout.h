#pragma once
// The reward screens as authored content. The reward popup sits on a canvas of its own above
// the end-of-level panels and is kept for the whole run (built once; later builds return the
// kept one). The daily reward and the power-up video offer belong to the game scene, on a
// canvas between the end-of-level panels and the reward popup. Each starts hidden and puts
// itself in use as the game's RewardPopup, DailyRewardPopup or PowerUpVideoOffer.
//
// Buttons: the reward popup's btnOkay and btnClose lead to OnOkayClicked, btnDoubleReward to
// OnDoubleRewardClicked; the daily popup's btnReceive to OnReceiveClicked; the offer's
// OnWatchVideoClicked and OnCloseClicked to those handlers.
#include "platform/ui/canvas.h"

namespace gridlot {

class DailyPremiumRewardController;
class GameInformation;
class PopupRewardController;
class PopupWatchVideoForRewardController;

inline constexpr int kRewardPopupOrder = 26;
inline constexpr int kSceneRewardScreensOrder = 24;

PopupRewardController* BuildRewardPopup(const GameInformation* gameInformation);

struct SceneRewardScreens {
  Canvas* canvas = nullptr;
  DailyPremiumRewardController* daily = nullptr;
  PopupWatchVideoForRewardController* videoOffer = nullptr;
};

SceneRewardScreens BuildSceneRewardScreens(const GameInformation* gameInformation);

}  // namespace gridlot
