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

// State the robot's animator is sent back to by both answers of the robot-hit panel, because the
// attack clip was the last thing played on it.
constexpr const char* kRobotIdleState = "Idle";

// Tests for the one normal mode rather than for the challenge modes, so GameMode::ChallengeEasy
// also takes the challenge branches below.
bool IsChallengeMode() { return GameController::gameMode != GameMode::NormalLevel; }

// The VIP car is still the player's: on the lot and not on its way out. (A VIP car that is
// only driving, or bumping back, has not been freed.)
bool VipCarStillOnTheLot() {
  // A car without a kind is passed over instead of dereferenced. An empty list gives false, which
  // the callers read as the VIP car being out.
  return std::any_of(LevelObjectsSpawner::movables.begin(), LevelObjectsSpawner::movables.end(),
                     [](const MovableController* car) { return car->Kind() && car->Kind()->isVIP && !car->IsFinishing; });
}

// Cars of the goal kind still on the lot (not on their way out).
int CarsOfKindStillOnTheLot(int kindIndex) {
  // A car stops counting as soon as IsFinishing is set, even while it is still in the movables
  // list, so a goal can be met before the car has gone.
  return int(std::count_if(LevelObjectsSpawner::movables.begin(), LevelObjectsSpawner::movables.end(),
                           [kindIndex](const MovableController* car) {
                             return car->Kind() && car->Kind()->index == kindIndex && !car->IsFinishing;
                           }));
}

// Searches the level's placements and not the live cars, so the VIP kind is still known after its
// car has left. Gives the first match, or null when the level places no VIP car; the caller does
// not own the result.
const MovableObject* VipKindOf(const Level& level) {
  for (const MovableObjectData& placement : level.movableObjects) {
    if (placement.movableObject && placement.movableObject->isVIP) return placement.movableObject;
  }
  return nullptr;
}

// The starting number of cars of a kind, taken from the level's data, so it does not shrink as
// cars leave. Less CarsOfKindStillOnTheLot, it gives the number already out.
int PlacementsOfKind(const Level& level, int kindIndex) { return int(level.GetMovableObjWithIndex(kindIndex).size()); }

}  // namespace

// Move admission.

bool GameController::ShouldMovableStartMoving() {
  // Asking has a price: a true answer has already counted the move, so ask once per swipe and
  // start the car only on true. A refused swipe costs nothing. Feature panels and the hint marker
  // are put away even when the move is then refused.
  DismissFeaturePanels();
  HintController::StopShowHintIfAny();
  const Level* current = GetCurrentLevel();
  // With no level there are no limits to hold to, so the car may go and nothing is counted.
  if (!current) return true;
  const bool ambulanceOnField = CheckHavingAmbulance();
  Ref<GameController> self = this;
  // The comparison is strict: with a maximum of 10, moves are admitted while moveUsed is 0 to 9,
  // the tenth raises it to 10, and the next swipe falls through to the out-of-moves offer.
  if (counters.moveUsed < current->maximumMove) {
    // The ambulance allowance can refuse a move only while an ambulance is on the field; once it
    // is leaving, a used-up allowance no longer matters.
    if (!(ambulanceOnField && counters.ambulanceMoveLeft <= 0)) {
      counters.moveUsed += 1;
      counters.ambulanceMoveLeft -= 1;
      // The one refresh in these rules that asks the HUD to animate the moves, as it is the one
      // that follows a spent move.
      RefreshUI(true);
      return true;
    }
    counters.didShowOutOfMoveAmbulancePanel = true;
    if (OutOfMovePanelController* panel = screens_.outOfMovePanelController.get()) {
      // The panel answers at some later time, so its callbacks hold a Ref to the controller and
      // test it before use.
      panel->onVideoRewarded = [self] {
        if (!self) return;
        // Grants a further full allowance on top of what is left: from 0 with a level maximum of
        // 5, five more moves. The refused swipe is not replayed; the player has to swipe again.
        self->counters.ambulanceMoveLeft += self->GetMaximumAmbulanceMove();
        self->RefreshUI(false);
      };
      panel->onContinueClicked = [self] {
        if (self) self->GiveUp(LossKind::AmbulanceMoves);
      };
      panel->Show(current->maximumAmbulanceMove, true);
    }
    return false;
  }
  // The total limit is tested before the ambulance one, so when both have run out the player gets
  // this offer.
  counters.didShowOutOfMovePanel = true;
  if (OutOfMovePanelController* panel = screens_.outOfMovePanelController.get()) {
    panel->onVideoRewarded = [self] {
      if (!self) return;
      // Moves are given back by lowering the count, since the maximum belongs to the level's
      // content and is read-only here. If the bonus were 5, a player at 20 of 20 would go on from
      // 15 of 20.
      self->counters.moveUsed -= kMoveContinueBonus;
      self->RefreshUI(false);
    };
    panel->onContinueClicked = [self] {
      if (self) self->GiveUp(LossKind::Moves);
    };
    panel->Show(kMoveContinueBonus, false);
  }
  // The move is refused even when there is no panel to show, so the limit also holds in a scene
  // without screens.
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
  if (!counters.countingTime) return;
  // Frame times add up until they reach a second, so the countdown steps in whole seconds whatever
  // the frame rate.
  counters.tick += Time::deltaTime();
  if (counters.tick < 1.0f) return;
  // Runs at most once per frame: a single frame lasting three seconds still takes only one second
  // off the clock.
  OnTick();
  counters.tick = 0;  // the fraction above one second is dropped
}

