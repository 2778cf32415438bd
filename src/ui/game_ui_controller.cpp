/*
 * Drives the in-game HUD: counters, goal, red dots, the layout for normal or challenge play, and
 * the opening of the garage, store, settings and challenge list. Callers push values through the
 * setters; the level and move setters also store them in shown_, so LateUpdate can write the same
 * texts again after a language change. Popups report back through close handlers, which restore
 * the HUD and refresh whatever the popup may have changed. The interactable switch is static and
 * works on whichever HUD group was attached last.
 */
#include "ui/game_ui_controller.h"

#include <string>

#include "app/application_controller.h"
#include "content/game_information.h"
#include "content/level_database.h"
#include "content/movable_object.h"
#include "field/level_objects_spawner.h"
#include "platform/engine/game_object.h"
#include "platform/engine/invoke.h"
#include "platform/engine/screen.h"
#include "platform/engine/tween.h"
#include "platform/services/format.h"
#include "platform/services/log.h"
#include "progress/data_manager.h"
#include "progress/skin_store.h"
#include "ui/localised_text.h"
#include "ui/play_session_calls.h"
#include "ui/ui_audio.h"

namespace gridlot {

// Kept apart from the group, so a value set while no HUD is attached is applied to the next one.
bool GameUIController::interactable_ = true;
Ref<CanvasGroup> GameUIController::switchedGroup_;

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* target = object.get()) target->SetActive(shown);
}

template <class Widget>
void SetShown(const Ref<Widget>& widget, bool shown) {
  if (Widget* target = widget.get()) target->gameObject()->SetActive(shown);
}

RectTransform* RectOf(const Ref<Button>& button) {
  Button* target = button.get();
  return target ? target->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// The singular term below two (0 and 1 both read "move").
std::string MovesText(int moves) { return LocalisedFormat(moves < 2 ? "UI/move X" : "UI/moves X", moves); }

// Replaces a fade still running on the group (the garage closed while the HUD fades out).
TweenHandle FadeGroup(CanvasGroup* group, float to, float seconds) {
  Tween::Kill(group);
  return Tween::Fade(
      group, [group] { return group->alpha; }, [group](float alpha) { group->alpha = alpha; }, to, seconds);
}

}  // namespace

// The interactable switch.

void GameUIController::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (CanvasGroup* group = switchedGroup_.get()) group->interactable = interactable;
}

// Passing null detaches the current group; later calls to SetInteractable then only store the
// value.
void GameUIController::AttachInteractableSwitch(GameUIController* hud) {
  CanvasGroup* group = hud ? hud->canvasGroup.get() : nullptr;
  switchedGroup_ = group;
  if (group) group->interactable = interactable_;
}

// These values outlive any single HUD, so a switch left off would otherwise carry over to the next
// one attached.
void GameUIController::ClearStatics() {
  interactable_ = true;
  switchedGroup_ = nullptr;
}

// First frame and safe area.

void GameUIController::Start() { StartRoutine(FirstFrame()); }

Routine GameUIController::FirstFrame() {
  // The layout can be refreshed before this frame has passed, which is why
  // RefreshUINormalOrChallengeMode also calls TakeSettingPosition.
  co_await WaitForNextFrame{};
  FitSafeArea(safeAreaPanel.get(), false);
  TakeSettingPosition();
  SetShown(btnNext, false);
  SetShown(btnPrevious, false);
}

void GameUIController::TakeSettingPosition() {
  // Taken once. Challenge mode moves the settings button to the challenge button's place, and
  // reading it again then would make that its normal place too.
  if (settingPositionTaken_) return;
  if (RectTransform* setting = RectOf(btnSetting)) {
    btnSettingPosition = setting->anchoredPosition;
    settingPositionTaken_ = true;
  }
}

void GameUIController::FitSafeArea(RectTransform* panel, bool isIos) {
  if (!panel) return;
  panel->Stretch();
  const float width = static_cast<float>(Screen::width());
  const float height = static_cast<float>(Screen::height());
  // Only tall, narrow iOS screens are inset: 1080 x 1920 gives 0.5625 and stays stretched, 1080 x
  // 2340 gives about 0.46 and goes on.
  if (!isIos || width / height >= 0.56f) return;
  const ScreenRect safe = Screen::safeArea();
  const float panelHeight = panel->rect().height;
  Vector2 lower = panel->offsetMin();
  Vector2 upper = panel->offsetMax();
  // Screen pixels become panel units by their share of the height. On a 2000 pixel screen with a
  // safe area from 100 to 1900 and a panel 1000 high, the lower offset is 50 and the upper one 950
  // - 1000 = -50.
  lower.y = panelHeight * (safe.y / height);
  upper.y = panelHeight * ((safe.y + safe.height) / height) - panelHeight;
  panel->SetOffsetMin(lower);
  panel->SetOffsetMax(upper);
}

