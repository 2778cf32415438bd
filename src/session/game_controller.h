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
// What it drives on screen is one value (GameScreenRefs, set by the scene); what the level has
// counted is another (LevelCounters, reset only through its own functions).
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
#include "session/game_screen_refs.h"
#include "session/level_choice.h"
#include "session/level_counters.h"

namespace gridlot {

struct FlyingIconRequest;
class CanvasGroup;
class EnvironmentSkinProduct;
class GameConfigurations;
class GameInformation;
class GameObject;
class Level;
class LevelDatabase;
class MovableController;
class ObstacleController;
class RectTransform;

// The authored content the controller plays, set by the scene before the controller's first frame.
struct GamePlayContent {
  const gridlot::LevelDatabase* levelDatabase = nullptr;
  const gridlot::GameConfigurations* gameConfigurations = nullptr;
  const GameInformation* gameInformation = nullptr;  // comboTimes, rewards, icons
  const EnvironmentSkinProduct* environmentSkinProduct = nullptr;
  GameObject* magnet = nullptr;
  // When set, the level played instead of the lists' choice (tools and tests playing one file).
  const Level* playOnlyLevel = nullptr;
};

class GameController final : public Component {
 public:
  static constexpr int kMoveContinueBonus = LevelCounters::kMoveContinueBonus;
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

  // The random source of the level draws; unset: LevelChoice::UniformRandom.
  RandomRange randomRange;

  // What the level has counted so far. The rules count; the power-ups, the hint and the tools
  // that replay a plan add their own.
  LevelCounters counters;

  static const gridlot::GameConfigurations* GameConfigurations();
  static const gridlot::LevelDatabase* LevelDatabase();
  // The player record's fields of the same names, to read and write.
  static int32_t& CurrentLevelId();
  static int32_t& ActualLevelId();

  // Moves made in the level, counted across a move-limit continue.
  int turn() const { return counters.turn(); }
  // The level on the field; null before the first level starts.
  const Level* level() const { return level_; }
  const GamePlayContent& content() const { return content_; }
  void SetContent(const GamePlayContent& content) { content_ = content; }
  const GameScreenRefs& screens() const { return screens_; }
  void SetScreens(const GameScreenRefs& screens) { screens_ = screens; }

  // Game flow.
  static void StartGame();
  void LoadLevel(bool withTransition);
  void TaskDoWhenUserClickNextLevel(bool showInterstitial);
  void ReplayLevel();
  void SwitchToChallengeMode(int challengeIndex, bool isChallengeEasy);
  // Plays one of the player's own levels (which must outlive its play) in place of the level on
  // the field, spending no heart. Winning it leads back to the normal level, the record's places
  // in the lists as they were.
  void PlayOwnLevel(const Level* level);
  bool PlaysOwnLevel() const { return ownLevel_ != nullptr; }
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
  Routine DailyRewardAfterRatePrompt();
  // The two endings of the after-win flow.
  void MoveOnAfterChallengeWin(bool firstClear);
  void MoveOnAfterNormalWin();
  void LogLevelStart();
  const Level* CheckedNormalLevel();
  int RandomInRange(int minimum, int maximum) const;
  void ResetComboBar();
  void RestartComboBar(float seconds);
  float ComboSeconds(int comboLevel) const;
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

  GamePlayContent content_;
  const Level* level_ = nullptr;
  const Level* ownLevel_ = nullptr;
  GameScreenRefs screens_;
  TweenHandle darkFadeTween_;
  TweenHandle comboBarTween_;
  float comboBarSeconds_ = 0;  // duration of the combo bar's last run
  RoutineHandle featurePanelHide_;
  bool dailyRewardWaiting_ = false;  // the day's reward waits for the rate prompt to close
  RoutineHandle confettiHide_;
};

}  // namespace gridlot
