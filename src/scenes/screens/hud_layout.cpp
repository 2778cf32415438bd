/*
 * Builds the in-game HUD as one tree and shares out its widgets. BuildGameHud makes the canvas and
 * a root that carries the CanvasGroup and GameUIController, then a safe area that the region
 * builders fill. The controller has to exist before they run, because they store widgets in it and
 * their click handlers capture it. Widgets tied to a mode or level start inactive, so a new HUD
 * shows just the basic buttons, caption, stars, combo and power-ups until other code switches more
 * on.
 */
#include "scenes/screens/hud_layout.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"
#include "scenes/screens/screen_widgets.h"
#include "ui/game_ui_controller.h"
#include "ui/localised_text.h"
#include "ui/toast_game_play_controller.h"

namespace gridlot {

namespace {

using namespace screens;

// Top-row buttons share the top-centre anchor, so the settings button can take the challenge
// button's place in challenge mode by its anchored position alone.
constexpr float kTopRowY = -30;
// Distances from the screen's middle. Neighbouring buttons are 150 apart, so they must stay
// narrower than that; the caption between the inner ones reaches 220 to each side.
constexpr float kOuterButtonX = 460;
constexpr float kInnerButtonX = 310;

// Keeps a counter on one line: a long value shrinks, down to half the given size (56 to 28),
// instead of wrapping out of its pill.
Text* MakeCounterText(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position, Vector2 size,
                      int fontSize, Color color) {
  Text* text = where.MakeText(std::move(name), anchor, position, size, "", fontSize, color);
  text->bold = true;
  text->wrap = false;
  text->bestFit = true;
  text->minFontSize = fontSize / 2;
  return text;
}

Image* MakePill(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position, Vector2 size, Color color) {
  Image* pill = where.MakePanel(std::move(name), anchor, position, size, color, "panel_pill");
  // A border of half the height keeps the ends round at any width: a pill 100 high gets 50. The
  // width should not be less than the height.
  pill->sliceBorder = {size.y / 2, size.y / 2, size.y / 2, size.y / 2};
  pill->raycastTarget = false;
  return pill;
}

// Adds no click handler; the button is returned with its badges for the caller to connect. It
// starts in the state with a count of 0 and the plus badge hidden.
PowerUpButtonWidgets MakePowerUpButton(const UiBuilder& where, std::string name, Vector2 position,
                                       const std::string& icon) {
  PowerUpButtonWidgets made;
  IconButton button = MakeIconButton(where, std::move(name), Anchor::Bottom, position, icon, {}, 220);
  made.button = button.button;
  made.icon = button.icon;
  UiBuilder onButton(button.face);
  Image* badge = onButton.MakePanel("Count", Anchor::TopRight, {6, 6}, {76, 76}, Color::FromHex(0xff7043), "circle");
  badge->raycastTarget = false;
  badge->type = Image::Type::Simple;
  made.countBadge = badge->gameObject();
  made.countText = MakeCounterText(UiBuilder(badge), "Text", Anchor::Stretch, {0, 0}, {-8, -8}, 44, TextLight());
  made.countText->text = "0";
  // Has the same corner, offset and size as the count badge, so the two replace each other and
  // only one should be active.
  made.plusBadge = MakeIcon(onButton, "Plus", Anchor::TopRight, {6, 6}, {76, 76}, "badge_plus")->gameObject();
  made.plusBadge->SetActive(false);
  return made;
}

// The pieces of the HUD, top to bottom. Each adds its widgets under `area` and hands them to
// the HUD controller `ui` or to the layout `hud` for the HUD's other users.

// Settings / back, replay, caption, store, challenge.
void BuildTopRow(const UiBuilder& area, GameUIController* ui, GameHudLayout& hud) {
  IconButton setting = MakeIconButton(area, "btnSetting", Anchor::Top, {-kOuterButtonX, kTopRowY},
                                          "icon_settings", [ui] { ui->OnSettingClicked(); });
  ui->btnSetting = setting.button;
  // Shares its place with the settings button and starts hidden. Settings has to move or hide
  // before this one is shown, or they cover each other.
  IconButton back = MakeIconButton(area, "backOfChallengeMode", Anchor::Top, {-kOuterButtonX, kTopRowY},
                                       "icon_back", [ui] { ui->OnBackInChallengeClicked(); });
  back.face->gameObject()->SetActive(false);
  ui->backOfChallengeMode = back.button;
  // Gets no handler here; the button is only stored in the controller.
  IconButton replay = MakeIconButton(area, "replayButton", Anchor::Top, {-kInnerButtonX, kTopRowY}, "icon_replay");
  ui->replayButton = replay.button;

  Text* level = area.MakeText("LevelText", Anchor::Top, {0, -40}, {440, 110}, "", 76, TextLight());
  level->bold = true;
  level->wrap = false;
  level->bestFit = true;
  level->minFontSize = 40;
  level->outline = true;
  level->outlineWidth = 5;
  level->outlineColor = Color::FromHex(0x1b2a4a, 0.8f);
  ui->levelText = level;

  // Ownership is split here: clicks and the red dot belong to the HUD controller, while the button
  // itself goes out through the layout.
  IconButton store = MakeIconButton(area, "OnStoreClicked", Anchor::Top, {kInnerButtonX, kTopRowY}, "icon_store",
                                        [ui] { ui->OnStoreClicked(); });
  hud.storeButton = store.button;
  ui->redDotStoreButton = MakeRedDot(store.face);
  IconButton challenge = MakeIconButton(area, "btnChallenge", Anchor::Top, {kOuterButtonX, kTopRowY},
                                            "icon_challenge", [ui] { ui->OnChallengeClicked(); });
  ui->btnChallenge = challenge.button;
  ui->redDotChallenge = MakeRedDot(challenge.face);
}

// The right column: the garage button with its red dot and collect badge.
void BuildGarageButton(const UiBuilder& area, GameUIController* ui) {
  // Placed 160 under the challenge button in the same column, at -190 from the top, and hidden at
  // first together with the badges under it.
  IconButton buildCar = MakeIconButton(area, "btnBuildCar", Anchor::Top, {kOuterButtonX, kTopRowY - 160},
                                           "icon_garage", [ui] { ui->OnBuildCarClicked(); });
  buildCar.face->gameObject()->SetActive(false);
  ui->btnBuildCar = buildCar.button;
  ui->redDotBuildCarButton = MakeRedDot(buildCar.face);
  GameObject* collect =
      MakeIcon(UiBuilder(buildCar.face), "CollectBadge", Anchor::Bottom, {0, -24}, {110, 52}, "badge_collect")
          ->gameObject();
  // Hidden separately from the button, so showing the garage button doesn't bring up the badge as
  // well. The badge hangs 24 below the button's lower edge.
  collect->SetActive(false);
  ui->collectBuildCarButton = collect;
}

// The counters under the caption: moves left, ambulance, time and the goal's car kind.
void BuildCounters(const UiBuilder& area, GameUIController* ui) {
  // The centre pills stack with gaps of 20: moves covers 170 to 270 from the top, time 290 to 380
  // and the goal 400 to 500. A taller pill pushes the ones below it. Each is stored as an object
  // of its own, so it can be shown without the others.
  Image* moves = MakePill(area, "MoveLeftPanel", Anchor::Top, {0, -170}, {420, 100}, Color::White());
  ui->moveLeftContainer = moves->gameObject();
  ui->moveLeftText = MakeCounterText(UiBuilder(moves), "MoveLeftText", Anchor::Stretch, {0, 0}, {-40, -10}, 56,
                                     TextDark());
  moves->gameObject()->SetActive(false);

  // Stands beside the moves pill: that one ends at 210 from the middle and this one starts at 300
  // - 80 = 220.
  Image* ambulance = MakePill(area, "AmbulancePanel", Anchor::Top, {300, -170}, {160, 100}, Color::White());
  MakeIcon(UiBuilder(ambulance), "Icon", Anchor::Left, {12, 0}, {70, 70}, "icon_ambulance");
  ui->ambulanceText = MakeCounterText(UiBuilder(ambulance), "Text", Anchor::Right, {-14, 0}, {70, 70}, 40, TextDark());
  ui->ambulance = ambulance->gameObject();
  ambulance->gameObject()->SetActive(false);

  Image* time = MakePill(area, "TimePanel", Anchor::Top, {0, -290}, {280, 90}, Color::FromHex(0x1b2a4a, 0.75f));
  MakeIcon(UiBuilder(time), "Icon", Anchor::Left, {14, 0}, {64, 64}, "icon_clock");
  ui->txtTime = MakeCounterText(UiBuilder(time), "TimeText", Anchor::Right, {-24, 0}, {170, 80}, 52, TextLight());
  ui->timeBar = time->gameObject();
  time->gameObject()->SetActive(false);

  Image* goal = MakePill(area, "GoalPanel", Anchor::Top, {0, -400}, {280, 100}, Color::White());
  ui->specificCarTypeIcon = MakeIcon(UiBuilder(goal), "CarIcon", Anchor::Left, {16, 0}, {110, 80}, "");
  ui->specificCarTypeText = MakeCounterText(UiBuilder(goal), "Count", Anchor::Right, {-24, 0}, {130, 80}, 52,
                                            TextDark());
  // The kind's name under the pill, in the caption style over the field.
  ui->specificCarTypeName = MakeCounterText(UiBuilder(goal), "KindName", Anchor::Bottom, {0, -44}, {360, 50}, 36,
                                            TextLight());
  ui->specificCarTypeName->outline = true;
  // The kind's name is a child of the pill, so switching this one object shows or hides the icon,
  // count and name together.
  ui->specificCarType = goal->gameObject();
  goal->gameObject()->SetActive(false);
}

// The stars and the combo bar on the left.
void BuildStarsAndCombo(const UiBuilder& area, GameUIController* ui, GameHudLayout& hud) {
  // Spans 180 to 270 from the top, which leaves 15 before the combo area at 285.
  Image* stars = MakePill(area, "StarContainer", Anchor::Top, {-390, -180}, {260, 90}, Color::FromHex(0x1b2a4a, 0.75f));
  hud.imgStar = MakeIcon(UiBuilder(stars), "StarIcon", Anchor::Left, {8, 0}, {80, 80}, "icon_star");
  hud.starText = MakeCounterText(UiBuilder(stars), "StarText", Anchor::Right, {-24, 0}, {140, 80}, 52, TextLight());
  // Gives the counter a value to show before the first update arrives.
  hud.starText->text = "0";
  ui->starContainer = stars->gameObject();

  // The bar takes the top 30 of this 90-high area and the caption the bottom 56, so 4 remain
  // between them.
  RectTransform* comboArea = area.MakeRect("ComboBar", Anchor::Top, {-390, -285}, {260, 90});
  hud.comboBar = UiBuilder(comboArea).MakeSlider("Bar", Anchor::Top, {0, 0}, {260, 30},
                                                 Color::FromHex(0x1b2a4a, 0.6f), Gold(), 5);
  // Sets the start value without calling the slider's listeners, then asks for the redraw
  // explicitly.
  hud.comboBar->SetValueWithoutNotify(0);
  hud.comboBar->UpdateVisuals();
  hud.txtCombo = MakeCounterText(UiBuilder(comboArea), "ComboText", Anchor::Bottom, {0, 0}, {260, 56}, 40, Gold());
  hud.txtCombo->outline = true;
  // The caption pops from its left end, which sits near the screen's left edge: it grows to the
  // right, over the field, instead of off the screen.
  hud.txtCombo->alignment = TextAnchor::MiddleLeft;
  // The caption was anchored by its bottom centre, so its 260 by 56 box ran from -130 to 130 and
  // from 0 to 56. With the pivot at the middle of the left edge, {-130, 28} keeps the box in the
  // same place. If the caption's size changes, these numbers must follow.
  if (RectTransform* combo = hud.txtCombo->gameObject()->GetComponent<RectTransform>()) {
    combo->pivot = {0, 0.5f};
    combo->anchoredPosition = {-130, 28};
  }
  // The controller's comboBar is the whole area, so hiding it hides the bar and the caption; the
  // layout's comboBar is just the slider.
  ui->comboBar = comboArea->gameObject();
}

// The message is fixed and localised, so the controller needs only the object to show or hide.
void BuildNewChallengeToast(const UiBuilder& area, GameUIController* ui) {
  Image* toast = MakePill(area, "NewChallengeToast", Anchor::Top, {0, -540}, {760, 110}, Gold());
  MakeLocalisedText(UiBuilder(toast), "Text", Anchor::Stretch, {0, 0}, {-60, -10}, "UI/New challenge unlocked!", 48,
                    TextDark());
  ui->newChallengeToast = toast->gameObject();
  toast->gameObject()->SetActive(false);
}

// The developer controls, built hidden: the first frame would otherwise show them over the
// destroy-car button.
void BuildDeveloperControls(const UiBuilder& area, GameUIController* ui) {
  // Both are made without click handlers; the controller receives the buttons as fields.
  ui->btnPrevious = MakeIconButton(area, "btnPrevious", Anchor::BottomRight, {-170, 40}, "icon_previous").button;
  ui->btnNext = MakeIconButton(area, "btnNext", Anchor::BottomRight, {-30, 40}, "icon_next").button;
  ui->btnPrevious->gameObject()->SetActive(false);
  ui->btnNext->gameObject()->SetActive(false);
  RectTransform* dev = area.MakeRect("DevPanel", Anchor::BottomLeft, {30, 40}, {300, 120});
  ui->moveText = MakeCounterText(UiBuilder(dev), "MoveText", Anchor::Stretch, {0, 0}, {0, 0}, 40, TextLight());
  ui->moveText->outline = true;
  ui->devPanel = dev->gameObject();
  dev->gameObject()->SetActive(false);
}

// The hint's toast over the field, on the HUD's canvas outside the safe area.
ToastGamePlayController* BuildGamePlayToast(Canvas* canvas) {
  // A child of the canvas and not of the HUD root, so the root's CanvasGroup doesn't affect it:
  // fading the HUD leaves the toast as it is.
  Image* toastBackground = UiBuilder(canvas).MakePanel("GamePlayToast", Anchor::Centre, {0, 260}, {960, 150},
                                                       Color::FromHex(0x000000, 0.8f), "panel_pill");
  toastBackground->sliceBorder = {75, 75, 75, 75};
  toastBackground->raycastTarget = false;
  // The controller sits on the same object that is hidden below, so showing the toast means
  // activating that object.
  ToastGamePlayController* gameToast = toastBackground->gameObject()->AddComponent<ToastGamePlayController>();
  gameToast->ToastBackground = toastBackground;
  Text* toastText = UiBuilder(toastBackground).MakeText("Text", Anchor::Stretch, {0, 0}, {-60, -20}, "", 48,
                                                         TextLight());
  toastText->bold = true;
  toastText->shadow = true;
  gameToast->txtToast = toastText;
  toastBackground->gameObject()->SetActive(false);
  return gameToast;
}

}  // namespace

GameHudLayout BuildGameHud(int sortingOrder) {
  GameHudLayout hud;
  hud.canvas = UiBuilder::MakeCanvas("HudCanvas", sortingOrder);
  RectTransform* root = UiBuilder(hud.canvas).MakeRect("HUD", Anchor::Stretch, {0, 0}, {0, 0});
  CanvasGroup* group = UiBuilder::AddGroup(root, 1.0f);
  // Added before any region is built, since the builders below write to it and capture it in their
  // handlers.
  GameUIController* ui = root->gameObject()->AddComponent<GameUIController>();
  hud.gameUI = ui;
  ui->canvasGroup = group;
  // Starts with no inset. The widgets built in it are anchored to this rect, so resizing it moves
  // the whole HUD except the gameplay toast.
  RectTransform* safeArea = UiBuilder(root).MakeRect("SafeArea", Anchor::Stretch, {0, 0}, {0, 0});
  ui->safeAreaPanel = safeArea;
  const UiBuilder area(safeArea);

  BuildTopRow(area, ui, hud);
  BuildGarageButton(area, ui);
  BuildCounters(area, ui);
  BuildStarsAndCombo(area, ui, hud);
  BuildNewChallengeToast(area, ui);
  // The two power-ups mirror each other about the middle. At 220 wide each covers 60 to 280 on its
  // side, which leaves 120 between them.
  hud.hint = MakePowerUpButton(area, "btnHint", {-170, 70}, "icon_hint");
  hud.destroyCar = MakePowerUpButton(area, "btnDestroyCar", {170, 70}, "icon_destroy_car");
  BuildDeveloperControls(area, ui);
  hud.gamePlayToast = BuildGamePlayToast(hud.canvas);
  return hud;
}

}  // namespace gridlot
