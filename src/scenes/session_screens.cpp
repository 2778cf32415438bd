/*
 * Builds the screens of a play session and connects them to the game controller.
 * BuildSessionScreens calls the layout builders, fills the HUD controller's callbacks and popup
 * links, and gathers the widgets the game drives in one GameScreenRefs, which it hands over at the
 * end with SetScreens. The helpers above it make the smaller overlays: feature panels, tutorial
 * pointer, car picking prompt, challenge notice and confetti. Handlers that need the game or the
 * power-up panel hold a Ref or look up the current instance, and test it before use.
 */
#include "scenes/session_screens.h"

#include <string>

#include "content/content.h"
#include "field/moving_spot_light_controller.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_builder.h"
#include "progress/skin_store.h"
#include "scenes/reward_screens.h"
#include "scenes/screens/challenge_screens_layout.h"
#include "scenes/screens/end_of_level_panels_layout.h"
#include "scenes/screens/garage_layout.h"
#include "scenes/screens/hud_layout.h"
#include "scenes/screens/screen_widgets.h"
#include "scenes/screens/service_popups_layout.h"
#include "scenes/screens/settings_and_rating_layout.h"
#include "scenes/screens/store_layout.h"
#include "scenes/visuals/lighting_visual.h"
#include "session/game_controller.h"
#include "session/hand_pointer_controller.h"
#include "session/hint_controller.h"
#include "session/hint_solver_hooks.h"
#include "session/power_up_pannel_controller.h"
#include "session/tutorial_controller.h"
#include "session/ui_touch_handler.h"
#include "solver/solver2.h"
#include "ui/challenge_panel_controller.h"
#include "ui/game_ui_controller.h"
#include "ui/hit_robot_panel_controller.h"
#include "ui/localised_text.h"
#include "ui/out_of_move_panel_controller.h"
#include "ui/out_of_time_panel_controller.h"
#include "ui/popup_ask_to_play_challenge.h"
#include "ui/popup_challenge_win_controller.h"
#include "ui/popup_setting_controller.h"
#include "ui/popup_win_controller.h"
#include "ui/press_back_key_controller.h"
#include "ui/toast_game_play_controller.h"