// Counters.

void GameUIController::LateUpdate() {
  if (!languageWatch_.Changed()) return;
  // The flags in shown_ skip counters that have not been set yet. Moves are replayed without the
  // punch, since the count itself has not changed.
  if (shown_.level) SetLevelText(shown_.gameMode, shown_.levelIndex);
  if (shown_.moves)
    SetMoveUsed(shown_.haveLimitMove, shown_.moveUsed, shown_.maximumMove, shown_.ambulanceMoveLeft,
                shown_.haveAmbulance, false);
}

void GameUIController::SetLevelText(GameMode gameMode, int level) {
  shown_.level = true;
  shown_.gameMode = gameMode;
  shown_.levelIndex = level;
  // Levels count from zero here, so index 0 reads as 1. Both challenge modes share one term.
  const char* term = gameMode != GameMode::NormalLevel ? "UI/CHALLENGE X" : "UI/LEVEL X";
  // Widened so the shown number cannot wrap at the int32 edge.
  if (Text* text = levelText.get()) text->text = LocalisedFormat(term, int64_t{level} + 1);
}

// 125 seconds read 02:05; minutes run past 59 rather than turning into hours.
std::string GameUIController::TimeText(int second) { return FormatComposite("{0:00}:{1:00}", second / 60, second % 60); }

void GameUIController::SetTimeText(bool haveTimeLimit, int second) {
  if (!haveTimeLimit) {
    SetShown(timeBar, false);
    return;
  }
  SetShown(timeBar, true);
  if (Text* text = txtTime.get()) text->text = TimeText(second);
}

// The text for the moves left has an order of precedence: the ambulance's own moves, then the
// level's move limit, then the request to free all cars. If none applies it stays empty and its
// container is hidden. The arguments are stored first, so a language change can repeat the call.
void GameUIController::SetMoveUsed(bool haveLimitMove, int moveUsed, int maximumMove, int ambulanceMoveLeft,
                                   bool haveAmbulance, bool animateText) {
  shown_.moves = true;
  shown_.haveLimitMove = haveLimitMove;
  shown_.moveUsed = moveUsed;
  shown_.maximumMove = maximumMove;
  shown_.ambulanceMoveLeft = ambulanceMoveLeft;
  shown_.haveAmbulance = haveAmbulance;
  const PlaySessionCalls* session = PlaySessionCalls::Instance();
  // This line counts turns taken and comes from the session, not from moveUsed; without a session
  // it reads 0.
  if (Text* text = moveText.get()) text->text = Localised("Moves:") + std::to_string(session ? session->turn() : 0);

  std::string movesLeft;
  if (haveAmbulance) {
    SetShown(ambulance, true);
    if (Text* text = ambulanceText.get()) text->text = "1/1";
    movesLeft = MovesText(ambulanceMoveLeft);
  } else {
    SetShown(ambulance, false);
    if (haveLimitMove) {
      // A limit of 20 with 19 used leaves 1 and the singular term.
      movesLeft = MovesText(maximumMove - moveUsed);
    } else if (session && session->thisLevelHaveAmbulance() && !LevelObjectsSpawner::obstacles.empty()) {
      // Reached only without an ambulance on the field or a move limit, in a level the session
      // marks as having an ambulance and with obstacles still standing.
      movesLeft = Localised("UI/Free All Car");
    }
  }

  Text* text = moveLeftText.get();
  if (text) text->text = movesLeft;
  if (text && (haveAmbulance || haveLimitMove) && animateText) {
    Transform* punched = text->transform();
    // Quick moves can restart the punch before it ends; the old tween is killed so that two do not
    // pull on the same scale.
    Tween::Kill(punched);
    Tween::Scale(punched, kMoveTextPunchScale, kMoveTextPunchSeconds).OnComplete([punched] {
      Tween::Scale(punched, 1.0f, kMoveTextPunchSeconds);
    });
  }
  SetShown(moveLeftContainer, !movesLeft.empty());
}

