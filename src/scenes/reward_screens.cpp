/*
 * Connects the reward popups to a running game by giving each a RewardFlights, a pair of functions
 * that send item or coin icons flying and report when they land. The reward popup uses the game
 * controller's own effects, while the daily reward and video offer start FlyingIcons on the canvas
 * of the popup itself. Both kinds run the landed callback at once if the flight can't start, so a
 * caller waiting for it is not left hanging.
 */
#include "scenes/reward_screens.h"

#include <utility>

#include "content/content.h"
#include "content/game_information.h"
#include "content/help_item_info.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "scenes/screens/reward_screens_layout.h"
#include "session/flying_icons.h"
#include "session/game_controller.h"
#include "session/game_screen_refs.h"
#include "ui/daily_premium_reward_controller.h"
#include "ui/popup_reward_controller.h"
#include "ui/popup_watch_video_for_reward_controller.h"

namespace gridlot {

namespace {

// The game controller's effects, from the widget's place on its canvas, at the normal scale.
RewardFlights SessionFlights(GameController& game) {
  // The lambdas outlive this function, so they hold a Ref and test it on each call instead of
  // using the reference.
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

// For the scene's reward popups: the icons fly over the popup they leave (its canvas), so they
// are seen leaving it and on their way after it closes; they land as the session's effect does.
RewardFlights OverThePopupFlights(GameController& game, const GameInformation& catalogue) {
  Ref<GameController> controller = &game;
  // A plain pointer kept inside the flights: the catalogue has to live as long as the popups that
  // use them.
  const GameInformation* info = &catalogue;
  // Shared tail of both flights: the callers fill in kind, count, target and sprite, and this adds
  // the start, the parent and the ending.
  auto launch = [controller](FlyingIconRequest request, RectTransform* from, std::function<void()> landed) {
    Canvas* canvas = from->canvas();
    if (!controller || !canvas) {
      if (landed) landed();
      return;
    }
    request.fromPosition = from->CanvasPosition();
    request.parent = canvas->gameObject()->GetComponent<RectTransform>();
    // The callback runs before the refresh so that the UI shows whatever it changed. The
    // controller is tested again because it may have gone while the icons were in the air.
    request.onFinished = [controller, landed = std::move(landed)] {
      if (landed) landed();
      if (controller) controller->RefreshUI(false);
    };
    controller->StartRoutine(FlyingIcons::Fly(std::move(request)));
  };
  RewardFlights flights;
  flights.flyItems = [controller, info, launch](HelpItemType type, int count, RectTransform* from,
                                                std::function<void()> landed) {
    FlyingIconRequest request;
    request.kind = FlyingIconKind::Item;
    request.count = count;
    // With no controller the target stays unset, which does no harm, as launch then starts no
    // flight. Item types other than Hint go to the destroy-car button.
    if (controller) {
      request.destination = type == HelpItemType::Hint ? controller->screens().hintBtn
                                                       : controller->screens().destroyCarBtn;
    }
    const HelpItemInfo* item = info->FindHelpItemInfo(type);
    request.sprite = item ? item->sprite : "";
    launch(std::move(request), from, std::move(landed));
  };
  flights.flyCoins = [controller, info, launch](int count, RectTransform* from, std::function<void()> landed) {
    FlyingIconRequest request;
    request.kind = FlyingIconKind::Coin;
    request.count = count;
    if (controller) request.destination = controller->screens().coinEffectTarget;
    request.sprite = info->coinSprite;
    launch(std::move(request), from, std::move(landed));
  };
  return flights;
}

}  // namespace

void BindRewardScreens(GameController& game, const Content& content, GameScreenRefs& refs) {
  PopupRewardController* reward_popup = BuildRewardPopup(&content.gameInformation);
  reward_popup->flights = SessionFlights(game);
  // The canvas is recorded for the session only if the popup has one; otherwise the old reference
  // stays.
  if (Canvas* canvas = reward_popup->gameObject()->GetComponent<RectTransform>()->canvas()) {
    refs.rewardPopupCanvas = canvas->gameObject()->GetComponent<RectTransform>();
  }
  SceneRewardScreens scene = BuildSceneRewardScreens(&content.gameInformation);
  const RewardFlights over_the_popup = OverThePopupFlights(game, content.gameInformation);
  scene.daily->flights = over_the_popup;
  scene.videoOffer->flights = over_the_popup;
}

}  // namespace gridlot