namespace gridlot {

namespace {

using namespace screens;

// Canvases with a higher order are drawn on top. These four leave the store, at 22 by default,
// above the confetti and below the challenge notice, while the service popups at 30 stay above
// them all.
constexpr int kFeaturePanelsOrder = 12;
constexpr int kTutorialOrder = 15;
constexpr int kConfettiOrder = 18;
constexpr int kChallengeUnlockedOrder = 25;

// Accepts null and returns null, so a widget the HUD lacks gives an empty reference instead of a
// crash.
RectTransform* RectOf(const Component* widget) {
  return widget ? widget->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// A panel near the top of the screen with one line of text; starts hidden. Takes no presses,
// so the first swipe on the field can dismiss it.
CanvasGroup* MakeFeaturePanel(const UiBuilder& canvas, const std::string& name, const std::string& term,
                              Text** text) {
  Image* panel = canvas.MakePanel(name, Anchor::Top, {0, -620}, {960, 220}, Color::FromHex(0xffffff, 0.95f),
                                  "panel_rounded");
  panel->sliceBorder = {kPanelCornerRadius, kPanelCornerRadius, kPanelCornerRadius, kPanelCornerRadius};
  // Presses are let through twice over: the panel image ignores raycasts here, and the group below
  // blocks none for the panel as a whole.
  panel->raycastTarget = false;
  Text* caption = UiBuilder(panel).MakeText("Text", Anchor::Stretch, {0, 0}, {-60, -30}, "", 52, TextDark());
  caption->bold = true;
  caption->bestFit = true;
  caption->minFontSize = 30;
  // With an empty term no localised text is attached, and the caption stays blank until someone
  // writes to it through the pointer handed back in text.
  if (!term.empty()) LocalisedText::Attach(caption, term);
  if (text) *text = caption;
  CanvasGroup* group = UiBuilder::AddGroup(panel, 0.0f);
  group->interactable = false;
  group->blocksRaycasts = false;
  panel->gameObject()->SetActive(false);
  return group;
}

HandPointerController* MakeHand(const std::string& name) {
  // The object is on while the component is added and is switched off afterwards, the same order
  // as AttachPopup uses.
  GameObject* hand = GameObject::Create(name);
  HandPointerController* pointer = hand->AddComponent<HandPointerController>();
  hand->SetActive(false);
  return pointer;
}

void BindPowerUps(PowerUpPannelController* powerUps, const GameHudLayout& hud, UITouchHandler* touch) {
  powerUps->uITouchHandler = touch;
  powerUps->btnHint = hud.hint.button;
  powerUps->txtHintItemCount = hud.hint.countText;
  powerUps->hintIconPlus = hud.hint.plusBadge;
  powerUps->btnDestroyCar = hud.destroyCar.button;
  powerUps->txtDestroyCarItemCount = hud.destroyCar.countText;
  powerUps->destroyCarIconPlus = hud.destroyCar.plusBadge;
  // Both buttons share this Ref. The power-up controller is tested at each press, so a press after
  // it is gone does nothing.
  Ref<PowerUpPannelController> panel = powerUps;
  hud.hint.button->onClick.AddListener([panel] {
    if (panel) panel->OnClickItemHint();
  });
  hud.destroyCar.button->onClick.AddListener([panel] {
    if (panel) panel->OnClickItemDestroyCar();
  });

  // Added to the HUD canvas after the HUD's own widgets, so the tint lies over them. It is purely
  // visual and stays off until the controller shows it.
  Image* overlay = UiBuilder(hud.canvas).MakePanel("selectCarToDestroyPanel", Anchor::Stretch, {0, 0}, {0, 0},
                                                   Color::FromHex(0x000000, 0.25f));
  overlay->raycastTarget = false;  // the pick is a touch on the field below
  Text* prompt = UiBuilder(overlay).MakeText("Text", Anchor::Top, {0, -640}, {900, 120}, "", 56, TextLight());
  prompt->bold = true;
  prompt->outline = true;
  LocalisedText::Attach(prompt, "UI/Select a car to destroy");
  overlay->gameObject()->SetActive(false);
  powerUps->selectCarToDestroyPanel = overlay;
}

TutorialController* BuildTutorialOverlay(const Content& content) {
  GameObject* holder = GameObject::Create("TutorialController");
  // The controller sits on an object of its own and not on the canvas, so it stays on while the
  // canvas is off and is able to switch it on.
  TutorialController* tutorial = holder->AddComponent<TutorialController>();
  tutorial->database = &content.tutorialDatabase;
  Canvas* canvas = UiBuilder::MakeCanvas("TutorialCanvas", kTutorialOrder);
  tutorial->tutorialCanvas = canvas;
  tutorial->tutorialCanvasRect = RectOf(canvas);
  // Anchored to the bottom left corner, so the pointer's position counts from the canvas origin.
  Image* pointer = UiBuilder(canvas).MakePanel("Pointer", Anchor::BottomLeft, {0, 0}, {160, 160}, Color::White(),
                                               "icon_hand");
  pointer->raycastTarget = false;
  // Fully transparent at first, so switching the canvas on does not by itself show the hand.
  pointer->color.a = 0;
  tutorial->pointerTransform = RectOf(pointer);
  tutorial->pointerImage = pointer;
  canvas->gameObject()->SetActive(false);
  return tutorial;
}

void BuildFeaturePanels(GameScreenRefs& refs) {
  Canvas* canvas = UiBuilder::MakeCanvas("FeaturePanels", kFeaturePanelsOrder);
  UiBuilder panels(canvas);
  // One variable serves all the panels whose text is set later. Each call overwrites it, so its
  // value must be stored in refs before the next call.
  Text* text = nullptr;
  refs.moveLeftTutorialPanel = MakeFeaturePanel(panels, "MoveLeftTutorialPanel", "", &text);
  refs.moveLeftTutorialText = text;
  refs.ambulanceTutorialPanel = MakeFeaturePanel(panels, "AmbulanceTutorialPanel", "", &text);
  refs.ambulanceTutorialText = text;
  refs.timeTutorialPanel = MakeFeaturePanel(panels, "TimeTutorialPanel", "", &text);
  refs.timeTutorialText = text;
  refs.vipTutorialPanel = MakeFeaturePanel(panels, "VipTutorialPanel", "", &text);
  refs.vipTutorialText = text;
  // Panels with a fixed term get their caption from localisation, so no pointer to the text is
  // needed.
  refs.robotTutorialPanel = MakeFeaturePanel(panels, "RobotTutorialPanel", "UI/Robot Tutorial", nullptr);
  refs.redirectingArrowTutorialPanel =
      MakeFeaturePanel(panels, "RedirectingArrowTutorialPanel", "UI/Redirecting Arrow Tutorial", nullptr);
  refs.redGreenBollardTutorial =
      MakeFeaturePanel(panels, "RedGreenBollardTutorial", "UI/Red Green Bollard Tutorial", nullptr);
  refs.specificCarTypeTutorialPanel = MakeFeaturePanel(panels, "SpecificCarTypeTutorialPanel", "", &text);
  refs.specificCarTypeTutorialText = text;
  refs.skinTutorialPanel = MakeFeaturePanel(panels, "SkinTutorialPanel", "", nullptr);
  refs.handPointerController = MakeHand("HandPointer");
  refs.handPointerController2 = MakeHand("HandPointer2");
}

CanvasGroup* BuildChallengeUnlockedPanel() {
  Canvas* canvas = UiBuilder::MakeCanvas("ChallengeUnlocked", kChallengeUnlockedOrder);
  Image* backdrop = UiBuilder(canvas).MakePanel("challengeUnlockedPanel", Anchor::Stretch, {0, 0}, {0, 0}, Backdrop());
  // The group below also blocks no raycasts, so this full-screen backdrop does not stop presses
  // from reaching what lies under it.
  backdrop->raycastTarget = false;  // the press that closes it is read from the pointer itself
  Text* caption = UiBuilder(backdrop).MakeText("Text", Anchor::Centre, {0, 0}, {900, 300}, "", 72, TextLight());
  caption->bold = true;
  LocalisedText::Attach(caption, "UI/Challenges unlocked");
  CanvasGroup* group = UiBuilder::AddGroup(backdrop, 0.0f);
  group->blocksRaycasts = false;
  backdrop->gameObject()->SetActive(false);
  return group;
}

GameObject* BuildConfetti() {
  Canvas* canvas = UiBuilder::MakeCanvas("Confetti", kConfettiOrder);
  UiBuilder confetti(canvas);
  const Color colours[] = {Color::FromHex(0xe53935), Color::FromHex(0xffc107), Color::FromHex(0x43a047),
                           Color::FromHex(0x1e88e5), Color::FromHex(0x8e24aa)};
  // The scatter is computed and not random, so it is the same on each run. Piece 0 lands at (-480,
  // -200) and piece 6 at (-402, -782). Since 173 and 960 share no factor, no two of the 24 pieces
  // have the same x.
  for (int piece = 0; piece < 24; ++piece) {
    const float x = -480.0f + float((piece * 173) % 960);
    const float y = -200.0f - float((piece * 97) % 900);
    // The 5 is the number of entries in the colour array and has to follow it, or the index could
    // run past the end.
    Image* bit = confetti.MakePanel("Piece", Anchor::Top, {x, y}, {26, 40}, colours[piece % 5]);
    bit->raycastTarget = false;
  }
  canvas->gameObject()->SetActive(false);
  return canvas->gameObject();
}

// The challenge panel opens from the HUD; the invitation and the coin popup put themselves in
// use as they are made, and the coin popup's coins fly with the session's coin effect.
ChallengeScreens BindChallengeScreens(GameController& game, const Content& content, GameUIController* gameUI,
                                      GameScreenRefs& refs) {
  ChallengeScreens challenges = BuildChallengeScreens(&content.levelDatabase, &content.gameInformation);
  Ref<GameController> controller = &game;
  // The game is tested before use, but the starting rectangle is not, so callers must pass one.
  // The landed callback is moved on to the coin effect.
  challenges.win->flyCoins = [controller](int count, RectTransform* from, std::function<void()> landed) {
    if (!controller) return;
    controller->ShowEffectCoinFlying(count, from->CanvasPosition(), Vector3{0, 0, 0}, 0, std::move(landed));
  };
  gameUI->challengePanelController = challenges.panel;
  refs.popupChallengeWinController = challenges.win;
  return challenges;
}

}  // namespace

SessionScreens BuildSessionScreens(GameController& game, const Content& content) {
  SessionScreens built;
  // The service popups live across scenes: the desktop bootstrap may have made them already.
  if (!PressBackKeyController::instance()) BuildServicePopups();

  GameScreenRefs refs;
  GameHudLayout hud = BuildGameHud();
  built.gameUI = hud.gameUI;
  hud.gameUI->gameInformation = &content.gameInformation;
  // These two ask the skin store at each call, so the HUD sees the current state and not the one
  // at build time.
  hud.gameUI->hasLockedPieceBuiltCarSkin = [] { return SkinStore::Instance().HasLockedPieceBuiltCarSkin(); };
  hud.gameUI->selectedCarSkinId = [] { return SkinStore::Instance().SelectedCarSkinId(); };
  Ref<GameController> controller = &game;
  // The panel is looked up through the game when the callback runs. It cannot be captured here,
  // because it is built further down and reaches the game only with SetScreens.
  hud.gameUI->hideChallengeUnlockedPanel = [controller] {
    if (!controller) return;
    if (CanvasGroup* panel = controller->screens().challengeUnlockedPanel.get()) panel->gameObject()->SetActive(false);
  };
  GarageLayout garage = BuildGarage();
  StoreLayout store = BuildStore();
  hud.gameUI->popupGarageController = garage.garage;
  hud.gameUI->storePanelController = store.store;
  built.garage = garage.garage;
  built.store = store.store;
  // The replay button is optional; a HUD without one simply gets no handler.
  if (Button* replay = hud.gameUI->replayButton.get()) {
    replay->onClick.AddListener([controller] {
      if (controller) controller->ReplayLevel();
    });
  }
  refs.gameUI = hud.gameUI;
  refs.gamePlayToast = hud.gamePlayToast;
  refs.starText = hud.starText;
  refs.imgStar = hud.imgStar;
  refs.txtCombo = hud.txtCombo;
  refs.comboBar = hud.comboBar;
  refs.theCanvas = RectOf(hud.canvas);
  refs.hintBtn = RectOf(hud.hint.button);
  refs.destroyCarBtn = RectOf(hud.destroyCar.button);
  refs.coinEffectTarget = RectOf(hud.storeButton);  // the HUD shows no coin counter; coins fly to the store

  PowerUpPannelController* powerUps = hud.gameUI->gameObject()->AddComponent<PowerUpPannelController>();
  // The touch handler's instance is read once, at this point, so it has to be set before the
  // screens are built.
  BindPowerUps(powerUps, hud, UITouchHandler::instance);
  refs.powerUpPannelController = powerUps;
  built.powerUps = powerUps;

  EndOfLevelPanels panels = BuildEndOfLevelPanels(&content.gameInformation);
  // Unlike the handlers above, this one looks up the current game controller at the time of the
  // call and does nothing if there is none.
  panels.win->TaskDoWhenUserClickNextLevel = [](bool showInterstitial) {
    if (GameController::instance) GameController::instance->TaskDoWhenUserClickNextLevel(showInterstitial);
  };
  refs.popupWinController = panels.win;
  refs.outOfMovePanelController = panels.outOfMove;
  refs.outOfTimePanelController = panels.outOfTime;
  refs.hitRobotPanelController = panels.hitRobot;
  // Runs once the end-of-level panels are in refs, and is given the same refs as the other
  // binders.
  BindRewardScreens(game, content, refs);
  built.win = panels.win;
  built.outOfMove = panels.outOfMove;
  built.outOfTime = panels.outOfTime;
  built.hitRobot = panels.hitRobot;
  // The settings popup has no canvas of its own; it shares the one of the end-of-level panels and
  // so their sorting order.
  hud.gameUI->popupSettingController = BuildSettingsPopup(UiBuilder(panels.canvas));

  built.challenges = BindChallengeScreens(game, content, hud.gameUI, refs);

  GameObject* marker = GameObject::Create("HintMarker");
  // The marker starts at the hint controller's parked position instead of the origin.
  marker->transform().SetPosition(HintController::kParkedPosition);
  built.hintMarker = marker->AddComponent<HintController>();

  GameObject* solverObject = GameObject::Create("Solver2");
  built.solver = solverObject->AddComponent<Solver2>();
  // The hooks are given the solver by reference, so the component must be made first.
  InstallHintSolverHooks(*built.solver);

  built.tutorial = BuildTutorialOverlay(content);
  BuildFeaturePanels(refs);
  refs.challengeUnlockedPanel = BuildChallengeUnlockedPanel();
  refs.confettiCanvas = BuildConfetti();
  refs.spotLight = AttachLighting();
  // Must stay after all the assignments to refs. It is a local variable, and this call is what
  // passes the collected widgets to the game.
  game.SetScreens(refs);
  return built;
}

}  // namespace gridlot