void GameUIController::SetSpecificCarTypeCount(int id, int levelCount, int currentCount, int conditionCount) {
  // With levelCount 8, currentCount 5 and conditionCount 4, this is 5 + 4 - 8 = 1, shown as 1/4.
  // At 0 the goal still shows 0/4; below that it is hidden.
  const int stillToFree = currentCount + conditionCount - levelCount;
  if (conditionCount <= 0 || stillToFree < 0) {
    SetShown(specificCarType, false);
    return;
  }
  const PlaySessionCalls* session = PlaySessionCalls::Instance();
  const LevelDatabase* database = session ? session->levelDatabase() : nullptr;
  const MovableObject* kind = database ? database->GetMovableObject(id) : nullptr;
  // Without a session, a database or a matching object the count is still shown, and the icon and
  // name keep their earlier content.
  if (kind) {
    ShowGoal(*kind, stillToFree, conditionCount);
    return;
  }
  SetShown(specificCarType, true);
  if (Text* text = specificCarTypeText.get()) {
    text->text = std::to_string(stillToFree) + "/" + std::to_string(conditionCount);
  }
}

void GameUIController::ShowGoal(const MovableObject& kind, int stillToFree, int conditionCount) {
  // Skin 1 stands in when no selectedCarSkinId callback is set.
  if (Image* icon = specificCarTypeIcon.get()) icon->sprite = kind.Icon(selectedCarSkinId ? selectedCarSkinId() : 1);
  if (Text* name = specificCarTypeName.get()) name->text = kind.Name();
  SetShown(specificCarType, true);
  if (Text* text = specificCarTypeText.get()) {
    text->text = std::to_string(stillToFree) + "/" + std::to_string(conditionCount);
  }
}

void GameUIController::HideGoal() { SetShown(specificCarType, false); }

// Red dots and mission.

void GameUIController::RefreshMission() {
  // With no callback set the build button is hidden, the same as when no piece is locked.
  SetShown(btnBuildCar, hasLockedPieceBuiltCarSkin && hasLockedPieceBuiltCarSkin());
  RefreshMissionRedDot();
}

void GameUIController::RefreshMissionRedDot() {
  const DataManager& record = DataManager::Instance();
  bool completedNotReceived = false;
  if (gameInformation && record.missionData && record.missionData->missions) {
    const auto& infos = gameInformation->missionInfos;
    for (const MissionDataItem& mission : *record.missionData->missions) {
      // A saved mission whose index falls outside the configured list is skipped, as its target
      // cannot be looked up.
      if (mission.isReceived || mission.index < 0 || mission.index >= int(infos.size())) continue;
      if (mission.currentValue >= infos[size_t(mission.index)].target) completedNotReceived = true;
    }
  }
  // The marks stay off up to CurrentLevelId 2 even when a reward is waiting, and can first appear
  // at 3.
  const bool shown = completedNotReceived && record.CurrentLevelId > 2;
  SetShown(redDotBuildCarButton, shown);
  SetShown(collectBuildCarButton, shown);
}

void GameUIController::SetRedDotChallenge(bool active) { SetShown(redDotChallenge, active); }

void GameUIController::SetRedDotStoreButton(bool active) { SetShown(redDotStoreButton, active); }

void GameUIController::RefreshRedDotStoreButton() {
  SkinStore& store = SkinStore::Instance();
  const int price = gameInformation ? store.GetCurrentSkinPrice(*gameInformation) : 0;
  // A price of 0 must not count as affordable, or the dot would light for a player with no coins.
  // It can still light below for an unselected product.
  const bool affordable = price > 0 && DataManager::Instance().coin >= price;
  SetRedDotStoreButton(affordable || store.HasNotSelectedProduct());
}

void GameUIController::ShowToastNewChallenge() {
  GameObject* toast = newChallengeToast.get();
  if (!toast) return;
  toast->SetActive(true);
  StopRoutine(newChallengeToastHide_);  // a second toast stays for its own full time
  // The delayed call holds a Ref, so it does nothing if the toast object is destroyed before the
  // time is up.
  Ref<GameObject> shown = toast;
  newChallengeToastHide_ = Invoke(this, [shown] {
    if (GameObject* object = shown.get()) object->SetActive(false);
  }, kNewChallengeToastSeconds);
}

