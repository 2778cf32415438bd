// The rulebook of a running level: move admission with its limits and continue offers, the
// countdown, giving up, combo and stars, the three wins, the robot-hit loss, the HUD refresh
// and the level-end analytics.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>

#include "app/application_controller.h"
#include "content/game_information.h"
#include "content/level.h"
#include "content/movable_object.h"
#include "field/animation_controller.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "field/obstacle_controller.h"
#include "platform/engine/invoke.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/services/localisation.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progress/data_manager.h"
#include "progress/mission_progress.h"
#include "progress/skin_store.h"
#include "session/game_controller.h"
#include "session/hint_controller.h"
#include "session/power_up_pannel_controller.h"
#include "session/session_feedback.h"
#include "session/ui_touch_handler.h"
#include "ui/game_ui_controller.h"
#include "ui/hit_robot_panel_controller.h"
#include "ui/out_of_move_panel_controller.h"
#include "ui/out_of_time_panel_controller.h"
#include "ui/popup_win_controller.h"

namespace gridlot {

namespace {

constexpr const char* kRobotIdleState = "Idle";

bool IsChallengeMode() { return GameController::gameMode != GameMode::NormalLevel; }

// The VIP car is still the player's: on the lot and not on its way out. (A VIP car that is
// only driving, or bumping back, has not been freed.)
bool VipCarStillOnTheLot() {
  return std::any_of(LevelObjectsSpawner::movables.begin(), LevelObjectsSpawner::movables.end(),
                     [](const MovableController* car) { return car->Kind() && car->Kind()->isVIP && !car->IsFinishing; });
}

// Cars of the goal kind still on the lot (not on their way out).
int CarsOfKindStillOnTheLot(int kindIndex) {
  return int(std::count_if(LevelObjectsSpawner::movables.begin(), LevelObjectsSpawner::movables.end(),
                           [kindIndex](const MovableController* car) {
                             return car->Kind() && car->Kind()->index == kindIndex && !car->IsFinishing;
                           }));
}

int PlacementsOfKind(const Level& level, int kindIndex) { return int(level.GetMovableObjWithIndex(kindIndex).size()); }

}  // namespace

// Move admission.

bool GameController::ShouldMovableStartMoving() {
  DismissFeaturePanels();
  HintController::StopShowHintIfAny();
  const Level* current = GetCurrentLevel();
  if (!current) return true;
  const bool ambulanceOnField = CheckHavingAmbulance();
  Ref<GameController> self = this;
  if (moveUsed < current->maximumMove) {
    if (!(ambulanceOnField && ambulanceMoveLeft <= 0)) {
      moveUsed += 1;
      ambulanceMoveLeft -= 1;
      RefreshUI(true);
      return true;
    }
    didShowOutOfMoveAmbulancePanel = true;
    if (OutOfMovePanelController* panel = outOfMovePanelController.get()) {
      panel->onVideoRewarded = [self] {
        if (!self) return;
        self->ambulanceMoveLeft += self->GetMaximumAmbulanceMove();
        self->RefreshUI(false);
      };
      panel->onContinueClicked = [self] {
        if (self) self->GiveUp(LossKind::AmbulanceMoves);
      };
      panel->Show(current->maximumAmbulanceMove, true);
    }
    return false;
  }
  didShowOutOfMovePanel = true;
  if (OutOfMovePanelController* panel = outOfMovePanelController.get()) {
    panel->onVideoRewarded = [self] {
      if (!self) return;
      self->moveUsed -= kMoveContinueBonus;
      self->RefreshUI(false);
    };
    panel->onContinueClicked = [self] {
      if (self) self->GiveUp(LossKind::Moves);
    };
    panel->Show(kMoveContinueBonus, false);
  }
  return false;
}

bool GameController::CheckHavingAmbulance() const {
  return std::any_of(LevelObjectsSpawner::movables.begin(), LevelObjectsSpawner::movables.end(),
                     [](const MovableController* car) { return car->isAmbulance && !car->IsFinishing; });
}

int GameController::GetMaximumAmbulanceMove() const {
  const Level* current = GetCurrentLevel();
  return current ? current->maximumAmbulanceMove : 0;
}

// The countdown.

void GameController::Update() {
  if (!countingTime) return;
  tick += Time::deltaTime();
  if (tick < 1.0f) return;
  OnTick();
  tick = 0;  // the fraction above one second is dropped
}

void GameController::OnTick() {
  timeLeft -= 1;
  if (GameUIController* hud = gameUI.get()) hud->SetTimeText(true, timeLeft);
  if (timeLeft > 0) return;
  Ref<GameController> self = this;
  if (OutOfTimePanelController* panel = outOfTimePanelController.get()) {
    panel->onVideoRewarded = [self] {
      if (!self) return;
      self->countingTime = true;
      self->timeLeft += kTimeContinueSeconds;
      self->RefreshUI(false);
    };
    panel->onContinueClicked = [self] {
      if (self) self->GiveUp(LossKind::Time);
    };
    panel->Show();
  }
  countingTime = false;
}

// Giving up and the loss events.

void GameController::GiveUp(LossKind kind) {
  LogLoss(kind);
  ReplayLevel();
}

void GameController::LogLoss(LossKind kind) {
  const float playTime = float(Time::time() - startGameTime);
  const Level* current = GetCurrentLevel();
  if (!IsChallengeMode()) {
    ApplicationController::Instance()->LogEvent(
        "game_end", AnalyticsParameters{{"level", int64_t{CurrentLevelId()}},
                                        {"win", false},
                                        {"star_earned", int64_t{star}},
                                        {"hint_used", int64_t{hintUsed}},
                                        {"destroycar_used", int64_t{destroyCarUsed}},
                                        {"total_play_time", double{playTime}}});
    return;
  }
  const bool special = current && IsSpecialLevel(*current);
  const bool easy = gameMode == GameMode::ChallengeEasy;
  if (kind == LossKind::AmbulanceMoves) {
    const int moveLeft = current ? current->maximumMove - moveUsed : 0;
    ApplicationController::Instance()->LogEvent(
        "challenge_end", AnalyticsParameters{{"challenge", int64_t{currentChallengeId}},
                                             {"win", false},
                                             {"special_level", special},
                                             {"move_left", int64_t{moveLeft}},
                                             {"ambulance_move_left", int64_t{0}},
                                             {"hint_used", int64_t{hintUsed}},
                                             {"destroycar_used", int64_t{destroyCarUsed}},
                                             {"total_play_time", double{playTime}},
                                             {"is_challenge_easy", easy}});
    return;
  }
  ApplicationController::Instance()->LogEvent(
      "challenge_end", AnalyticsParameters{{"challenge", int64_t{currentChallengeId}},
                                           {"special_level", special},
                                           {"win", false},
                                           {"move_left", int64_t{0}},
                                           {"hint_used", int64_t{hintUsed}},
                                           {"destroycar_used", int64_t{destroyCarUsed}},
                                           {"total_play_time", double{playTime}},
                                           {"is_challenge_easy", easy}});
}

void GameController::LogWinGameEnd() {
  ApplicationController::Instance()->LogEvent(
      "game_end", AnalyticsParameters{{"level", int64_t{CurrentLevelId()}},
                                      {"win", true},
                                      {"star_earned", int64_t{star}},
                                      {"hint_used", int64_t{hintUsed}},
                                      {"destroycar_used", int64_t{destroyCarUsed}},
                                      {"total_play_time", double(Time::time() - startGameTime)}});
}

// Combo and stars.

float GameController::ComboSeconds(int comboLevel) const {
  if (!gameInformation || gameInformation->comboTimes.empty()) return 0;
  const std::vector<int>& times = gameInformation->comboTimes;
  return float(times[size_t(std::clamp(comboLevel, 0, int(times.size()) - 1))]);
}

void GameController::ResetComboBar() {
  comboBarTween_.Kill();
  if (Slider* bar = comboBar.get()) bar->SetValue(0);
}

void GameController::RestartComboBar(float seconds) {
  comboBarTween_.Kill();
  comboBarSeconds_ = seconds;
  Ref<Slider> bar = comboBar.get();
  if (bar) bar->SetValue(1);
  Ref<GameController> self = this;
  comboBarTween_ = Tween::Value(1.0f, 0.0f, seconds,
                                [bar](float value) {
                                  if (bar) bar->SetValue(value);
                                })
                       .SetTarget(this)
                       .OnComplete([self] {
                         if (!self) return;
                         self->currentCombo = 0;
                         self->RefreshUI(false);
                       });
}

void GameController::ResetCountdownComboBar() {
  if (currentCombo > 0 && comboBarTween_.IsActive()) RestartComboBar(comboBarSeconds_);
}

void GameController::AddComboFromCar(MovableController* car) {
  const int combo = currentCombo;
  RestartComboBar(ComboSeconds(combo));
  if (Text* text = txtCombo.get()) {
    Transform* popped = text->transform();
    Ref<GameController> self = this;
    Tween::Kill(popped);
    Tween::Scale(popped, kComboTextPopScale, kComboTextPopSeconds).OnComplete([self, popped] {
      if (self) self->RefreshUI(false);
      Tween::Scale(popped, 1.0f, kComboTextBackSeconds);
    });
  }
  const int comboLevels = gameInformation ? int(gameInformation->comboTimes.size()) : 0;
  if (currentCombo < comboLevels - 1) currentCombo += 1;
  MissionProgress::Instance().AddValueToMission(MissionType::CollectStar, combo + 1);
  if (GameUIController* hud = gameUI.get()) hud->RefreshMissionRedDot();
  star += combo + 1;
  Ref<GameController> self = this;
  const Vector2 from = car ? ScreenToGameCanvas(car->Position()) : Vector2{0, 0};
  const float scale = kStarFlightScale;
  ShowEffectStarFlying(combo + 1, from, Vector3{scale, scale, scale}, 0, [self] {
    if (self) self->RefreshUI(false);
  });
}

// Reports from the cars.

void GameController::OnMovaleTouchRoad(MovableController* car) {
  if (!IsChallengeMode()) AddComboFromCar(car);
  const Level* current = GetCurrentLevel();
  if (!current) return;
  if (current->HaveVIP()) {
    if (VipCarStillOnTheLot() || isGameEnded) return;
    LogWinGameEnd();
    countingTime = false;
    isGameEnded = true;
    UITouchHandler::Enabled = false;
    Confetti();
    StartRoutine(SweepAfterVipWin());
    return;
  }
  if (current->specificCarTypeCount > 0) {
    const int kind = current->specificCarTypeIndex;
    const int out = PlacementsOfKind(*current, kind) - CarsOfKindStillOnTheLot(kind);
    if (out < current->specificCarTypeCount || isGameEnded) return;
    WinByGoal();
  }
}

void GameController::WinByGoal() {
  LogWinGameEnd();
  countingTime = false;
  isGameEnded = true;
  Confetti();
  ShowWinPopupLater();
}

Routine GameController::SweepAfterVipWin() {
  const WaitForSeconds pause{kVipSweepDelaySeconds};
  co_await pause;
  // Cars already on their way out were freed by the player; the others count as swept off.
  auto leaving = std::make_shared<std::set<const MovableController*>>();
  for (const MovableController* car : LevelObjectsSpawner::movables) {
    if (car->IsFinishing) leaving->insert(car);
  }
  Ref<GameController> self = this;
  co_await LevelObjectsSpawner::HideBounceCars(
      nullptr, false,
      [self, leaving](MovableController* car) {
        if (!self || leaving->count(car)) return;
        self->AddComboFromCar(car);
        SessionFeedback::Play(SessionSound::Finish);
      },
      false, kVipSweepSpacingSeconds);
  ShowWinPopupLater();
}

void GameController::OnMovableFinishes(MovableController* car) {
  carFreed += 1;
  MissionProgress::Instance().AddValueToMission(MissionType::FreeCar, 1);
  if (car && car->isLongCar) {
    MissionProgress::Instance().AddValueToMission(MissionType::FreeLongCar, 1);
    longCarFreed += 1;
  }
  if (GameUIController* hud = gameUI.get()) hud->RefreshMissionRedDot();
  if (LevelObjectsSpawner::IsMovablesEmpty()) {
    if (isGameEnded) return;
    WinByEmptyLot();
  }
  RefreshUI(false);
}

void GameController::WinByEmptyLot() {
  if (IsChallengeMode()) {
    const Level* current = GetCurrentLevel();
    const int moveLeft = current ? current->maximumMove - moveUsed : 0;
    ApplicationController::Instance()->LogEvent(
        "challenge_end",
        AnalyticsParameters{{"challenge", int64_t{currentChallengeId}},
                            {"special_level", current && IsSpecialLevel(*current)},
                            {"win", true},
                            {"move_left", int64_t{moveLeft}},
                            {"hint_used", int64_t{hintUsed}},
                            {"destroycar_used", int64_t{destroyCarUsed}},
                            {"total_play_time", double(Time::time() - startGameTime)},
                            {"is_challenge_easy", gameMode == GameMode::ChallengeEasy},
                            {"gold_earned", int64_t{gameInformation ? gameInformation->challengeGoldRewardPerLevel : 0}}});
    countingTime = false;
    isGameEnded = true;
    Confetti();
    Ref<GameController> self = this;
    Invoke(
        this,
        [self] {
          if (!self) return;
          if (self->HasMissionProgressed()) {
            if (PopupWinController* popup = self->popupWinController.get()) popup->Show();
          } else {
            self->TaskDoWhenUserClickNextLevel(true);
          }
        },
        kWinPopupDelaySeconds);
    return;
  }
  LogWinGameEnd();
  countingTime = false;
  isGameEnded = true;
  Confetti();
  ShowWinPopupLater();
}

void GameController::ShowWinPopupLater() {
  Ref<GameController> self = this;
  Invoke(
      this,
      [self] {
        if (!self) return;
        if (PopupWinController* popup = self->popupWinController.get()) popup->Show();
      },
      kWinPopupDelaySeconds);
}

bool GameController::HasMissionProgressed() const {
  if (!SkinStore::Instance().HasLockedPieceBuiltCarSkin()) return false;
  if (!IsChallengeMode()) return true;
  const DataManager& record = DataManager::Instance();
  if (!record.missionData || !record.missionData->currentMission || !gameInformation) return false;
  const int index = record.missionData->currentMission->index;
  if (index < 0 || index >= int(gameInformation->missionInfos.size())) return false;
  const MissionType type = gameInformation->missionInfos[size_t(index)].missionType;
  return type == MissionType::ClearChallenge || type == MissionType::FreeCar;
}

// The robot hit.

Routine GameController::HitRobotLose(MovableController* carHit, ObstacleController* robotHit) {
  Ref<MovableController> car = carHit;
  Ref<ObstacleController> robot = robotHit;
  if (!car || !robot) co_return;
  robot->RobotSetMoving(false);
  const Vector3 towardsCar = car->Position() - robot->transform()->position();
  const float yaw = std::atan2(towardsCar.x, towardsCar.z) * 180.0f / std::numbers::pi_v<float>;
  const TweenHandle turn = Tween::Rotate(robot->transform(), Vector3{0, yaw, 0}, kRobotTurnSeconds);
  const WaitWhile turning{[turn] { return turn.IsActive(); }};
  co_await turning;
  if (!car || !robot) co_return;
  const float clipLength = robot->robotAttackAnimation.length;
  if (AnimationController* animator = robot->robotAnimator) animator->Play(robot->robotAttackAnimation.name);
  const WaitForSeconds strike{kRobotStrikeSeconds};
  co_await strike;
  if (!car || !robot) co_return;
  const Vector3 carPosition = car->Position();
  const Quaternion carRotation = car->Rotation();
  car->HitByRobot(robot.get());
  const WaitForSeconds restOfClip{std::max(0.0f, clipLength - kRobotStrikeSeconds)};
  co_await restOfClip;
  const WaitForSeconds after{kRobotAfterAttackSeconds};
  co_await after;
  Ref<GameController> self = this;
  if (HitRobotPanelController* panel = hitRobotPanelController.get()) {
    panel->onVideoRewarded = [self, car, robot, carPosition, carRotation] {
      if (robot) {
        robot->RobotSetMoving(true);
        if (AnimationController* animator = robot->robotAnimator) animator->Play(kRobotIdleState);
      }
      if (MovableController* knocked = car.get()) {
        knocked->RecoverFromBeingHitByRobot();
        knocked->SetPosition(carPosition);
        knocked->SetRotation(carRotation);
        knocked->MoveBack();
      }
      if (!self) return;
      // The hit stopped the countdown; a timed level goes on against the clock after the video.
      if (self->level && self->level->time > 0 && self->timeLeft > 0 && !self->isGameEnded) self->countingTime = true;
      self->RefreshUI(false);
    };
    panel->onContinueClicked = [self, car, robot] {
      if (robot) {
        if (AnimationController* animator = robot->robotAnimator) animator->Play(kRobotIdleState);
      }
      if (car) car->RecoverFromBeingHitByRobot();
      if (self) self->GiveUp(LossKind::Robot);
    };
    panel->Show();
  }
  countingTime = false;
}

// The HUD.

void GameController::RefreshUI(bool animateMoveLeft) {
  if (Text* text = starText.get()) text->text = std::to_string(star);
  if (Text* text = txtCombo.get()) {
    text->text = currentCombo > 0 ? Localisation::Instance().Get("UI/Combo") + " x" + std::to_string(currentCombo) : "";
  }
  const bool ambulanceOnField = CheckHavingAmbulance();
  if (GameUIController* hud = gameUI.get()) {
    hud->SetLevelText(gameMode, IsChallengeMode() ? currentChallengeId : CurrentLevelId());
    if (level) {
      hud->SetMoveUsed(IsShownLimit(level->maximumMove), moveUsed, level->maximumMove, ambulanceMoveLeft,
                       ambulanceOnField, animateMoveLeft);
      hud->SetTimeText(level->time > 0, timeLeft);
      const int kind = level->specificCarTypeIndex;
      hud->SetSpecificCarTypeCount(kind, PlacementsOfKind(*level, kind), CarsOfKindStillOnTheLot(kind),
                                   level->specificCarTypeCount);
    }
  }
  if (PowerUpPannelController* powerUps = powerUpPannelController.get()) {
    if (Button* button = powerUps->btnDestroyCar.get()) button->interactable = !ambulanceOnField;
  }
  CheckRedDotChallenge();
  CheckRedDotStoreButton();
}

}  // namespace gridlot
