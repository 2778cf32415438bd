/*
 * Runs a play session from the home screen through playing, winning, replaying and moving on. The
 * static mode and challenge position, together with the saved level ids, decide which level
 * GetCurrentLevel returns; loading stores it in `level_`, resets the counters and refreshes the
 * HUD. A win goes through TaskDoWhenUserClickNextLevel, which banks the stars, records the result
 * and then hands over to the next level, the challenge panel or a popup. Work that spans frames
 * runs as routines or callbacks, which mostly hold a Ref because their object may be gone by then.
 */
#include "session/game_controller.h"

#include <algorithm>
#include <cassert>
#include <optional>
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
#include "progress/heart_catalogue.h"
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
// The mode picks the list and `currentChallengeId` the place in it. Both are static, so OnDestroy
// has to put them back or the next controller would begin in an old challenge.
GameMode GameController::gameMode = GameMode::NormalLevel;
int GameController::currentChallengeId = 0;
// True while the home screen shows and the level has not been touched; StartGame and LoadLevel
// clear it, and ReplayLevel refuses to run while it is set.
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
  // Growing may move the records, so a reference returned earlier is valid only until the list
  // grows again.
  if (index >= int(list.size())) list.resize(size_t(index) + 1);
  return list[size_t(index)];
}

// Reads without growing the list: a challenge that has no record yet simply counts as not cleared.
bool IsCleared(bool easy, int index) {
  const DataManager& record = DataManager::Instance();
  const std::vector<ChallengeData>& list = easy ? record.challengeEasyDatas : record.challengeDatas;
  return index >= 0 && index < int(list.size()) && list[size_t(index)].IsCleared();
}

// Challenge i of a list is open to play: the first one, or its predecessor is cleared.
bool IsUnlocked(bool easy, int index) { return index == 0 || IsCleared(easy, index - 1); }

int LevelUnlockChallenge() {
  const LevelDatabase* database = GameController::LevelDatabase();
  // Without a database, challenges open at level 10.
  return database ? database->getLevelUnlockChallenge() : 10;
}

// The challenge to invite the player to after a normal win: the first one, normal list before
// easy list, that is open, not cleared and required at most `levelId`. None when every open one
// is cleared or still out of reach.
std::optional<ChallengeInvitation::Request> FindChallengeToOffer(const LevelDatabase* levels, int levelId,
                                                                 int unlockLevel) {
  if (!levels) return std::nullopt;
  // With challenges 0 and 1 cleared, both are skipped; 2 is open because 1 is cleared, and it is
  // offered if the level reaches its requirement. The easy list is searched only when the normal
  // one yields nothing.
  for (bool easy : {false, true}) {
    const int count = int(levels->LevelsOfMode(easy ? GameMode::ChallengeEasy : GameMode::Challenge).size());
    for (int index = 0; index < count; ++index) {
      if (IsUnlocked(easy, index) && !IsCleared(easy, index) &&
          levelId >= LevelDatabase::levelRequiredForChallengeAtIndex(index, unlockLevel)) {
        return ChallengeInvitation::Request{levelId, index, easy};
      }
    }
  }
  return std::nullopt;
}

void LogEvent(const std::string& name, AnalyticsParameters parameters = {}) {
  ApplicationController::Instance()->LogEvent(name, std::move(parameters));
}

}  // namespace

// Statics and accessors.

const gridlot::GameConfigurations* GameController::GameConfigurations() {
  return instance ? instance->content_.gameConfigurations : nullptr;
}

const gridlot::LevelDatabase* GameController::LevelDatabase() {
  return instance ? instance->content_.levelDatabase : nullptr;
}

// Returned by reference into the saved record, so assigning to the result changes the player's
// progress directly.
int32_t& GameController::CurrentLevelId() { return DataManager::Instance().CurrentLevelId; }

int32_t& GameController::ActualLevelId() { return DataManager::Instance().ActualLevelId; }