void GameController::OnTick() {
  counters.timeLeft -= 1;
  // The HUD gets the new value before the test for zero, so the player sees 0 when the offer
  // opens.
  if (GameUIController* hud = screens_.gameUI.get()) hud->SetTimeText(true, counters.timeLeft);
  if (counters.timeLeft > 0) return;
  Ref<GameController> self = this;
  if (OutOfTimePanelController* panel = screens_.outOfTimePanelController.get()) {
    panel->onVideoRewarded = [self] {
      if (!self) return;
      // Expiry switched the countdown off, so the reward has to switch it on again as well as add
      // the seconds.
      self->counters.countingTime = true;
      self->counters.timeLeft += kTimeContinueSeconds;
      self->RefreshUI(false);
    };
    panel->onContinueClicked = [self] {
      if (self) self->GiveUp(LossKind::Time);
    };
    panel->Show();
  }
  // Stops the clock with or without a panel. Left running, the next second would take timeLeft
  // below zero and open the offer again.
  counters.countingTime = false;
}

// Giving up and the loss events.

void GameController::GiveUp(LossKind kind) {
  // Logged before the replay, so the event reads the counters and play time of the attempt being
  // given up.
  LogLoss(kind);
  ReplayLevel();
}

// Sends game_end for a normal level, where the kind of loss is not reported, and challenge_end
// otherwise. Only the ambulance loss has an event shape of its own.
void GameController::LogLoss(LossKind kind) {
  const float playTime = float(Time::time() - counters.startGameTime);
  const Level* current = GetCurrentLevel();
  if (!IsChallengeMode()) {
    ApplicationController::Instance()->LogEvent(
        "game_end", AnalyticsParameters{{"level", int64_t{CurrentLevelId()}},
                                        {"win", false},
                                        {"star_earned", int64_t{counters.star}},
                                        {"hint_used", int64_t{counters.hintUsed}},
                                        {"destroycar_used", int64_t{counters.destroyCarUsed}},
                                        {"total_play_time", double{playTime}}});
    return;
  }
  const bool special = current && IsSpecialLevel(*current);
  const bool easy = gameMode == GameMode::ChallengeEasy;
  if (kind == LossKind::AmbulanceMoves) {
    // Moves may remain when the ambulance allowance is what ran out: 12 used of 20 reports 8.
    const int moveLeft = current ? current->maximumMove - counters.moveUsed : 0;
    ApplicationController::Instance()->LogEvent(
        "challenge_end", AnalyticsParameters{{"challenge", int64_t{currentChallengeId}},
                                             {"win", false},
                                             {"special_level", special},
                                             {"move_left", int64_t{moveLeft}},
                                             {"ambulance_move_left", int64_t{0}},
                                             {"hint_used", int64_t{counters.hintUsed}},
                                             {"destroycar_used", int64_t{counters.destroyCarUsed}},
                                             {"total_play_time", double{playTime}},
                                             {"is_challenge_easy", easy}});
    return;
  }
  ApplicationController::Instance()->LogEvent(
      "challenge_end", AnalyticsParameters{{"challenge", int64_t{currentChallengeId}},
                                           {"special_level", special},
                                           {"win", false},
                                           {"move_left", int64_t{0}},
                                           {"hint_used", int64_t{counters.hintUsed}},
                                           {"destroycar_used", int64_t{counters.destroyCarUsed}},
                                           {"total_play_time", double{playTime}},
                                           {"is_challenge_easy", easy}});
}

