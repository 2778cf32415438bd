#include "session/game_controller.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "app/application_controller.h"
#include "app/firebase_init.h"
#include "content/game_configurations.h"
#include "content/game_information.h"
#include "content/level.h"
#include "content/level_database.h"
#include "field/camera_controller.h"
#include "field/dark_mode_switch.h"
#include "field/level_objects_spawner.h"
#include "field/movable_controller.h"
#include "field/obstacle_controller.h"
#include "platform/engine/full_screen_ad_flag.h"
#include "platform/engine/game_object.h"
#include "platform/engine/invoke.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/services/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input.h"
#include "platform/ui/text.h"
#include "platform/services/network_reachability.h"
#include "progress/data_manager.h"
#include "progress/date_time.h"
#include "progress/mission_progress.h"
#include "progress/skin_store.h"
#include "progress/record_counts.h"
#include "session/hint_controller.h"
#include "session/level_controller.h"
#include "session/level_environment.h"
#include "session/screen_session_calls.h"
#include "session/skin_change_session_calls.h"
#include "session/session_feedback.h"
#include "ui/game_ui_controller.h"
#include "ui/challenge_popups.h"
#include "ui/rate_prompt.h"
#include "ui/reward_popups.h"
#include "ui/toast_game_play_controller.h"

namespace gridlot {

GameController* GameController::instance = nullptr;
GameMode GameController::gameMode = GameMode::NormalLevel;
int GameController::currentChallengeId = 0;
bool GameController::StartStage = false;
bool GameController::WinStage = false;

namespace {

constexpr float kStartPanelFadeSeconds = 0.2f;

bool IsChallengeMode() { return GameController::gameMode != GameMode::NormalLevel; }

// The record of a challenge in the easy or the normal list; the list grows to reach it.
ChallengeData& ChallengeRecord(bool easy, int index) {
  assert(index >= 0 && "a challenge position is never negative");
  std::vector<ChallengeData>& list =
      easy ? DataManager::Instance().challengeEasyDatas : DataManager::Instance().challengeDatas;
  if (index >= int(list.size())) list.resize(size_t(index) + 1);
  return list[size_t(index)];
}

bool IsCleared(bool easy, int index) {
  const DataManager& record = DataManager::Instance();
  const std::vector<ChallengeData>& list = easy ? record.challengeEasyDatas : record.challengeDatas;
  return index >= 0 && index < int(list.size()) && list[size_t(index)].IsCleared();
}

// Challenge i of a list is open to play: the first one, or its predecessor is cleared.
bool IsUnlocked(bool easy, int index) { return index == 0 || IsCleared(easy, index - 1); }

int LevelUnlockChallenge() {
  const LevelDatabase* database = GameController::LevelDatabase();
  return database ? database->getLevelUnlockChallenge() : 10;
}

void LogEvent(const std::string& name, AnalyticsParameters parameters = {}) {
  ApplicationController::Instance()->LogEvent(name, std::move(parameters));
}

}  // namespace

// Statics and accessors.

const gridlot::GameConfigurations* GameController::GameConfigurations() {
  return instance ? instance->gameConfigurations : nullptr;
}

const gridlot::LevelDatabase* GameController::LevelDatabase() { return instance ? instance->levelDatabase : nullptr; }

int32_t& GameController::CurrentLevelId() { return DataManager::Instance().CurrentLevelId; }

int32_t& GameController::ActualLevelId() { return DataManager::Instance().ActualLevelId; }

const Level* GameController::GetCurrentLevel() {
  if (instance && instance->playOnlyLevel) return instance->playOnlyLevel;
  const gridlot::LevelDatabase* database = LevelDatabase();
  if (!database) return nullptr;
  if (gameMode == GameMode::NormalLevel) return database->GetLevel(ActualLevelId());
  const std::vector<const Level*>& list = database->LevelsOfMode(gameMode);
  if (currentChallengeId < 0 || currentChallengeId >= int(list.size())) return nullptr;
  return list[size_t(currentChallengeId)];
}

int GameController::RandomInRange(int minimum, int maximum) const {
  return randomRange ? randomRange(minimum, maximum) : LevelChoice::UniformRandom(minimum, maximum);
}

const Level* GameController::CheckedNormalLevel() {
  if (levelDatabase) {
    ActualLevelId() = LevelChoice::CheckedActualLevelId(ActualLevelId(), levelDatabase->LevelsCount(),
                                                        [this](int low, int high) { return RandomInRange(low, high); });
  }
  return GetCurrentLevel();
}

// Lifecycle.

void GameController::Awake() {
  instance = this;
  PlaySessionCalls::Register(&ScreenSessionCalls::Shared());
  SkinScreenCalls::Register(&SkinChangeSessionCalls::Shared());
}

void GameController::OnDestroy() {
  if (instance != this) return;
  PlaySessionCalls::Unregister(&ScreenSessionCalls::Shared());
  SkinScreenCalls::Unregister(&SkinChangeSessionCalls::Shared());
  instance = nullptr;
  gameMode = GameMode::NormalLevel;
  currentChallengeId = 0;
  StartStage = false;
  WinStage = false;
}

void GameController::Start() {
  instance = this;
  MissionProgress::Instance().CheckAndGenerateMissions();
  if (ToastGamePlayController* toast = gamePlayToast.get()) ToastGamePlayController::Instance = toast;
  GameUIController::AttachInteractableSwitch(gameUI.get());
  LevelController::Init();
  StartLevel(true);
  LogLevelStart();
  StartStage = true;
  WinStage = false;
  CheckRedDotChallenge();
  // Vertical sync is the window's (the desktop front end keeps it on); headless has none.
  LogEvent("home_screen");
}

// Starting a level.

void GameController::StartLevel(bool withLogo) {
  level = IsChallengeMode() ? GetCurrentLevel() : CheckedNormalLevel();
  if (!level) {
    Log::Error("the game controller has no level to start (mode {}, challenge {}, level {})", int(gameMode),
               currentChallengeId, ActualLevelId());
    return;
  }
  if (withLogo) {
    LevelController::InitLevelWithLogo(*level);
  } else {
    LevelController::InitLevel(*level);
  }
  if (CameraController::instance) CameraController::instance->Init(*level);
  StartLevel2();
}

void GameController::StartLevel2() {
  thisLevelHaveAmbulance = level && level->HaveAmbulance();
  startGameTime = Time::time();
  moveUsed = star = carFreed = longCarFreed = hintUsed = destroyCarUsed = 0;
  didShowOutOfMovePanel = didShowOutOfMoveAmbulancePanel = isGameEnded = false;
  ambulanceMoveLeft = level ? level->maximumAmbulanceMove : 0;
  WinStage = false;
  ResetComboBar();
  currentCombo = 0;
  tick = 0;
  timeLeft = level ? level->time : 0;
  if (GameUIController* hud = gameUI.get()) hud->SetTimeText(level && level->time > 0, timeLeft);
  for (MovableController* car : LevelObjectsSpawner::movables) car->DisableOutline();
  RefreshUI(false);
  if (GameUIController* hud = gameUI.get()) hud->RefreshMission();
  HintController::StopShowHintIfAny();
  CheckAndShowDailyPremiumReward();
}

void GameController::CheckAndShowDailyPremiumReward() {
  DataManager& record = DataManager::Instance();
  const DateTime now = EnergyData::Now();
  const Result<DateTime> stored = DateTime::FromBinary(record.lastReceivePremiumRewardDate);
  const bool sameDay = stored && stored.Value().Year() == now.Year() && stored.Value().Month() == now.Month() &&
                       stored.Value().Day() == now.Day();
  if (sameDay) return;
  DailyRewardPopup::Instance().Show();
  record.lastReceivePremiumRewardDate =
      DateTime::FromParts(now.Year(), now.Month(), now.Day(), 0, 0, 0, DateTimeKind::Local).ToBinary();
}

void GameController::StartGame() {
  GameController* controller = instance;
  if (!controller || !controller->level) return;
  StartStage = false;
  LevelController::LoadObstaclesAndCars();
  if (CameraController::instance) CameraController::instance->ChangeAngleToGamePosition(*controller->level, false);
  controller->SetDarkLevel(controller->level->darkMode);
  Ref<GameController> self = controller;
  Invoke(
      controller,
      [self] {
        if (self) self->RefreshUI(false);
      },
      kRefreshAfterStartSeconds);
  controller->CheckRedDotChallenge();
  controller->countingTime = controller->level->time > 0;
  controller->RefreshUI(false);
}

void GameController::LoadLevel(bool withTransition) {
  ResetComboBar();
  star = carFreed = longCarFreed = currentCombo = 0;
  if (Text* text = starText.get()) text->text = "0";
  isGameEnded = false;
  RefreshUI(false);
  HintController::StopShowHintIfAny();
  if (StartStage) {
    StartStage = false;
    if (LevelController::Environment && LevelController::Environment->startPanel) {
      CanvasGroup* panel = LevelController::Environment->startPanel;
      Tween::Fade(panel, [panel] { return panel->alpha; }, [panel](float alpha) { panel->alpha = alpha; }, 0.0f,
                  kStartPanelFadeSeconds);
    }
  }
  if (withTransition) {
    StartRoutine(TransitionStart());
  } else {
    StartLevel(StartStage);
  }
  LogLevelStart();
}

Routine GameController::TransitionStart() {
  level = IsChallengeMode() ? GetCurrentLevel() : CheckedNormalLevel();
  if (!level) {
    Log::Error("the game controller has no level to load (mode {}, challenge {}, level {})", int(gameMode),
               currentChallengeId, ActualLevelId());
    co_return;
  }
  StartLevel2();
  SetDarkLevel(level->darkMode);
  co_await LevelController::InitLevelWithTransition(*level);
  RefreshUI(false);
  ShowFeaturePanel();
  countingTime = level->time > 0;
}

void GameController::LoadNextLevelImmediately() {
  if (IsChallengeMode()) {
    currentChallengeId += 1;
  } else {
    CurrentLevelId() = AddToCount(CurrentLevelId(), 1);
    ActualLevelId() = CurrentLevelId();
  }
  StartLevel(false);
  if (CameraController::instance && level) CameraController::instance->ChangeAngleToGamePosition(*level, true);
}

// After a win.

void GameController::TaskDoWhenUserClickNextLevel(bool showInterstitial) {
  ResetComboBar();
  star = 0;
  currentCombo = 0;
  if (Text* text = starText.get()) text->text = "0";
  const bool challenge = IsChallengeMode();
  const bool easy = gameMode == GameMode::ChallengeEasy;
  const bool firstClear = challenge && !IsCleared(easy, currentChallengeId);
  RefreshUI(false);
  const Level* finished = GetCurrentLevel();
  RatePrompt::Instance().CheckIfPromptRateDialogue();
  FinishLevel();
  CalculateNextLevel();

  Ref<GameController> self = this;
  auto openChallengePanel = [self] {
    if (self && self->gameUI) self->gameUI->OnChallengeClicked();
  };
  if (challenge) {
    LevelController::FinishLevel(false, false);
    MissionProgress::Instance().AddValueToMission(MissionType::ClearChallenge, 1);
    if (firstClear) {
      const int reward = gameInformation ? gameInformation->challengeGoldRewardPerLevel : 0;
      LogEvent("gold_earned", {{"quantity", int64_t{reward}},
                               {"location", std::string("game_challenge")},
                               {"level", int64_t{CurrentLevelId()}}});
      DataManager::Instance().coin += reward;
      if (DataManager::Instance().didOpenSkinPanel) {
        RewardPopup::Instance().Show({0, HelpItemType::DestroyCar, reward, true}, openChallengePanel, [reward] {
          DataManager::Instance().coin += reward;
          LogEvent("gold_earned", {{"quantity", int64_t{reward}},
                                   {"location", std::string("double_gold")},
                                   {"level", int64_t{CurrentLevelId()}}});
        });
      } else {
        ChallengeWinPopup::Instance().Show(reward, openChallengePanel);
      }
    } else {
      openChallengePanel();
    }
  } else {
    const int unlockLevel = LevelUnlockChallenge();
    const DataManager& record = DataManager::Instance();
    if (record.didShowChallengeTutorial || CurrentLevelId() < unlockLevel) {
      const std::vector<int>& askAt = ApplicationController::Instance()->levelShowPopupAskForChallenges;
      if (std::find(askAt.begin(), askAt.end(), CurrentLevelId()) != askAt.end()) {
        int found = -1;
        bool foundEasy = false;
        for (bool easyList : {false, true}) {
          const int count = levelDatabase ? int(levelDatabase->LevelsOfMode(easyList ? GameMode::ChallengeEasy
                                                                                     : GameMode::Challenge)
                                                     .size())
                                          : 0;
          for (int index = 0; index < count && found < 0; ++index) {
            if (IsUnlocked(easyList, index) && !IsCleared(easyList, index) &&
                CurrentLevelId() >= LevelDatabase::levelRequiredForChallengeAtIndex(index, unlockLevel)) {
              found = index;
              foundEasy = easyList;
            }
          }
          if (found >= 0) break;
        }
        if (found >= 0) {
          LevelController::FinishLevel(false, false);
          ChallengeInvitation::Instance().Show(
              {CurrentLevelId(), found, foundEasy}, [] { LevelController::FinishLevel(true, false); },
              [self, found, foundEasy] {
                if (self) self->SwitchToChallengeMode(found, foundEasy);
              });
        } else {
          LevelController::FinishLevel(true, false);
        }
      } else {
        LevelController::FinishLevel(true, false);
      }
    } else {
      LevelController::FinishLevel(false, false);
      DataManager::Instance().didShowChallengeTutorial = true;
      StartRoutine(ChallengeUnlockedPanelRoutine());
      LevelController::FinishLevel(true, false);
    }
  }
  CheckNewChallengeUnlockedAndShowToast();
  CheckRedDotChallenge();
  startGameTime = Time::time();
  moveUsed = hintUsed = destroyCarUsed = carFreed = longCarFreed = 0;
  ambulanceMoveLeft = finished ? finished->maximumAmbulanceMove : 0;
}

Routine GameController::ChallengeUnlockedPanelRoutine() {
  CanvasGroup* panel = challengeUnlockedPanel.get();
  if (!panel) co_return;
  Ref<CanvasGroup> panelRef = panel;
  panel->alpha = 0;
  panel->gameObject()->SetActive(true);
  Tween::Fade(panel, [panelRef] { return panelRef ? panelRef->alpha : 0.0f; },
              [panelRef](float alpha) {
                if (panelRef) panelRef->alpha = alpha;
              },
              1.0f, kPanelFadeSeconds);
  const WaitUntil pressed{[] { return Input::PointerDownThisFrame() && !FullScreenAdFlag::IsShowing(); }};
  co_await pressed;
  if (!panelRef) co_return;
  Tween::Fade(panelRef.get(), [panelRef] { return panelRef ? panelRef->alpha : 0.0f; },
              [panelRef](float alpha) {
                if (panelRef) panelRef->alpha = alpha;
              },
              0.0f, kPanelFadeSeconds)
      .OnComplete([panelRef] {
        if (panelRef) panelRef->gameObject()->SetActive(false);
      });
}

void GameController::FinishLevel() {
  WinStage = true;
  SessionFeedback::FinishVibration();
  countingTime = false;
  isGameEnded = true;
  Log::Info("level {} finished after {} s", IsChallengeMode() ? currentChallengeId : CurrentLevelId(),
            Time::time() - startGameTime);
}

void GameController::CalculateNextLevel() {
  if (IsChallengeMode()) {
    // A challenge won with the destroy-car power-up alone took no move; it still counts as cleared.
    ChallengeRecord(gameMode == GameMode::ChallengeEasy, currentChallengeId).moveUsed = std::max(moveUsed, 1);
    return;
  }
  const int levelsCount = levelDatabase ? levelDatabase->LevelsCount() : 0;
  const NormalLevelPosition next = LevelChoice::NextAfterWin(
      {CurrentLevelId(), ActualLevelId()}, levelsCount, [this](int low, int high) { return RandomInRange(low, high); });
  CurrentLevelId() = next.CurrentLevelId;
  ActualLevelId() = next.ActualLevelId;
}

void GameController::CheckNewChallengeUnlockedAndShowToast() {
  if (IsChallengeMode()) return;
  const int unlockLevel = LevelUnlockChallenge();
  if (unlockLevel <= 0 || CurrentLevelId() % unlockLevel != 0) return;
  const size_t needed = size_t(CurrentLevelId() / unlockLevel) * 5;
  const DataManager& record = DataManager::Instance();
  if (record.challengeDatas.size() >= needed || record.challengeEasyDatas.size() >= needed) {
    if (GameUIController* hud = gameUI.get()) hud->ShowToastNewChallenge();
  }
}

void GameController::SwitchToChallengeMode(int challengeIndex, bool isChallengeEasy) {
  const GameMode mode = isChallengeEasy ? GameMode::ChallengeEasy : GameMode::Challenge;
  const int count = levelDatabase ? int(levelDatabase->LevelsOfMode(mode).size()) : 0;
  if (challengeIndex < 0 || (!playOnlyLevel && challengeIndex >= count)) {
    Log::Warning("no challenge {} in the {} list; staying in the current level", challengeIndex,
                 isChallengeEasy ? "easy" : "normal");
    return;
  }
  ChallengeData& record = ChallengeRecord(isChallengeEasy, challengeIndex);
  const bool playedBefore = record.playedForFirstTime;
  gameMode = mode;
  currentChallengeId = challengeIndex;
  CheckRedDotChallenge();
  record.playedForFirstTime = true;
  if (playedBefore) DataManager::Instance().energyData.ConsumeStamina(1);
  LevelController::FinishLevel(true, false);
  if (GameUIController* hud = gameUI.get()) hud->RefreshUINormalOrChallengeMode();
}

// Replay and skip.

void GameController::ReplayLevel() {
  level = GetCurrentLevel();
  LogLevelStart();
  startGameTime = Time::time();
  moveUsed = star = carFreed = longCarFreed = hintUsed = destroyCarUsed = 0;
  isGameEnded = false;
  didShowOutOfMovePanel = didShowOutOfMoveAmbulancePanel = false;
  ambulanceMoveLeft = level ? level->maximumAmbulanceMove : 0;
  // The old countdown would run on under the replay; it restarts once the cars are back.
  if (level && level->time > 0) countingTime = false;
  HintController::StopShowHintIfAny();
  if (!LevelController::isReplaying) LevelController::ReplayLevel();
  RefreshUI(false);
  StartRoutine(ReplayRobotsAndTime());
}

Routine GameController::ReplayRobotsAndTime() {
  for (ObstacleController* robot : LevelObjectsSpawner::GetAllRobots()) {
    robot->RobotSetMoving(false);
    Tween::Move(robot->transform(), robot->originalPosition, kRobotReturnSeconds);
  }
  const WaitWhile replaying{[] { return LevelController::isReplaying; }};
  co_await replaying;
  if (level && level->time > 0) {
    timeLeft = level->time;
    tick = 0;
    countingTime = true;
  }
  RefreshUI(false);
  for (ObstacleController* robot : LevelObjectsSpawner::GetAllRobots()) robot->RobotSetMoving(true);
  if (level) SetDarkLevel(level->darkMode);
}

void GameController::SkipLevel() {
  LevelController::FinishLevel(true, false);
  FinishLevel();
}

// Dark mode.

void GameController::SetDarkLevel(bool dark) {
  MovingSpotLightController* light = spotLight.get();
  if (!light) return;  // a scene without the dark overlay (tools, field tests)
  const Vector2 lot = level ? Vector2{float(level->size.x), float(level->size.y)} : Vector2{0, 0};
  SwitchDarkMode(light, dark ? DarkMode::On : DarkMode::Off, lot, darkFadeTween);
}

// Analytics of a level start.

void GameController::LogLevelStart() {
  FirebaseInit::SetUserProperty("user_level", std::to_string(CurrentLevelId()));
  FirebaseInit::SetUserProperty("connection", NetworkReachability::IsReachable() ? "online" : "offline");
  DataManager::Instance().countGamePlayed += 1;
  if (IsChallengeMode()) {
    const Level* current = GetCurrentLevel();
    const bool easy = gameMode == GameMode::ChallengeEasy;
    LogEvent("challenge_start", {{"challenge", int64_t{currentChallengeId}},
                                 {"special_level", current && IsSpecialLevel(*current)},
                                 {"is_challenge_easy", easy}});
    LogEvent("challenge_level", {{"challenge", int64_t{currentChallengeId}}, {"is_challenge_easy", easy}});
    return;
  }
  const Level* current = CheckedNormalLevel();
  LogEvent("game_start",
           {{"level", int64_t{CurrentLevelId()}}, {"special_level", current && IsSpecialLevel(*current)}});
  LogEvent("game_level", {{"level", int64_t{CurrentLevelId()}}});
}

// Red dots.

void GameController::CheckRedDotChallenge() {
  const int unlockLevel = LevelUnlockChallenge();
  bool reached = false;
  for (bool easy : {false, true}) {
    const int count =
        levelDatabase ? int(levelDatabase->LevelsOfMode(easy ? GameMode::ChallengeEasy : GameMode::Challenge).size())
                      : 0;
    for (int index = 0; index < count && !reached; ++index) {
      reached = IsUnlocked(easy, index) &&
                CurrentLevelId() >= LevelDatabase::levelRequiredForChallengeAtIndex(index, unlockLevel);
    }
  }
  if (GameUIController* hud = gameUI.get()) hud->SetRedDotChallenge(reached);
}

void GameController::CheckRedDotStoreButton() {
  GameUIController* hud = gameUI.get();
  if (!hud) return;
  const int price = gameInformation ? SkinStore::Instance().GetCurrentSkinPrice(*gameInformation) : 0;
  const bool affordable = price > 0 && DataManager::Instance().coin >= price;
  hud->SetRedDotStoreButton(affordable || SkinStore::Instance().HasNotSelectedProduct());
}

}  // namespace gridlot