const Level* GameController::GetCurrentLevel() {
  // The player's own level goes before a level fixed by the content, and both go before the lists.
  // While either is set, mode and ids do not affect the answer.
  if (instance && instance->ownLevel_) return instance->ownLevel_;
  if (instance && instance->content_.playOnlyLevel) return instance->content_.playOnlyLevel;
  const gridlot::LevelDatabase* database = LevelDatabase();
  if (!database) return nullptr;
  if (gameMode == GameMode::NormalLevel) return database->GetLevel(ActualLevelId());
  const std::vector<const Level*>& list = database->LevelsOfMode(gameMode);
  // The challenge position can lie past the end of its list, for example after
  // LoadNextLevelImmediately on the last one. Callers get null and have to check for it.
  if (currentChallengeId < 0 || currentChallengeId >= int(list.size())) return nullptr;
  return list[size_t(currentChallengeId)];
}

int GameController::RandomInRange(int minimum, int maximum) const {
  // `randomRange` replaces the built-in random source when it is set, which makes level choices
  // repeatable.
  return randomRange ? randomRange(minimum, maximum) : LevelChoice::UniformRandom(minimum, maximum);
}

const Level* GameController::CheckedNormalLevel() {
  if (content_.levelDatabase) {
    // The checked id is written back to the saved record, so later calls to GetCurrentLevel see
    // the same level.
    ActualLevelId() = LevelChoice::CheckedActualLevelId(ActualLevelId(), content_.levelDatabase->LevelsCount(),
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
  // A newer controller may already have taken over `instance`; destroying the older one must not
  // wipe the state the newer one uses.
  if (instance != this) return;
  PlaySessionCalls::Unregister(&ScreenSessionCalls::Shared());
  SkinScreenCalls::Unregister(&SkinChangeSessionCalls::Shared());
  instance = nullptr;
  SetRunningHeartCatalogue(std::nullopt);
  gameMode = GameMode::NormalLevel;
  currentChallengeId = 0;
  StartStage = false;
  WinStage = false;
}

void GameController::Start() {
  instance = this;
  // The hearts follow the catalogue while the game runs.
  if (const GameInformation* information = content_.gameInformation) {
    // Set before the first level starts; OnDestroy withdraws it again.
    SetRunningHeartCatalogue(HeartCatalogue{information->maxHeart, information->timeFor1Heart});
  }
  MissionProgress::Instance().CheckAndGenerateMissions();
  // Only replaces the shared toast when this scene has one, so an existing instance is not
  // overwritten with null.
  if (ToastGamePlayController* toast = screens_.gamePlayToast.get()) ToastGamePlayController::Instance = toast;
  GameUIController::AttachInteractableSwitch(screens_.gameUI.get());
  LevelController::Init();
  StartLevel(true);
  LogLevelStart();
  // Set after StartLevel, since only now is the level in place and waiting behind the home screen
  // for StartGame.
  StartStage = true;
  WinStage = false;
  RefreshUI(false);  // the HUD as the home screen shows it
  CheckRedDotChallenge();
  // Vertical sync is the window's (the desktop front end keeps it on); headless has none.
  LogEvent("home_screen");
}

// Starting a level.

void GameController::StartLevel(bool withLogo) {
  level_ = IsChallengeMode() ? GetCurrentLevel() : CheckedNormalLevel();
  // On failure the counters and the HUD are left as they were and `level_` stays null, which
  // StartGame and the replay code test for.
  if (!level_) {
    Log::Error("the game controller has no level to start (mode {}, challenge {}, level {})", int(gameMode),
               currentChallengeId, ActualLevelId());
    return;
  }
  if (withLogo) {
    LevelController::InitLevelWithLogo(*level_);
  } else {
    LevelController::InitLevel(*level_);
  }
  if (CameraController::instance) CameraController::instance->Init(*level_);
  StartLevel2();
}

void GameController::StartLevel2() {
  // The counters come first because the timer text and the HUD refresh below show their values.
  counters.StartLevel(level_, Time::time());
  WinStage = false;
  ResetComboBar();
  if (GameUIController* hud = screens_.gameUI.get()) hud->SetTimeText(level_ && level_->time > 0, counters.timeLeft);
  for (MovableController* car : LevelObjectsSpawner::movables) car->DisableOutline();
  RefreshUI(false);
  if (GameUIController* hud = screens_.gameUI.get()) hud->RefreshMission();
  HintController::StopShowHintIfAny();
  CheckAndShowDailyPremiumReward();
}

void GameController::CheckAndShowDailyPremiumReward() {
  DataManager& record = DataManager::Instance();
  const DateTime now = EnergyData::Now();
  // A stored value that cannot be read as a date counts as a day other than today, so the reward
  // is offered.
  const Result<DateTime> stored = DateTime::FromBinary(record.lastReceivePremiumRewardDate);
  const bool sameDay = stored && stored.Value().Year() == now.Year() && stored.Value().Month() == now.Month() &&
                       stored.Value().Day() == now.Day();
  if (sameDay) return;
  // The rate prompt checked after a win may be up as the next level starts: the reward waits
  // for the answer, or it would open beneath the prompt and the back key would take it unseen.
  if (RatePrompt::Instance().IsShowing()) {
    // The flag allows one waiting routine at a time. Without it, several levels started under the
    // same prompt would each queue a reward popup.
    if (!dailyRewardWaiting_) StartRoutine(DailyRewardAfterRatePrompt());
    return;
  }
  // The day is spent when the popup has paid, not when it opens: a game stopped in between
  // offers the reward again.
  const int64_t today = DateTime::FromParts(now.Year(), now.Month(), now.Day(), 0, 0, 0, DateTimeKind::Local).ToBinary();
  // `today` is captured when the popup opens, so a reward taken just after midnight uses up the
  // day it was offered on and the new day still has its own.
  DailyRewardPopup::Instance().Show([today] { DataManager::Instance().lastReceivePremiumRewardDate = today; });
}

Routine GameController::DailyRewardAfterRatePrompt() {
  dailyRewardWaiting_ = true;
  co_await WaitUntil{[] { return !RatePrompt::Instance().IsShowing(); }};
  // Cleared before checking again, so that if another rate prompt has come up meanwhile a new wait
  // can be started.
  dailyRewardWaiting_ = false;
  CheckAndShowDailyPremiumReward();
}

void GameController::StartGame() {
  GameController* controller = instance;
  // Does nothing if no level could be loaded, as the lines below dereference it.
  if (!controller || !controller->level_) return;
  StartStage = false;
  LevelController::LoadObstaclesAndCars();
  if (CameraController::instance) CameraController::instance->ChangeAngleToGamePosition(*controller->level_, false);
  controller->SetDarkLevel(controller->level_->darkMode);
  // The delayed refresh may fire after the scene has closed, so it holds a Ref and tests it.
  Ref<GameController> self = controller;
  Invoke(
      controller,
      [self] {
        if (self) self->RefreshUI(false);
      },
      kRefreshAfterStartSeconds);
  controller->CheckRedDotChallenge();
  // The clock runs only for levels with a time limit, and only from this first touch, not while
  // the home screen shows.
  controller->counters.countingTime = controller->level_->time > 0;
  controller->RefreshUI(false);
}

void GameController::LoadLevel(bool withTransition) {
  // The counters start afresh with the level, below in StartLevel2, within this frame.
  ResetComboBar();
  if (Text* text = screens_.starText.get()) text->text = "0";
  RefreshUI(false);
  HintController::StopShowHintIfAny();
  // Loading from the home screen skips StartGame, so the start stage is ended here and its panel
  // faded out.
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
    // StartStage is false by now in every case, so this loads without the logo.
    StartLevel(StartStage);
  }
  LogLevelStart();
}

Routine GameController::TransitionStart() {
  level_ = IsChallengeMode() ? GetCurrentLevel() : CheckedNormalLevel();
  if (!level_) {
    Log::Error("the game controller has no level to load (mode {}, challenge {}, level {})", int(gameMode),
               currentChallengeId, ActualLevelId());
    co_return;
  }
  // Counters and darkness are set before the transition plays, so the HUD already belongs to the
  // new level while the cars are changing.
  StartLevel2();
  SetDarkLevel(level_->darkMode);
  co_await LevelController::InitLevelWithTransition(*level_);
  RefreshUI(false);
  ShowFeaturePanel();
  // Counting starts only after the transition, so the animation costs the player no time.
  counters.countingTime = level_->time > 0;
}

void GameController::LoadNextLevelImmediately() {
  // Steps exactly one place on, without recording a win or paying a reward. Past the last
  // challenge no level is found; StartLevel logs that, and the camera move is skipped.
  if (IsChallengeMode()) {
    currentChallengeId += 1;
  } else {
    CurrentLevelId() = AddToCount(CurrentLevelId(), 1);
    ActualLevelId() = CurrentLevelId();
  }
  StartLevel(false);
  if (CameraController::instance && level_) CameraController::instance->ChangeAngleToGamePosition(*level_, true);
}

// After a win.

void GameController::TaskDoWhenUserClickNextLevel(bool showInterstitial) {
  ResetComboBar();
  // Tested before the mode and the ids, because an own level must not count as progress in either.
  if (ownLevel_) {
    // An own level moves no place in the lists: the normal level comes back as it was.
    counters.BankWinStars();
    if (Text* text = screens_.starText.get()) text->text = "0";
    const Level* finished = ownLevel_;
    FinishLevel();
    // Cleared before moving on, so GetCurrentLevel answers with the normal level again; `finished`
    // keeps the old one for the counters.
    ownLevel_ = nullptr;
    LevelController::FinishLevel(true, false);
    counters.MoveOnAfterWin(finished, Time::time());
    return;
  }
  counters.BankWinStars();
  if (Text* text = screens_.starText.get()) text->text = "0";
  const bool challenge = IsChallengeMode();
  const bool easy = gameMode == GameMode::ChallengeEasy;
  // Read before CalculateNextLevel writes the record. Afterwards the challenge would always look
  // cleared and its gold would never be paid.
  const bool firstClear = challenge && !IsCleared(easy, currentChallengeId);
  RefreshUI(false);
  // Also taken early: after a normal win CalculateNextLevel changes the ids, and GetCurrentLevel
  // would then return the next level.
  const Level* finished = GetCurrentLevel();
  RatePrompt::Instance().CheckIfPromptRateDialogue();
  FinishLevel();
  CalculateNextLevel();

  if (challenge) {
    MoveOnAfterChallengeWin(firstClear);
  } else {
    MoveOnAfterNormalWin();
  }
  CheckNewChallengeUnlockedAndShowToast();
  CheckRedDotChallenge();
  (void)DataManager::SaveProgress();  // the won level survives a crash in the next one
  // Last, because the steps above still use the finished level's counters, such as the moves
  // stored by CalculateNextLevel.
  counters.MoveOnAfterWin(finished, Time::time());
}

void GameController::MoveOnAfterChallengeWin(bool firstClear) {
  Ref<GameController> self = this;
  // Passed on as the closing step of whichever popup shows, or called at once for a repeated win,
  // so all paths end at the challenge panel.
  auto openChallengePanel = [self] {
    if (self && self->screens_.gameUI) self->screens_.gameUI->OnChallengeClicked();
  };
  LevelController::FinishLevel(false, false);
  MissionProgress::Instance().AddValueToMission(MissionType::ClearChallenge, 1);
  // A repeated clear still counts for the mission but pays no gold.
  if (!firstClear) {
    openChallengePanel();
    return;
  }
  // A first clear pays its gold; the reward popup offers to double it once the store was seen.
  const int reward = content_.gameInformation ? content_.gameInformation->challengeGoldRewardPerLevel : 0;
  LogEvent("gold_earned", {{"quantity", int64_t{reward}},
                           {"location", std::string("game_challenge")},
                           {"level", int64_t{CurrentLevelId()}}});
  // The base reward is paid before any popup opens, so closing the game there does not lose it.
  // The doubling callback adds the same amount again: a reward of 50 becomes 100 in total.
  DataManager::Instance().coin = AddToCount(DataManager::Instance().coin, reward);
  if (DataManager::Instance().didOpenSkinPanel) {
    RewardPopup::Instance().Show({0, HelpItemType::DestroyCar, reward, true}, openChallengePanel, [reward] {
      DataManager::Instance().coin = AddToCount(DataManager::Instance().coin, reward);
      (void)DataManager::SaveProgress();  // the doubled gold arrives after the win was saved
      LogEvent("gold_earned", {{"quantity", int64_t{reward}},
                               {"location", std::string("double_gold")},
                               {"level", int64_t{CurrentLevelId()}}});
    });
  } else {
    ChallengeWinPopup::Instance().Show(reward, openChallengePanel);
  }
}

void GameController::MoveOnAfterNormalWin() {
  const int unlockLevel = LevelUnlockChallenge();
  // The level id has already moved on, so this compares the level about to be played. The saved
  // flag makes the branch run once per player.
  if (!DataManager::Instance().didShowChallengeTutorial && CurrentLevelId() >= unlockLevel) {
    // The challenges were just reached: the unlocked panel shows over the next level.
    LevelController::FinishLevel(false, false);
    DataManager::Instance().didShowChallengeTutorial = true;
    StartRoutine(ChallengeUnlockedPanelRoutine());
    LevelController::FinishLevel(true, false);
    return;
  }
  const std::vector<int>& askAt = ApplicationController::Instance()->levelShowPopupAskForChallenges;
  // The list also refers to the id after the win: an entry of 15 asks when level 15 is next.
  const bool askHere = std::find(askAt.begin(), askAt.end(), CurrentLevelId()) != askAt.end();
  const std::optional<ChallengeInvitation::Request> offer =
      askHere ? FindChallengeToOffer(content_.levelDatabase, CurrentLevelId(), unlockLevel) : std::nullopt;
  if (!offer) {
    LevelController::FinishLevel(true, false);
    return;
  }
  LevelController::FinishLevel(false, false);
  Ref<GameController> self = this;
  const int found = offer->challengeIndex;
  const bool foundEasy = offer->useChallengeEasy;
  // One callback goes on to the next normal level and the other enters the offered challenge.
  // Until one of them runs, the session stays with the finished level.
  ChallengeInvitation::Instance().Show(
      *offer, [] { LevelController::FinishLevel(true, false); },
      [self, found, foundEasy] {
        if (self) self->SwitchToChallengeMode(found, foundEasy);
      });
}

Routine GameController::ChallengeUnlockedPanelRoutine() {
  CanvasGroup* panel = screens_.challengeUnlockedPanel.get();
  if (!panel) co_return;
  Ref<CanvasGroup> panelRef = panel;
  // Made transparent before it is activated, so it does not flash up at full strength for a frame.
  panel->alpha = 0;
  panel->gameObject()->SetActive(true);
  Tween::Fade(panel, [panelRef] { return panelRef ? panelRef->alpha : 0.0f; },
              [panelRef](float alpha) {
                if (panelRef) panelRef->alpha = alpha;
              },
              1.0f, kPanelFadeSeconds);
  // A tap on a full-screen ad must not dismiss the panel beneath it.
  const WaitUntil pressed{[] { return Input::PointerDownThisFrame() && !FullScreenAdFlag::IsShowing(); }};
  co_await pressed;
  // The wait has no time limit, so the panel may have been destroyed before the tap came.
  if (!panelRef) co_return;
  Tween::Fade(panelRef.get(), [panelRef] { return panelRef ? panelRef->alpha : 0.0f; },
              [panelRef](float alpha) {
                if (panelRef) panelRef->alpha = alpha;
              },
              0.0f, kPanelFadeSeconds)
      .OnComplete([panelRef] {
        // Deactivated only when the fade is done; doing it earlier would cut the fade short.
        if (panelRef) panelRef->gameObject()->SetActive(false);
      });
}

void GameController::FinishLevel() {
  // From here until the next level starts, PlayOwnLevel is refused.
  WinStage = true;
  SessionFeedback::FinishVibration();
  counters.countingTime = false;
  counters.isGameEnded = true;
  Log::Info("level {} finished after {} s", IsChallengeMode() ? currentChallengeId : CurrentLevelId(),
            Time::time() - counters.startGameTime);
}

void GameController::CalculateNextLevel() {
  // In a challenge only the record changes. Neither the challenge position nor the normal level
  // ids move, so the player returns to the same normal level later.
  if (IsChallengeMode()) {
    // A challenge won with the destroy-car power-up alone took no move; it still counts as cleared.
    ChallengeRecord(gameMode == GameMode::ChallengeEasy, currentChallengeId).moveUsed = std::max(counters.moveUsed, 1);
    return;
  }
  const int levelsCount = content_.levelDatabase ? content_.levelDatabase->LevelsCount() : 0;
  const NormalLevelPosition next = LevelChoice::NextAfterWin(
      {CurrentLevelId(), ActualLevelId()}, levelsCount, [this](int low, int high) { return RandomInRange(low, high); });
  // The two ids are stored separately: CurrentLevelId is the number used for unlocks and
  // analytics, ActualLevelId the one looked up in the database, and LevelChoice may set them
  // apart.
  CurrentLevelId() = next.CurrentLevelId;
  ActualLevelId() = next.ActualLevelId;
}

void GameController::CheckNewChallengeUnlockedAndShowToast() {
  if (IsChallengeMode()) return;
  const int unlockLevel = LevelUnlockChallenge();
  // Tested only on multiples of the unlock level; the first test also keeps the remainder from
  // dividing by zero.
  if (unlockLevel <= 0 || CurrentLevelId() % unlockLevel != 0) return;
  // Five challenges per step: with an unlock level of 10, reaching level 20 needs 20 / 10 × 5 = 10
  // records in either list.
  const size_t needed = size_t(CurrentLevelId() / unlockLevel) * 5;
  const DataManager& record = DataManager::Instance();
  if (record.challengeDatas.size() >= needed || record.challengeEasyDatas.size() >= needed) {
    if (GameUIController* hud = screens_.gameUI.get()) hud->ShowToastNewChallenge();
  }
}

void GameController::SwitchToChallengeMode(int challengeIndex, bool isChallengeEasy) {
  const GameMode mode = isChallengeEasy ? GameMode::ChallengeEasy : GameMode::Challenge;
  const int count = content_.levelDatabase ? int(content_.levelDatabase->LevelsOfMode(mode).size()) : 0;
  // A level fixed by the content is played whatever the index, so the upper bound is then not
  // applied; a negative index is refused in any case. Nothing has been changed yet at this point.
  if (challengeIndex < 0 || (!content_.playOnlyLevel && challengeIndex >= count)) {
    Log::Warning("no challenge {} in the {} list; staying in the current level", challengeIndex,
                 isChallengeEasy ? "easy" : "normal");
    return;
  }
  ChallengeData& record = ChallengeRecord(isChallengeEasy, challengeIndex);
  // Read before the flag is set below. The first visit to a challenge is free, and later ones cost
  // one stamina.
  const bool playedBefore = record.playedForFirstTime;
  gameMode = mode;
  currentChallengeId = challengeIndex;
  // This only reads the lists, so the `record` reference taken above remains valid.
  CheckRedDotChallenge();
  record.playedForFirstTime = true;
  if (playedBefore) DataManager::Instance().energyData.ConsumeStamina(1);
  LevelController::FinishLevel(true, false);
  if (GameUIController* hud = screens_.gameUI.get()) hud->RefreshUINormalOrChallengeMode();
}

void GameController::PlayOwnLevel(const Level* level) {
  // Setting an own level after a win would send TaskDoWhenUserClickNextLevel down the own-level
  // path, and the normal win would not be recorded.
  if (!level || IsChallengeMode() || WinStage) return;
  // Only the pointer is kept, so the level has to stay alive until it is finished.
  ownLevel_ = level;
  Log::Info("playing the player's own level {}", level->name);
  LevelController::FinishLevel(true, false);
}

// Replay and skip.

void GameController::ReplayLevel() {
  // Before the first touch nothing of the level has started, so there is nothing to replay
  // (the cars behind the home screen would bounce out and in, and the start be logged twice).
  if (StartStage) return;
  level_ = GetCurrentLevel();
  LogLevelStart();
  counters.ReplayLevel(level_, Time::time());
  HintController::StopShowHintIfAny();
  // Pressing replay again while the cars are still returning resets the counters but does not
  // start the car animation a second time.
  if (!LevelController::isReplaying) LevelController::ReplayLevel();
  RefreshUI(false);
  // The countdown restarts once the cars are back; meanwhile the timer shows the time to come.
  if (GameUIController* hud = screens_.gameUI.get(); hud && level_ && level_->time > 0)
    hud->SetTimeText(true, level_->time);
  StartRoutine(ReplayRobotsAndTime());
}

Routine GameController::ReplayRobotsAndTime() {
  for (ObstacleController* robot : LevelObjectsSpawner::GetAllRobots()) {
    // Robots are stopped first, or their own movement would compete with the tween that takes them
    // home.
    robot->RobotSetMoving(false);
    Tween::Move(robot->transform(), robot->originalPosition, kRobotReturnSeconds);
  }
  const WaitWhile replaying{[] { return LevelController::isReplaying; }};
  co_await replaying;
  // The full time is given back only once the cars have returned, so the length of the animation
  // does not count against the player.
  if (level_ && level_->time > 0) {
    counters.timeLeft = level_->time;
    counters.tick = 0;
    counters.countingTime = true;
  }
  RefreshUI(false);
  for (ObstacleController* robot : LevelObjectsSpawner::GetAllRobots()) robot->RobotSetMoving(true);
  // Puts the darkness back to what the level asks for, in case it was changed during play.
  if (level_) SetDarkLevel(level_->darkMode);
}

void GameController::SkipLevel() {
  // Neither banks stars nor calls CalculateNextLevel, so skipping does not itself advance the
  // saved level ids.
  LevelController::FinishLevel(true, false);
  FinishLevel();
}

// Dark mode.

void GameController::SetDarkLevel(bool dark) {
  MovingSpotLightController* light = screens_.spotLight.get();
  if (!light) return;  // a scene without the dark overlay (tools, field tests)
  // The lot's size in cells goes along with the switch; without a level it is zero.
  const Vector2 lot = level_ ? Vector2{float(level_->size.x), float(level_->size.y)} : Vector2{0, 0};
  SwitchDarkMode(light, dark ? DarkMode::On : DarkMode::Off, lot, darkFadeTween_);
}

// Analytics of a level start.

void GameController::LogLevelStart() {
  FirebaseInit::SetUserProperty("user_level", std::to_string(CurrentLevelId()));
  FirebaseInit::SetUserProperty("connection", NetworkReachability::IsReachable() ? "online" : "offline");
  // Counts starts rather than levels: a replay adds one as well.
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
  // An own level is described by its own special flag, but the number logged is still the player's
  // normal level.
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
    const gridlot::LevelDatabase* levels = content_.levelDatabase;
    const int count =
        levels ? int(levels->LevelsOfMode(easy ? GameMode::ChallengeEasy : GameMode::Challenge).size()) : 0;
    // The dot needs one challenge that is open and within reach. The first of a list is always
    // open, so any list with entries can light it; once found, both loops stop looking.
    for (int index = 0; index < count && !reached; ++index) {
      reached = IsUnlocked(easy, index) &&
                CurrentLevelId() >= LevelDatabase::levelRequiredForChallengeAtIndex(index, unlockLevel);
    }
  }
  // Set on every check, so the dot also goes out when nothing is within reach.
  if (GameUIController* hud = screens_.gameUI.get()) hud->SetRedDotChallenge(reached);
}

void GameController::CheckRedDotStoreButton() {
  if (GameUIController* hud = screens_.gameUI.get()) hud->RefreshRedDotStoreButton();
}

}  // namespace gridlot
