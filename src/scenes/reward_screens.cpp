#include "scenes/reward_screens.h"

#include <utility>

#include "content/content.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "scenes/screens/reward_screens_layout.h"
#include "session/game_controller.h"
#include "session/game_screen_refs.h"
#include "ui/daily_premium_reward_controller.h"
#include "ui/popup_reward_controller.h"
#include "ui/popup_watch_video_for_reward_controller.h"

namespace gridlot {

namespace {

// The game controller's effects, from the widget's place on its canvas, at the normal scale.
RewardFlights SessionFlights(GameController& game) {
  Ref<GameController> controller = &game;
  RewardFlights flights;
  flights.flyItems = [controller](HelpItemType type, int count, RectTransform* from, std::function<void()> landed) {
    if (!controller) {
      if (landed) landed();
      return;
    }
    controller->ShowEffectItemFlying(type, count, from->CanvasPosition(), Vector3{0, 0, 0}, 0, std::move(landed));
  };
  flights.flyCoins = [controller](int count, RectTransform* from, std::function<void()> landed) {
    if (!controller) {
      if (landed) landed();
      return;
    }
    controller->ShowEffectCoinFlying(count, from->CanvasPosition(), Vector3{0, 0, 0}, 0, std::move(landed));
  };
  return flights;
}

}  // namespace

void BindRewardScreens(GameController& game, const Content& content, GameScreenRefs& refs) {
  const RewardFlights flights = SessionFlights(game);
  PopupRewardController* rewardPopup = BuildRewardPopup(&content.gameInformation);
  rewardPopup->flights = flights;
  if (Canvas* canvas = rewardPopup->gameObject()->GetComponent<RectTransform>()->canvas()) {
    refs.rewardPopupCanvas = canvas->gameObject()->GetComponent<RectTransform>();
  }
  SceneRewardScreens scene = BuildSceneRewardScreens(&content.gameInformation);
  scene.daily->flights = flights;
  scene.videoOffer->flights = flights;
}

}  // namespace gridlot