// counters.star rises as soon as a car earns its stars, so those still flying to the counter are
// reported too.
void GameController::LogWinGameEnd() {
  ApplicationController::Instance()->LogEvent(
      "game_end", AnalyticsParameters{{"level", int64_t{CurrentLevelId()}},
                                      {"win", true},
                                      {"star_earned", int64_t{counters.star}},
                                      {"hint_used", int64_t{counters.hintUsed}},
                                      {"destroycar_used", int64_t{counters.destroyCarUsed}},
                                      {"total_play_time", double(Time::time() - counters.startGameTime)}});
}

// Combo and stars.

float GameController::ComboSeconds(int comboLevel) const {
  // Without a combo table the time is 0 seconds; returning here also keeps the clamp below from
  // getting an upper bound of -1.
  if (!content_.gameInformation || content_.gameInformation->comboTimes.empty()) return 0;
  const std::vector<int>& times = content_.gameInformation->comboTimes;
  // Levels past the table use its last entry: with times 10, 8 and 6, level 5 is clamped to index
  // 2 and gives 6 seconds.
  return float(times[size_t(std::clamp(comboLevel, 0, int(times.size()) - 1))]);
}

// The drain is killed before the bar is emptied, as a running tween would write its own value over
// the 0. The combo count itself is left alone.
void GameController::ResetComboBar() {
  comboBarTween_.Kill();
  if (Slider* bar = screens_.comboBar.get()) bar->SetValue(0);
}

void GameController::RestartComboBar(float seconds) {
  // Only one drain may run at a time, or the old one would go on moving the bar and end the new
  // combo early.
  comboBarTween_.Kill();
  // Remembered so that ResetCountdownComboBar can refill the bar for the same length of time.
  comboBarSeconds_ = seconds;
  Ref<Slider> bar = screens_.comboBar.get();
  if (bar) bar->SetValue(1);
  Ref<GameController> self = this;
  // This tween is the combo's timer as well as the bar's animation: when it reaches 0 the combo
  // ends. It therefore runs even when there is no bar to move.
  comboBarTween_ = Tween::Value(1.0f, 0.0f, seconds,
                                [bar](float value) {
                                  if (bar) bar->SetValue(value);
                                })
                       .SetTarget(this)
                       .OnComplete([self] {
                         if (!self) return;
                         self->counters.currentCombo = 0;
                         self->RefreshUI(false);
                       });
}

void GameController::ResetCountdownComboBar() {
  // Gives a living combo its full time again without raising it. With no combo, or once the drain
  // has ended, there is nothing to extend.
  if (counters.currentCombo > 0 && comboBarTween_.IsActive()) RestartComboBar(comboBarSeconds_);
}

