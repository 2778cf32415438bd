#pragma once
// The single component that runs a play session: it chooses the level, starts it through the
// level lifecycle, resets the per-level counters, shows the first-time feature panel of the
// level, applies the rules while it is played (move admission and limits with their continue
// offers, the countdown, combo and stars, the three wins, the robot-hit loss, giving up) and
// after a win decides what comes next.
//
// Files:
//   game_controller.cpp          statics, start-up, level choice, start, load, transition,
//                                next level, after-win flow, challenge switch, replay, skip,
//                                dark mode, level-start log, red dots, daily reward
//   game_controller_rules.cpp    move admission, countdown, giving up, combo and stars, road
//                                and finish reports, the wins, robot hit, HUD refresh,
//                                level-end analytics
//   game_controller_effects.cpp  the flying icons, confetti
//   game_controller_panels.cpp   the first-time feature panels
//
// Scene references may be missing (tools and field tests build a scene without screens):
// whatever needs a missing screen is skipped.
#include <cstdint>
#include <functional>
#include <string>

#include "content/game_mode.h"
#include "content/help_item_type.h"
#include "content/mission_type.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween_handle.h"
#include "session/level_choice.h"

namespace gridlot {

struct FlyingIconRequest;
class CanvasGroup;
class EnvironmentSkinProduct;
class GameConfigurations;
class GameInformation;
class GameObject;
class GameUIController;
class HandPointerController;
class HitRobotPanelController;
class Image;
class Level;
class LevelDatabase;
class MovableController;
class MovingSpotLightController;
class ObstacleController;
class OutOfMovePanelController;
class OutOfTimePanelController;
class PopupChallengeWinController;
class PopupWinController;
class PowerUpPannelController;
class RectTransform;
class Slider;
class Text;
class ToastGamePlayController;

class GameController final : public Component {
 public:
  static constexpr int kMoveContinueBonus = 4;      // moves granted by a move-limit video
  static constexpr int kTimeContinueSeconds = 60;   // seconds granted by a time video
  static constexpr float kWinPopupDelaySeconds = 1.0f;
  static constexpr float kVipSweepDelaySeconds = 1.0f;
  static constexpr float kVipSweepSpacingSeconds = 0.3f;
  static constexpr float kConfettiSeconds = 3.0f;
  static constexpr float kFeaturePanelSeconds = 6.0f;
  static constexpr float kPanelFadeSeconds = 0.2f;
  static constexpr float kRefreshAfterStartSeconds = 0.5f;
  static constexpr float kRobotTurnSeconds = 0.5f;
  static constexpr float kRobotStrikeSeconds = 0.13f;  // into the attack clip, when the car is knocked
  static constexpr float kRobotAfterAttackSeconds = 0.5f;
  static constexpr float kRobotReturnSeconds = 1.0f;
  static constexpr float kComboTextPopScale = 1.5f;
  static constexpr float kComboTextPopSeconds = 0.2f;
  static constexpr float kComboTextBackSeconds = 0.4f;
  static constexpr float kStarFlightScale = 0.7f;

  static GameController* instance;
  static GameMode gameMode;
  static int currentChallengeId;
  static bool StartStage;  // the home screen is up and the level's cars are not yet placed
  static bool WinStage;    // the level has been finished and the after-win flow runs

  // Authored references, set by the scene before the controller's first frame.
  const gridlot::LevelDatabase* levelDatabase = nullptr;
  const gridlot::GameConfigurations* gameConfigurations = nullptr;
  const GameInformation* gameInformation = nullptr;  // comboTimes, rewards, icons
  const EnvironmentSkinProduct* environmentSkinProduct = nullptr;
  GameObject* magnet = nullptr;
  // When set, the level played instead of the lists' choice (tools and tests playing one file).
  const Level* playOnlyLevel = nullptr;

  Ref<GameUIController> gameUI;
  Ref<ToastGamePlayController> gamePlayToast;
  Ref<PopupWinController> popupWinController;
  Ref<PopupChallengeWinController> popupChallengeWinController;
  Ref<OutOfMovePanelController> outOfMovePanelController;
  Ref<OutOfTimePanelController> outOfTimePanelController;
  Ref<HitRobotPanelController> hitRobotPanelController;
  Ref<PowerUpPannelController> powerUpPannelController;
  Ref<CanvasGroup> challengeUnlockedPanel;
  Ref<MovingSpotLightController> spotLight;
  Ref<Slider> comboBar;
  Ref<Text> starText, txtCombo;
  Ref<Image> imgStar;
  Ref<GameObject> confettiCanvas;
  Ref<RectTransform> theCanvas;         // the game canvas the flying icons cross
  Ref<RectTransform> rewardPopupCanvas;  // where coins and items fly while the reward popup is open
  Ref<RectTransform> coinEffectTarget, hintBtn, destroyCarBtn;

