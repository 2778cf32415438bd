/*
 * Handles presses on the two power-up buttons and keeps their stock labels current. Both press
 * handlers leave at once when play has not begun or no cars remain, then test the stock in
 * DataManager and turn to the video offer when it is used up. Destroying a car takes two steps:
 * the press opens select mode here and in the touch handler, and the callback installed in Start
 * closes it again through UserDestroyedCar once a car is picked. isUsingDestroyCar is true between
 * those two steps.
 */
#include "session/power_up_pannel_controller.h"

#include <string>

#include "app/application_controller.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "platform/engine/game_object.h"
#include "platform/services/localisation.h"
#include "platform/services/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/data_manager.h"
#include "session/game_controller.h"
#include "ui/reward_popups.h"
#include "session/ui_touch_handler.h"
#include "solver/solver2.h"
#include "ui/toast_game_play_controller.h"

namespace gridlot {

namespace {

// "location" and "level" of the power-up events.
AnalyticsParameters WhereUsed() {
  const bool challenge = GameController::gameMode != GameMode::NormalLevel;
  const int level = challenge ? GameController::currentChallengeId : GameController::CurrentLevelId();
  return {{"location", std::string(challenge ? "challenge" : "normal")}, {"level", int64_t{level}}};
}

// The badge depends on a count of exactly 0: a stock of 3 shows "x3" without it, a stock of 0
// shows "x0" with it. A label or badge that is not set is skipped.
void ShowCount(const Ref<Text>& text, const Ref<GameObject>& plus, int count) {
  if (Text* label = text.get()) label->text = "x" + std::to_string(count);
  if (GameObject* badge = plus.get()) badge->SetActive(count == 0);
}

}  // namespace

void PowerUpPannelController::Start() {
  Ref<PowerUpPannelController> self = this;
  UITouchHandler* touch = uITouchHandler ? uITouchHandler.get() : UITouchHandler::instance;
  if (touch) {
    // The callback keeps a Ref and tests it at call time, because the touch handler may still hold
    // the callback when this panel is gone.
    touch->actionClickDestroyCar = [self] {
      if (self) self->UserDestroyedCar();
    };
  }
  SetSelectPanelShown(false);
}

// After the frame's presses (the event system runs after Update), so a stock spent by a press
// shows in the same frame.
void PowerUpPannelController::LateUpdate() { RefreshCounts(); }

void PowerUpPannelController::RefreshCounts() {
  const DataManager& record = DataManager::Instance();
  ShowCount(txtHintItemCount, hintIconPlus, record.hintItemCount);
  ShowCount(txtDestroyCarItemCount, destroyCarIconPlus, record.destroyCarItemCount);
}

void PowerUpPannelController::OnClickItemHint() {
  // The cars behind the home screen are not in play before the first touch.
  if (GameController::StartStage || LevelObjectsSpawner::IsMovablesEmpty()) return;
  Solver2* solver = Solver2::Instance();
  // A second press while the solver works would only be refused by it; the first answer decides.
  if (solver && solver->IsSolving()) return;
  DataManager& record = DataManager::Instance();
  // The stock is tested here but not reduced, unlike in OnClickItemDestroyCar.
  if (record.hintItemCount <= 0) {
    PowerUpVideoOffer::Instance().Show(1, HelpItemType::Hint);
    return;
  }
  if (ToastGamePlayController* toast = ToastGamePlayController::Find()) {
    toast->ShowToast(Localisation::Instance().Get(kThinkingTerm), kThinkingToastSeconds, true);
  }
  if (solver) {
    solver->Solve();
  } else {
    Log::Error("hint: the scene has no solver");
  }
  // From here OnPress ignores new touches on the field, so no new drag starts while the solver
  // works. This class does not turn input back on.
  UITouchHandler::Enabled = false;
  if (GameController* game = GameController::instance) game->ResetCountdownComboBar();
  ApplicationController::Instance()->LogEvent("hint_used", WhereUsed());
}

void PowerUpPannelController::OnClickItemDestroyCar() {
  // The flag blocks a second press while a car is still to be picked; without it that press would
  // spend another item on the same pick.
  if (isUsingDestroyCar || GameController::StartStage || LevelObjectsSpawner::IsMovablesEmpty()) return;
  DataManager& record = DataManager::Instance();
  if (record.destroyCarItemCount <= 0) {
    PowerUpVideoOffer::Instance().Show(1, HelpItemType::DestroyCar);
    return;
  }
  SetSelectPanelShown(true);
  if (UITouchHandler* touch = uITouchHandler ? uITouchHandler.get() : UITouchHandler::instance) touch->isInSelectMode = true;
  // Spent before the pick: a stock of 1 is already 0, with the "+" badge showing, while the player
  // chooses a car.
  record.destroyCarItemCount -= 1;
  RefreshCounts();  // the button shows what is left while the car is picked
  if (GameController* game = GameController::instance) game->counters.destroyCarUsed += 1;
  for (MovableController* car : LevelObjectsSpawner::movables) car->EnableOutline();
  ApplicationController::Instance()->LogEvent("destroycar_used", WhereUsed());
  isUsingDestroyCar = true;
}

// Undoes what OnClickItemDestroyCar set up: the panel, select mode, the outlines and the flag.
// Whatever that method starts to change has to be put back here.
void PowerUpPannelController::UserDestroyedCar() {
  SetSelectPanelShown(false);
  if (UITouchHandler* touch = uITouchHandler ? uITouchHandler.get() : UITouchHandler::instance) touch->isInSelectMode = false;
  if (GameController* game = GameController::instance) game->ResetCountdownComboBar();
  for (MovableController* car : LevelObjectsSpawner::movables) car->DisableOutline();
  isUsingDestroyCar = false;
}

void PowerUpPannelController::SetSelectPanelShown(bool shown) {
  if (Image* panel = selectCarToDestroyPanel.get()) panel->gameObject()->SetActive(shown);
}

}  // namespace gridlot