void GameController::AddComboFromCar(MovableController* car) {
  // The value before the raise decides both the time and the stars. With three combo times,
  // successive cars within the time earn 1, 2, 3 and then 3 stars.
  const int combo = counters.currentCombo;
  RestartComboBar(ComboSeconds(combo));
  if (Text* text = screens_.txtCombo.get()) {
    Transform* popped = text->transform();
    Ref<GameController> self = this;
    // Ends a pop still running from the previous car, so that two tweens do not pull the scale in
    // different directions.
    Tween::Kill(popped);
    // The new combo text is written at the peak of the pop, by the refresh in the completion
    // callback, and then the text shrinks back to normal size.
    Tween::Scale(popped, kComboTextPopScale, kComboTextPopSeconds).OnComplete([self, popped] {
      if (self) self->RefreshUI(false);
      Tween::Scale(popped, 1.0f, kComboTextBackSeconds);
    });
  }
  const int comboLevels = content_.gameInformation ? int(content_.gameInformation->comboTimes.size()) : 0;
  // The combo stops at the last index of the table. With no table the bound is -1, so the combo
  // stays at 0 and each car earns one star.
  if (counters.currentCombo < comboLevels - 1) counters.currentCombo += 1;
  MissionProgress::Instance().AddValueToMission(MissionType::CollectStar, combo + 1);
  if (GameUIController* hud = screens_.gameUI.get()) hud->RefreshMissionRedDot();
  // The total rises at once, and the same amount is marked as flying just below, so the logs have
  // the full sum while the counter on screen waits for the landing.
  counters.star += combo + 1;
  // The counter counts them as they land.
  counters.starsFlying += combo + 1;
  Ref<GameController> self = this;
  const Vector2 from = car ? ScreenToGameCanvas(car->Position()) : Vector2{0, 0};
  const float scale = kStarFlightScale;
  // The number landing is captured by value, because currentCombo may have changed by the time
  // these stars arrive.
  ShowEffectStarFlying(combo + 1, from, Vector3{scale, scale, scale}, 0, [self, landed = combo + 1] {
    if (!self) return;
    // Held at zero in case the counters were reset during the flight: 3 stars landing on a count
    // of 0 leave 0, not -3.
    self->counters.starsFlying = std::max(0, self->counters.starsFlying - landed);
    self->RefreshUI(false);
  });
}

// Reports from the cars.

void GameController::OnMovaleTouchRoad(MovableController* car) {
  // Combo and stars belong to normal levels only; the goal checks below run in every mode.
  if (!IsChallengeMode()) AddComboFromCar(car);
  const Level* current = GetCurrentLevel();
  if (!current) return;
  // A VIP level is decided here and returns, so its specificCarTypeCount is never looked at.
  if (current->HaveVIP()) {
    // More cars can reach the road after the win; the ended flag keeps them from winning the level
    // again.
    if (VipCarStillOnTheLot() || counters.isGameEnded) return;
    LogWinGameEnd();
    counters.countingTime = false;
    counters.isGameEnded = true;
    // Touches are switched off so the player cannot send cars away while the sweep is clearing the
    // lot.
    UITouchHandler::Enabled = false;
    Confetti();
    StartRoutine(SweepAfterVipWin());
    return;
  }
  if (current->specificCarTypeCount > 0) {
    const int kind = current->specificCarTypeIndex;
    // With 5 cars of the kind placed and 2 still on the lot, 3 are out, which wins a level asking
    // for 3.
    const int out = PlacementsOfKind(*current, kind) - CarsOfKindStillOnTheLot(kind);
    if (out < current->specificCarTypeCount || counters.isGameEnded) return;
    WinByGoal();
  }
}

void GameController::WinByGoal() {
  LogWinGameEnd();
  counters.countingTime = false;
  // Set at once and not when the popup opens, so cars finishing during the delay do not trigger a
  // second win.
  counters.isGameEnded = true;
  Confetti();
  ShowWinPopupLater();
}

Routine GameController::SweepAfterVipWin() {
  const WaitForSeconds pause{kVipSweepDelaySeconds};
  co_await pause;
  // Cars already on their way out were freed by the player; the others count as swept off.
  auto leaving = std::make_shared<std::set<const MovableController*>>();
  // Recorded before the sweep starts, so its callback can tell the two groups apart. The set is
  // shared with that callback, and its pointers are only compared, never followed.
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
  // Reached only after the sweep has been awaited, so the popup's delay begins when the sweep is
  // done.
  ShowWinPopupLater();
}

void GameController::OnMovableFinishes(MovableController* car) {
  counters.carFreed += 1;
  MissionProgress::Instance().AddValueToMission(MissionType::FreeCar, 1);
  // A null car still counts as freed but cannot count as a long one.
  if (car && car->isLongCar) {
    MissionProgress::Instance().AddValueToMission(MissionType::FreeLongCar, 1);
    counters.longCarFreed += 1;
  }
  if (GameUIController* hud = screens_.gameUI.get()) hud->RefreshMissionRedDot();
  if (LevelObjectsSpawner::IsMovablesEmpty()) {
    // A level already won by its VIP car or its goal ends up here too when the last car leaves; it
    // must not be won twice.
    if (counters.isGameEnded) return;
    WinByEmptyLot();
  }
  RefreshUI(false);
}