// Mode layout.

void GameUIController::RefreshUINormalOrChallengeMode() {
  TakeSettingPosition();  // before the first frame the authored place is still where it stands
  RectTransform* setting = RectOf(btnSetting);
  if (PlayedGameMode() == GameMode::NormalLevel) {
    SetShown(backOfChallengeMode, false);
    SetShown(starContainer, true);
    SetShown(comboBar, true);
    SetShown(btnChallenge, true);
    if (setting) setting->anchoredPosition = btnSettingPosition;
  } else {
    SetShown(starContainer, false);
    SetShown(comboBar, false);
    SetShown(btnChallenge, false);
    SetShown(backOfChallengeMode, true);
    // The settings button moves into the slot the hidden challenge button leaves; if either is
    // missing it stays put.
    if (RectTransform* challenge = RectOf(btnChallenge); setting && challenge) {
      setting->anchoredPosition = challenge->anchoredPosition;
    }
  }
}

// Challenge list and garage.

void GameUIController::OnChallengeClicked() {
  UiAudio::PlayButtonSound();
  RefreshUINormalOrChallengeMode();
  if (hideChallengeUnlockedPanel) hideChallengeUnlockedPanel();
  ChallengePanelController* panel = challengePanelController.get();
  if (!panel) {
    Log::Warning("GameUIController: no challenge panel to open");
    return;
  }
  panel->Show();
  // Closing the list by its close control leads to LeaveChallengeListClosed, which removes this
  // handler again, so each opening has to install it.
  panel->onCloseClicked = [this] { LeaveChallengeListClosed(); };
}

void GameUIController::LeaveChallengeListClosed() {
  // The session is told first, so the layout refresh below reads the mode that holds after its
  // reaction.
  if (PlaySessionCalls* session = PlaySessionCalls::Instance()) session->OnChallengeListClosed();
  RefreshUINormalOrChallengeMode();
  if (ChallengePanelController* panel = challengePanelController.get()) panel->onCloseClicked = nullptr;
}

void GameUIController::ShowPopupGarage(std::function<void()> onPopupGarageClosed) {
  PopupGarageController* garage = popupGarageController.get();
  if (!garage) {
    Log::Warning("GameUIController: no garage to open");
    return;
  }
  if (CanvasGroup* hud = canvasGroup.get()) {
    FadeGroup(hud, 0.0f, kGarageFadeOutSeconds);
    // Input is cut at once rather than when the fade ends, so a press during the fade cannot reach
    // the HUD buttons.
    hud->interactable = false;
    hud->blocksRaycasts = false;
  }
  garage->Show();
  Ref<CanvasGroup> hudGroup = canvasGroup.get();
  // Undoes the fade and the input lock on the group captured at opening, then runs the caller's
  // callback ahead of the refreshes, so the button and dots also reflect changes the callback
  // makes.
  garage->onClosed = [this, hudGroup, onPopupGarageClosed = std::move(onPopupGarageClosed)] {
    if (CanvasGroup* hud = hudGroup.get()) {
      hud->interactable = true;
      hud->blocksRaycasts = true;
      FadeGroup(hud, 1.0f, kGarageFadeInSeconds);
    }
    if (onPopupGarageClosed) onPopupGarageClosed();
    RefreshMission();  // the button goes once every skin built from pieces is owned; then the red dot
    RefreshRedDotStoreButton();  // coins may have gone on an unlock
  };
}

// Button handlers.

void GameUIController::OnSettingClicked() {
  UiAudio::PlayButtonSound();
  if (PopupBaseController* settings = popupSettingController.get()) settings->Show(nullptr);
}

void GameUIController::OnStoreClicked() {
  UiAudio::PlayButtonSound();
  if (StorePanelController* store = storePanelController.get()) {
    store->Show();
    // Purchases and selections in the store can change whether the dot applies, so it is worked
    // out again on closing.
    store->onClosed = [this] { RefreshRedDotStoreButton(); };
  }
}

void GameUIController::OnBuildCarClicked() {
  ApplicationController::Instance()->LogEvent("build_car_button");
  ShowPopupGarage(nullptr);
}

void GameUIController::OnBackInChallengeClicked() {
  UiAudio::PlayButtonSound();
  // Going back from a challenge reopens the challenge list; the session hears of it only when that
  // list is closed.
  OnChallengeClicked();
}

}  // namespace gridlot