  // The first-time feature panels and their texts, and the two hands.
  Ref<CanvasGroup> moveLeftTutorialPanel, ambulanceTutorialPanel, timeTutorialPanel, vipTutorialPanel;
  Ref<CanvasGroup> robotTutorialPanel, redirectingArrowTutorialPanel, redGreenBollardTutorial;
  Ref<CanvasGroup> specificCarTypeTutorialPanel, skinTutorialPanel;
  Ref<Text> moveLeftTutorialText, ambulanceTutorialText, timeTutorialText, vipTutorialText;
  Ref<Text> specificCarTypeTutorialText;
  Ref<HandPointerController> handPointerController, handPointerController2;

  // The random source of the level draws; unset: LevelChoice::UniformRandom.
  RandomRange randomRange;

  // The level and its counters.
  const Level* level = nullptr;
  int star = 0, currentCombo = 0, carFreed = 0, longCarFreed = 0;
  int moveUsed = 0, ambulanceMoveLeft = 0, timeLeft = 0;
  float tick = 0;
  bool countingTime = false, isGameEnded = false;
  bool didShowOutOfMovePanel = false, didShowOutOfMoveAmbulancePanel = false;
  int hintUsed = 0, destroyCarUsed = 0;
  double startGameTime = 0;
  bool thisLevelHaveAmbulance = false;
  TweenHandle darkFadeTween;

  static const gridlot::GameConfigurations* GameConfigurations();
  static const gridlot::LevelDatabase* LevelDatabase();
  // The player record's fields of the same names, to read and write.
  static int32_t& CurrentLevelId();
  static int32_t& ActualLevelId();

  // Moves made in the level, counted across a move-limit continue.
  int turn() const { return didShowOutOfMovePanel ? moveUsed + kMoveContinueBonus : moveUsed; }

  // Game flow.
  static void StartGame();
  void LoadLevel(bool withTransition);
  void TaskDoWhenUserClickNextLevel(bool showInterstitial);
  void ReplayLevel();
  void SwitchToChallengeMode(int challengeIndex, bool isChallengeEasy);
  void SkipLevel();
  void LoadNextLevelImmediately();
  static const Level* GetCurrentLevel();
  void CheckRedDotChallenge();
  void CheckRedDotStoreButton();
  void SetDarkLevel(bool dark);
  void FinishLevel();
  void CalculateNextLevel();
  void CheckNewChallengeUnlockedAndShowToast();
  void CheckAndShowDailyPremiumReward();

  // Turn rules.
  bool ShouldMovableStartMoving();
  void OnMovaleTouchRoad(MovableController* car);
  void OnMovableFinishes(MovableController* car);
  Routine HitRobotLose(MovableController* car, ObstacleController* robot);
  void RefreshUI(bool animateMoveLeft);
  bool CheckHavingAmbulance() const;
  int GetMaximumAmbulanceMove() const;
  void AddComboFromCar(MovableController* car);
  // The running combo chain gets the full time of its level again.
  void ResetCountdownComboBar();
  bool HasMissionProgressed() const;

  // Effects.
  void ShowEffectStarFlying(int count, Vector2 fromPosition, Vector3 overideScale, float delay,
                            std::function<void()> onFinished);
  void ShowEffectCoinFlying(int count, Vector2 fromPosition, Vector3 overideScale, float delay,
                            std::function<void()> onFinished);
  void ShowEffectItemFlying(HelpItemType type, int count, Vector2 fromPosition, Vector3 overideScale, float delay,
                            std::function<void()> onFinished);
  void Confetti();

  // First-time feature panels: shows at most one for the level; true when one was shown.
  bool ShowFeaturePanel();
  // Fades every visible feature panel out (the first swipe of a level).
  void DismissFeaturePanels();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Why a level was lost, for the level-end analytics.
  enum class LossKind { Moves, AmbulanceMoves, Time, Robot };

  void StartLevel(bool withLogo);
  void StartLevel2();
  Routine TransitionStart();
  Routine ReplayRobotsAndTime();
  Routine ChallengeUnlockedPanelRoutine();
  void LogLevelStart();
  const Level* CheckedNormalLevel();
  int RandomInRange(int minimum, int maximum) const;
  void ResetComboBar();
  void RestartComboBar(float seconds);
  float ComboSeconds(int comboLevel) const;
  void FinishAfterWin(MovableController* car);
  void WinByGoal();
  void WinByEmptyLot();
  Routine SweepAfterVipWin();
  void GiveUp(LossKind kind);
  void LogWinGameEnd();
  void LogLoss(LossKind kind);
  void ShowWinPopupLater();
  void OnTick();
  Vector2 ScreenToGameCanvas(Vector3 world) const;
  RectTransform* FlightParent() const;
  // What the three flying-icon effects share: the count, start, scale and delay, and the HUD
  // refresh after the icons land (after the caller's own onFinished).
  void LaunchFlyingIcons(FlyingIconRequest request, int count, Vector2 fromPosition, Vector3 overideScale, float delay,
                         std::function<void()> onFinished);

  // Panels.
  void ShowPanel(const Ref<CanvasGroup>& panel, int handsToHide);
  void HidePanel(const Ref<CanvasGroup>& panel, int handsToHide);

  TweenHandle comboBarTween_;
  float comboBarSeconds_ = 0;  // duration of the combo bar's last run
  RoutineHandle featurePanelHide_;
  RoutineHandle confettiHide_;
};

}  // namespace gridlot