void GameController::WinByEmptyLot() {
  if (IsChallengeMode()) {
    const Level* current = GetCurrentLevel();
    const int moveLeft = current ? current->maximumMove - counters.moveUsed : 0;
    const GameInformation* information = content_.gameInformation;
    // Without game information the event reports 0 gold.
    const int gold = information ? information->challengeGoldRewardPerLevel : 0;
    ApplicationController::Instance()->LogEvent(
        "challenge_end",
        AnalyticsParameters{{"challenge", int64_t{currentChallengeId}},
                            {"special_level", current && IsSpecialLevel(*current)},
                            {"win", true},
                            {"move_left", int64_t{moveLeft}},
                            {"hint_used", int64_t{counters.hintUsed}},
                            {"destroycar_used", int64_t{counters.destroyCarUsed}},
                            {"total_play_time", double(Time::time() - counters.startGameTime)},
                            {"is_challenge_easy", gameMode == GameMode::ChallengeEasy},
                            {"gold_earned", int64_t{gold}}});
    counters.countingTime = false;
    counters.isGameEnded = true;
    Confetti();
    Ref<GameController> self = this;
    Invoke(
        this,
        [self] {
          if (!self) return;
          // Decided when the delay is over, not at the win. The popup is shown only if it has
          // mission progress to present; otherwise play goes straight on to the next level.
          if (self->HasMissionProgressed()) {
            if (PopupWinController* popup = self->screens_.popupWinController.get()) popup->Show();
          } else {
            self->TaskDoWhenUserClickNextLevel(true);
          }
        },
        kWinPopupDelaySeconds);
    return;
  }
  LogWinGameEnd();
  counters.countingTime = false;
  counters.isGameEnded = true;
  Confetti();
  ShowWinPopupLater();
}

// Shared by the goal, VIP and normal empty-lot wins. The popup is looked up after the delay, and
// nothing happens if the controller or the popup is gone by then.
void GameController::ShowWinPopupLater() {
  Ref<GameController> self = this;
  Invoke(
      this,
      [self] {
        if (!self) return;
        if (PopupWinController* popup = self->screens_.popupWinController.get()) popup->Show();
      },
      kWinPopupDelaySeconds);
}

bool GameController::HasMissionProgressed() const {
  // Comes first because it settles both modes: with no locked piece-built skin left, the answer is
  // false even for a normal level.
  if (!SkinStore::Instance().HasLockedPieceBuiltCarSkin()) return false;
  if (!IsChallengeMode()) return true;
  const DataManager& record = DataManager::Instance();
  if (!record.missionData || !record.missionData->currentMission || !content_.gameInformation) return false;
  const int index = record.missionData->currentMission->index;
  // A mission index outside the table, such as -1, counts as no progress instead of reading out of
  // bounds.
  if (index < 0 || index >= int(content_.gameInformation->missionInfos.size())) return false;
  const MissionType type = content_.gameInformation->missionInfos[size_t(index)].missionType;
  // In a challenge only these two mission types count as progressed. FreeCar is among them because
  // OnMovableFinishes feeds it in every mode, while stars are collected in normal levels only.
  return type == MissionType::ClearChallenge || type == MissionType::FreeCar;
}

// The robot hit.

