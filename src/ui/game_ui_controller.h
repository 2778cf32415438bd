#pragma once
// The HUD over the play field: the level caption, the move, time, ambulance and goal counters,
// the star and combo area, the buttons that open the settings, the challenge list, the store and
// the garage, their red dots, and the new-challenge toast. The game controller pushes values
// into it; it keeps no game state of its own.
//
// What it reads of the play session (mode, turn, the level's ambulance, the level database)
// comes through PlaySessionCalls; besides that it reads the spawner's lists, the player record
// and the catalogue. What other parts answer comes through the hooks below; with a hook unset
// that part of the HUD stays in its default.
//
// Index of game_ui_controller.cpp: first frame and safe area; counters (level, time, moves,
// goal); red dots and mission; mode layout; challenge list and garage; button handlers.
#include <functional>
#include <string>

#include "content/game_mode.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/challenge_panel_controller.h"
#include "ui/localised_text.h"
#include "ui/popup_base_controller.h"
#include "ui/popup_garage_controller.h"
#include "ui/store_panel_controller.h"

namespace gridlot {

class GameInformation;
class MovableObject;

class GameUIController : public Component {
 public:
  static constexpr float kNewChallengeToastSeconds = 4.0f;
  static constexpr float kMoveTextPunchScale = 1.1f;
  static constexpr float kMoveTextPunchSeconds = 0.2f;  // each way
  static constexpr float kGarageFadeOutSeconds = 0.3f;
  static constexpr float kGarageFadeInSeconds = 0.2f;

  Ref<ChallengePanelController> challengePanelController;
  Ref<PopupBaseController> popupSettingController;
  Ref<StorePanelController> storePanelController;
  Ref<CanvasGroup> canvasGroup;  // the whole HUD
  Ref<PopupGarageController> popupGarageController;
  Ref<RectTransform> safeAreaPanel;
  Ref<Button> replayButton;
  Ref<Button> backOfChallengeMode;
  Ref<GameObject> starContainer;
  Ref<GameObject> comboBar;
  Ref<Button> btnSetting;
  Ref<Button> btnChallenge;
  Ref<GameObject> redDotStoreButton;
  Ref<Button> btnNext;
  Ref<Button> btnPrevious;
  Ref<Button> btnBuildCar;
  Ref<GameObject> redDotBuildCarButton;
  Ref<GameObject> collectBuildCarButton;
  Ref<Text> levelText;
  Ref<GameObject> timeBar;
  Ref<Text> txtTime;
  Ref<Text> moveLeftText;
  Ref<GameObject> moveLeftContainer;
  Ref<GameObject> ambulance;
  Ref<Text> ambulanceText;
  Ref<GameObject> specificCarType;
  Ref<Image> specificCarTypeIcon;
  Ref<Text> specificCarTypeText;
  Ref<Text> specificCarTypeName;  // the goal kind's name under its icon; may be absent
  Ref<Text> moveText;
  Ref<GameObject> newChallengeToast;
  Ref<GameObject> redDotChallenge;
  Ref<GameObject> devPanel;
  Vector2 btnSettingPosition{0, 0};  // the settings button's authored place, taken on the first frame

  // The catalogue (mission targets). Unset: no mission counts as completed.
  const GameInformation* gameInformation = nullptr;

  // Hooks the scene wires to the parts that answer them.
  std::function<void()> hideChallengeUnlockedPanel;  // the game controller's challengeUnlockedPanel
  std::function<bool()> hasLockedPieceBuiltCarSkin;  // the skin store: a locked skin built from pieces
  std::function<int()> selectedCarSkinId;            // the skin store's selection; unset: 1

  void SetLevelText(GameMode gameMode, int level);
  void SetTimeText(bool haveTimeLimit, int second);
  void SetMoveUsed(bool haveLimitMove, int moveUsed, int maximumMove, int ambulanceMoveLeft, bool haveAmbulance,
                   bool animateText);
  void SetSpecificCarTypeCount(int id, int levelCount, int currentCount, int conditionCount);
  // The goal pill for a kind: its icon in the worn skin, its name, the cars still to free of the
  // goal's count. A VIP level shows its VIP car this way (1/1 until it is out).
  void ShowGoal(const MovableObject& kind, int stillToFree, int conditionCount);
  void HideGoal();
  void RefreshMission();
  void RefreshMissionRedDot();
  void SetRedDotChallenge(bool active);
  void SetRedDotStoreButton(bool active);
  // The store's red dot: the next skin is affordable, or an owned skin has not been looked at.
  void RefreshRedDotStoreButton();
  void ShowToastNewChallenge();
  void RefreshUINormalOrChallengeMode();
  void OnChallengeClicked();
  void ShowPopupGarage(std::function<void()> onPopupGarageClosed);
  void Show() {}
  void Hide() {}

  void OnSettingClicked();
  void OnStoreClicked();
  void OnBuildCarClicked();
  void OnBackInChallengeClicked();

  void Start() override;
  // A language chosen in the settings shows in the same frame: the counters are written again.
  void LateUpdate() override;

  // The HUD's interactable switch (its canvas group). The switch is kept while no HUD is
  // attached and applied to the HUD attached next; the session attaches its HUD when it starts.
  static void SetInteractable(bool interactable);
  static bool IsInteractable() { return interactable_; }
  static void AttachInteractableSwitch(GameUIController* hud);
  static void ClearStatics();

  // "mm:ss" with at least two digits each: 75 -> "01:15", 600 -> "10:00".
  static std::string TimeText(int second);
  // Stretches the panel over its parent; on iOS screens narrower than 0.56 also fits it into
  // the safe area vertically.
  static void FitSafeArea(RectTransform* panel, bool isIos);

 private:
  Routine FirstFrame();
  // Remembers the settings button's authored place once, before anything moves it.
  void TakeSettingPosition();
  void LeaveChallengeListClosed();

  static bool interactable_;
  static Ref<CanvasGroup> switchedGroup_;

  RoutineHandle newChallengeToastHide_;
  bool settingPositionTaken_ = false;

  // The counters' last values, to write them again in another language.
  struct ShownCounters {
    bool level = false, moves = false;
    GameMode gameMode = GameMode::NormalLevel;
    int levelIndex = 0;
    bool haveLimitMove = false, haveAmbulance = false;
    int moveUsed = 0, maximumMove = 0, ambulanceMoveLeft = 0;
  };
  ShownCounters shown_;
  LanguageWatch languageWatch_;
};

}  // namespace gridlot