Routine GameController::HitRobotLose(MovableController* carHit, ObstacleController* robotHit) {
  // The raw pointers are turned into Refs before the first wait, since the car or the robot may be
  // destroyed while this routine is suspended. Both are tested again before they are next used.
  Ref<MovableController> car = carHit;
  Ref<ObstacleController> robot = robotHit;
  if (!car || !robot) co_return;
  robot->RobotSetMoving(false);
  const Vector3 towardsCar = car->Position() - robot->transform()->position();
  // Yaw is measured from +z towards +x, and height is ignored: a car straight along +x gives
  // atan2(2, 0), which is 90 degrees.
  const float yaw = std::atan2(towardsCar.x, towardsCar.z) * 180.0f / std::numbers::pi_v<float>;
  const TweenHandle turn = Tween::Rotate(robot->transform(), Vector3{0, yaw, 0}, kRobotTurnSeconds);
  // Waits on the tween itself instead of a fixed time, so the attack starts only when the turn is
  // over.
  const WaitWhile turning{[turn] { return turn.IsActive(); }};
  co_await turning;
  if (!car || !robot) co_return;
  const float clipLength = robot->robotAttackAnimation.length;
  if (AnimationController* animator = robot->robotAnimator) animator->Play(robot->robotAttackAnimation.name);
  const WaitForSeconds strike{kRobotStrikeSeconds};
  co_await strike;
  if (!car || !robot) co_return;
  // The pose is saved before the hit moves the car, because the video reward has to put it back
  // exactly here.
  const Vector3 carPosition = car->Position();
  const Quaternion carRotation = car->Rotation();
  car->HitByRobot(robot.get());
  // The strike wait has already used part of the clip: with a clip of 1.5 and a strike at 0.5, 1.0
  // second remains. A clip shorter than the strike gives 0, not a negative wait.
  const WaitForSeconds restOfClip{std::max(0.0f, clipLength - kRobotStrikeSeconds)};
  co_await restOfClip;
  const WaitForSeconds after{kRobotAfterAttackSeconds};
  co_await after;
  Ref<GameController> self = this;
  if (HitRobotPanelController* panel = screens_.hitRobotPanelController.get()) {
    panel->onVideoRewarded = [self, car, robot, carPosition, carRotation] {
      // Robot and car are put right before the controller is tested, so they recover even if it no
      // longer exists.
      if (robot) {
        robot->RobotSetMoving(true);
        if (AnimationController* animator = robot->robotAnimator) animator->Play(kRobotIdleState);
      }
      if (MovableController* knocked = car.get()) {
        // The car leaves its hit state first, then gets its old pose, and MoveBack comes last so
        // that it starts from that pose.
        knocked->RecoverFromBeingHitByRobot();
        knocked->SetPosition(carPosition);
        knocked->SetRotation(carRotation);
        knocked->MoveBack();
      }
      if (!self) return;
      // The hit stopped the countdown; a timed level goes on against the clock after the video.
      const LevelCounters& counted = self->counters;
      if (self->level_ && self->level_->time > 0 && counted.timeLeft > 0 && !counted.isGameEnded) {
        self->counters.countingTime = true;
      }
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
  counters.countingTime = false;
}

// The HUD.

void GameController::RefreshUI(bool animateMoveLeft) {
  if (Text* text = screens_.starText.get()) text->text = std::to_string(counters.StarsLanded());
  if (Text* text = screens_.txtCombo.get()) {
    const int combo = counters.currentCombo;
    // A combo of 0 blanks the text; a combo of 2 shows the localised word followed by x2.
    text->text = combo > 0 ? Localisation::Instance().Get("UI/Combo") + " x" + std::to_string(combo) : "";
  }
  // Worked out once, as both the move display and the destroy-car button depend on it.
  const bool ambulanceOnField = CheckHavingAmbulance();
  if (GameUIController* hud = screens_.gameUI.get()) {
    hud->SetLevelText(gameMode, IsChallengeMode() ? currentChallengeId : CurrentLevelId());
    if (level_) {
      hud->SetMoveUsed(IsShownLimit(level_->maximumMove), counters.moveUsed, level_->maximumMove,
                       counters.ambulanceMoveLeft, ambulanceOnField, animateMoveLeft);
      hud->SetTimeText(level_->time > 0, counters.timeLeft);
      const int kind = level_->specificCarTypeIndex;
      hud->SetSpecificCarTypeCount(kind, PlacementsOfKind(*level_, kind), CarsOfKindStillOnTheLot(kind),
                                   level_->specificCarTypeCount);
      // A VIP level's goal is its VIP car.
      if (const MovableObject* vip = level_->specificCarTypeCount > 0 ? nullptr : VipKindOf(*level_))
        hud->ShowGoal(*vip, VipCarStillOnTheLot() ? 1 : 0, 1);
      // The home screen's title stands where the goal pill would; the goal shows as play starts.
      if (StartStage) hud->HideGoal();
    }
  }
  if (PowerUpPannelController* powerUps = screens_.powerUpPannelController.get()) {
    // The destroy-car power-up cannot be pressed while an ambulance is on the field, and is
    // enabled again by the first refresh after it starts leaving.
    if (Button* button = powerUps->btnDestroyCar.get()) button->interactable = !ambulanceOnField;
  }
  CheckRedDotChallenge();
  CheckRedDotStoreButton();
}

}  // namespace gridlot
