/*
 * Builds the challenge popups in code: the list panel, the heart offer, the invitation to play and
 * the win popup, all on one canvas. Each builder makes a popup frame, fills it with widgets,
 * attaches the controller and hands it the widgets it will update; most texts start empty for that
 * reason. Buttons call their controller through lambdas holding its raw pointer, so the controller
 * has to be attached before those lambdas are made. BuildChallengeScreens calls the builders in
 * turn and links the panel to the heart offer.
 */
#include "scenes/screens/challenge_screens_layout.h"

#include "platform/engine/game_object.h"
#include "scenes/screens/screen_widgets.h"
#include "ui/challenge_panel_cell_controller.h"
#include "ui/challenge_panel_controller.h"
#include "ui/localised_text.h"
#include "ui/popup_ask_to_play_challenge.h"
#include "ui/popup_challenge_win_controller.h"
#include "ui/popup_watch_video_for_heart_controller.h"

namespace gridlot {

namespace {

using namespace screens;

// Sizes are in canvas units. The cells are 100 narrower than the panel, which leaves room for the
// list's own margins on both sides.
constexpr Vector2 kPanelSize{1000, 1720};
constexpr Vector2 kCellSize{900, 190};
constexpr float kCellSpacing = 20;
constexpr Vector2 kTabSize{440, 130};
constexpr Vector2 kOfferPanelSize{920, 1100};
constexpr Vector2 kWinPanelSize{860, 860};
constexpr Vector2 kWideButtonSize{700, kBigButtonHeight};

Color Navy() { return Color::FromHex(0x1b2a4a); }
Color RowColour() { return Color::FromHex(0xf1f4f9); }
Color TabColour() { return Color::FromHex(0xe3e7ef); }
Color Muted() { return Color::FromHex(0x6b7486); }
Color FailedRed() { return Color::FromHex(0xd32f2f); }

Text* MakeTitle(const UiBuilder& panel, const std::string& term) {
  // Narrow enough to keep clear of the close button in the corner, whatever the language.
  Text* title = MakeLocalisedText(panel, "Title", Anchor::Top, {0, -50}, {680, 120}, term, 72, TextDark());
  title->bestFit = true;
  title->minFontSize = 40;
  return title;
}

// For text that a controller fills in later, hence the empty string. It stays on one line and
// shrinks to fit, down to half the font size: 56 may drop to 28.
Text* MakeValue(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position, Vector2 size, int font_size,
                Color color) {
  Text* text = where.MakeText(std::move(name), anchor, position, size, "", font_size, color);
  text->bold = true;
  text->wrap = false;
  text->bestFit = true;
  text->minFontSize = font_size / 2;
  return text;
}

// A face of a cell: a rectangle between the number badge and the play control, off at first.
RectTransform* MakeFace(const UiBuilder& row, std::string name) {
  // With a 900 wide row the badge ends at 150, the face runs from 170 to 630 and the play button
  // starts at 900 - 24 - 230 = 646. Widening one of the three means moving the others.
  RectTransform* face = row.MakeRect(std::move(name), Anchor::Left, {170, 0}, {460, 150});
  face->gameObject()->SetActive(false);
  return face;
}

// A coin with the first-clear reward beside it.
Text* MakeReward(const UiBuilder& face, std::string text_name, Vector2 position) {
  // The text starts 96 after the icon's left edge, which is the icon's 80 plus a gap of 16. From x
  // 10 the pair ends at 10 + 96 + 300 = 406, inside the face's 460.
  MakeIcon(face, "CoinIcon", Anchor::Left, position, {80, 80}, "icon_coin");
  Text* reward =
      MakeValue(face, std::move(text_name), Anchor::Left, {position.x + 96, position.y}, {300, 80}, 56, Gold());
  reward->alignment = TextAnchor::MiddleLeft;
  reward->outline = true;
  reward->outlineColor = Color::FromHex(0x8d5a00, 0.7f);
  return reward;
}

// Makes one complete row: the badge, four faces stacked in the same place and the play button. The
// faces are alternatives and all start hidden, so the row shows no state until its controller
// turns one on. The panel uses this both for its template and for each further row, so a change
// here reaches both.
ChallengePanelCellController* MakeCell(RectTransform* container, const GameInformation* game_information) {
  UiBuilder list(container);
  Image* row =
      list.MakePanel("ChallengePanelCellController", Anchor::Top, {0, 0}, kCellSize, RowColour(), "panel_rounded");
  // Sliced borders as wide as the corner radius keep the rounded corners from stretching with the
  // row.
  row->sliceBorder = {kPanelCornerRadius, kPanelCornerRadius, kPanelCornerRadius, kPanelCornerRadius};
  row->raycastTarget = false;  // drags on a row scroll the list
  ChallengePanelCellController* cell = row->gameObject()->AddComponent<ChallengePanelCellController>();
  cell->gameInformation = game_information;
  UiBuilder in_row(row);

  Image* badge = in_row.MakePanel("NumberBadge", Anchor::Left, {30, 0}, {120, 120}, Navy(), "circle");
  // Draws the circle whole, as slicing is meant for rectangles that stretch.
  badge->type = Image::Type::Simple;
  badge->raycastTarget = false;
  cell->txtName = MakeValue(UiBuilder(badge), "txtName", Anchor::Stretch, {0, 0}, {-20, -20}, 60, TextLight());

  RectTransform* unlocked = MakeFace(in_row, "unlockedContainer");
  cell->unlockedContainer = unlocked->gameObject();
  // The unlocked and failed faces each need their own reward text, since both faces exist at once
  // in the row; hence the two numbered fields.
  cell->txtGoldReward2 = MakeReward(UiBuilder(unlocked), "txtGoldReward2", {10, 0});

  RectTransform* failed = MakeFace(in_row, "failedContainer");
  cell->failedContainer = failed->gameObject();
  Text* try_again = MakeLocalisedText(UiBuilder(failed), "TryAgain", Anchor::TopLeft, {10, -4}, {440, 56},
                                      "UI/Try again", 40, FailedRed());
  try_again->alignment = TextAnchor::MiddleLeft;
  // Lowered by 26 to clear the caption above: in the 150 high face the caption ends at 4 + 56 =
  // 60, and the 80 high reward begins at 75 + 26 - 40 = 61.
  cell->txtGoldReward = MakeReward(UiBuilder(failed), "txtGoldReward", {10, -26});

  RectTransform* cleared = MakeFace(in_row, "clearedContainer");
  cell->clearedContainer = cleared->gameObject();
  MakeIcon(UiBuilder(cleared), "CheckIcon", Anchor::Left, {10, 0}, {90, 90}, "icon_check");
  // Starts at 116 to clear the 90 wide icon at 10, and ends at 456, just inside the face. The
  // locked face below uses the same measures.
  cell->txtMoveLeft = MakeValue(UiBuilder(cleared), "txtMoveLeft", Anchor::Left, {116, 0}, {340, 80}, 48, TextDark());
  cell->txtMoveLeft->alignment = TextAnchor::MiddleLeft;

  RectTransform* locked = MakeFace(in_row, "notUnlockedContainer");
  cell->notUnlockedContainer = locked->gameObject();
  MakeIcon(UiBuilder(locked), "LockIcon", Anchor::Left, {10, 0}, {90, 90}, "icon_lock");
  cell->txtRequireLv = MakeValue(UiBuilder(locked), "txtRequireLv", Anchor::Left, {116, 0}, {340, 80}, 44, Muted());
  cell->txtRequireLv->alignment = TextAnchor::MiddleLeft;

  // The lambda holds this row's own cell, so each row's button starts that row's challenge. The
  // button is a descendant of the cell's object, so the two share a lifetime.
  LabelledButton play = MakeBigButton(in_row, "buttonPlay", Anchor::Right, {-24, 0}, {230, 130}, "UI/Play",
                                      "button_green", [cell] { cell->OnPlayClicked(); });
  cell->buttonPlay = play.button;
  return cell;
}

// The hearts: a pill with the heart, the count and the countdown, and the "+" for a video.
void BuildHearts(const UiBuilder& panel, ChallengePanelController* controller) {
  Image* pill = panel.MakePanel("Hearts", Anchor::Top, {-70, -190}, {560, 110}, Navy(), "panel_pill");
  // Half of the pill's height of 110, which makes both ends full half circles. Changing the height
  // means changing this too.
  pill->sliceBorder = {55, 55, 55, 55};
  pill->raycastTarget = false;
  UiBuilder in_pill(pill);
  MakeIcon(in_pill, "HeartIcon", Anchor::Left, {14, 0}, {96, 96}, "icon_heart");
  controller->txtEnergy = MakeValue(in_pill, "txtEnergy", Anchor::Left, {124, 0}, {170, 80}, 56, TextLight());
  controller->txtEnergy->alignment = TextAnchor::MiddleLeft;
  // Anchored to the right edge, so the countdown covers 326 to 526 of the 560 wide pill and stays
  // clear of the count, which ends at 294.
  controller->txtEnergyCountdown =
      MakeValue(in_pill, "txtEnergyCountdown", Anchor::Right, {-34, 0}, {200, 80}, 52, Gold());
  controller->txtEnergyCountdown->alignment = TextAnchor::MiddleRight;
  MakeIconButton(panel, "OnButtonMoreHeartClicked", Anchor::Top, {290, -180}, "badge_plus",
                 [controller] { controller->OnButtonMoreHeartClicked(); });
}

// Tab i sits at position i from the left: the easy challenges, then the challenges.
void BuildTabs(const UiBuilder& panel, ChallengePanelController* controller) {
  const char* terms[] = {"UI/Easy", "UI/Challenges"};
  for (int tab = 0; tab < 2; ++tab) {
    // The tabs are 440 wide, so centres at -230 and 230 leave a gap of 20 between them and span
    // 900 in all, the same width as the cells.
    const float x = tab == 0 ? -230.0f : 230.0f;
    RectTransform* rect = panel.MakeRect("OnTabClicked", Anchor::Top, {x, -330}, kTabSize);
    const float round = kTabSize.y / 2;
    Image* face = rect->gameObject()->AddComponent<Image>();
    face->color = TabColour();
    face->sprite = "panel_pill";
    face->sliceBorder = {round, round, round, round};
    Button* button = rect->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    // The tab number is captured by value, because the loop variable is gone by the time of a
    // click.
    button->onClick.AddListener([controller, tab] { controller->OnTabClicked(tab); });
    Image* highlight = UiBuilder(rect).MakePanel("tabImages", Anchor::Stretch, {0, 0}, {0, 0}, Gold(), "panel_pill");
    highlight->sliceBorder = face->sliceBorder;
    // The highlight covers the whole tab, so it must let presses through to the button's own face.
    highlight->raycastTarget = false;
    // Pushed in loop order, so an index into tabImages is the same number that OnTabClicked
    // receives.
    controller->tabImages.push_back(highlight->gameObject());
    // Made after the highlight, so the caption is drawn over it.
    Text* caption =
        MakeLocalisedText(UiBuilder(rect), "Caption", Anchor::Stretch, {0, 0}, {-40, -20}, terms[tab], 52, TextDark());
    caption->bestFit = true;  // one line, smaller, in languages with a long word for it
    caption->minFontSize = 26;
    caption->maxFontSize = 52;
  }
}

ChallengePanelController* BuildPanel(const UiBuilder& parent, const LevelDatabase* level_database,
                                     const GameInformation* game_information) {
  PopupFrame frame = MakePopupFrame(parent, "ChallengePanelController", kPanelSize);
  UiBuilder panel = frame.inside();
  MakeTitle(panel, "UI/CHALLENGES");
  // Attached before the close button, hearts, tabs and list are built, as all of them need the
  // controller.
  ChallengePanelController* controller = AttachPopup<ChallengePanelController>(frame);
  controller->levelDatabase = level_database;
  controller->gameInformation = game_information;
  MakeIconButton(panel, "OnCloseClicked", Anchor::TopRight, {-24, -24}, "icon_close",
                 [controller] { controller->OnCloseClicked(); });
  BuildHearts(panel, controller);
  BuildTabs(panel, controller);

  const float list_top = 490, list_bottom = 40;  // below the tabs, whose top edge sits at 330
  // The list is 940 wide and 1720 - 490 - 40 = 1190 high. The horizontal padding of 20 on each
  // side set below brings the inside back to 900, exactly a cell's width.
  ScrollRect* list = panel.MakeScrollList("ChallengeList", Anchor::Top, {0, -list_top},
                                          {kCellSize.x + 40, kPanelSize.y - list_top - list_bottom}, kCellSpacing);
  RectTransform* container = list->content.get();
  container->gameObject()->GetComponent<VerticalLayoutGroup>()->padding = {20, 20, 10, 10};
  container->gameObject()->name = "cellContainer";
  controller->cellContainer = container;
  controller->cellTemplate = MakeCell(container, game_information);
  // The template is a real row in the container, so it has to be hidden or it would show as an
  // extra challenge.
  controller->cellTemplate->gameObject()->SetActive(false);
  // Builds a fresh row instead of copying the template, so its button lambda is bound to the new
  // cell. The catalogue pointer is kept here and must stay valid as long as the panel can make
  // rows.
  controller->instantiateCell = [game_information](RectTransform* where) { return MakeCell(where, game_information); };

  // The hand points with its fingertip, which sits near the top-left of its picture.
  Image* hand = MakeIcon(panel, "tutorialHand", Anchor::Centre, {0, 0}, {170, 170}, "icon_hand");
  // On the 170 wide picture this point lies about 75 from the left and 25 below the top.
  // Positioning the hand therefore puts the fingertip, not the middle, on the target.
  hand->rectTransform()->pivot = {0.44f, 0.85f};
  hand->gameObject()->SetActive(false);
  controller->tutorialHand = hand->rectTransform();
  return controller;
}

PopupWatchVideoForHeartController* BuildHeartOffer(const UiBuilder& parent) {
  PopupFrame frame = MakePopupFrame(parent, "PopupWatchVideoForHeartController", kOfferPanelSize);
  UiBuilder panel = frame.inside();
  MakeTitle(panel, "UI/Get a heart");
  MakeIcon(panel, "HeartIcon", Anchor::Top, {0, -210}, {300, 300}, "icon_heart");
  Text* quantity = MakeValue(panel, "txtQuantity", Anchor::Top, {0, -540}, {400, 140}, 100, TextDark());
  LabelledButton video = MakeBigButton(panel, "OnWatchVideoClicked", Anchor::Bottom, {0, 90}, {700, 180},
                                       "UI/Watch video", "button_green");
  MakeIcon(UiBuilder(video.image), "VideoIcon", Anchor::Left, {36, 0}, {110, 110}, "icon_video");
  // The video icon covers 36 to 146 of the button, so the label's left edge moves to 150 to keep
  // long translations off it.
  video.label->rectTransform()->SetOffsetMin({150, 0});

  PopupWatchVideoForHeartController* offer = AttachPopup<PopupWatchVideoForHeartController>(frame);
  offer->txtQuantity = quantity;
  // Added here and not when the button was made, because the offer did not exist yet at that
  // point.
  video.button->onClick.AddListener([offer] { offer->OnWatchVideoClicked(); });
  MakeIconButton(panel, "OnCloseClicked", Anchor::TopRight, {-24, -24}, "icon_close",
                 [offer] { offer->OnCloseClicked(); });
  return offer;
}

PopupAskToPlayChallenge* BuildAskToPlay(const UiBuilder& parent, const GameInformation* game_information) {
  PopupFrame frame = MakePopupFrame(parent, "PopupAskToPlayChallenge", kOfferPanelSize);
  UiBuilder panel = frame.inside();
  MakeTitle(panel, "UI/Challenge time!");
  MakeIcon(panel, "TrophyIcon", Anchor::Top, {0, -180}, {260, 260}, "icon_challenge");
  Text* challenge = MakeValue(panel, "txtChallenge", Anchor::Top, {0, -460}, {760, 110}, 80, TextDark());
  // A holder 400 wide that keeps coin and amount together in the middle of the panel: the coin
  // takes 40 to 130 and the text 150 to 370.
  RectTransform* reward = panel.MakeRect("Reward", Anchor::Top, {0, -590}, {400, 100});
  MakeIcon(UiBuilder(reward), "CoinIcon", Anchor::Left, {40, 0}, {90, 90}, "icon_coin");
  Text* gold = MakeValue(UiBuilder(reward), "txtGoldReward", Anchor::Left, {150, 0}, {220, 90}, 68, Gold());
  gold->alignment = TextAnchor::MiddleLeft;
  gold->outline = true;
  gold->outlineColor = Color::FromHex(0x8d5a00, 0.7f);

  PopupAskToPlayChallenge* ask = AttachPopup<PopupAskToPlayChallenge>(frame);
  ask->txtChallenge = challenge;
  ask->txtGoldReward = gold;
  ask->gameInformation = game_information;
  MakeBigButton(panel, "OnPlayChallengeClicked", Anchor::Bottom, {0, 250}, kWideButtonSize, "UI/Play", "button_green",
                [ask] { ask->OnPlayChallengeClicked(); });
  // Declining has its own handler, which is the only other way out offered here, as this popup
  // gets no close button in the corner.
  MakeBigButton(panel, "OnPlayLevelClicked", Anchor::Bottom, {0, 70}, kWideButtonSize, "UI/Not now", "button_grey",
                [ask] { ask->OnPlayLevelClicked(); });
  return ask;
}

// No button is made here, so closing the popup is left to its controller. The coin image is handed
// over along with the amount.
PopupChallengeWinController* BuildWin(const UiBuilder& parent, const GameInformation* game_information) {
  PopupFrame frame = MakePopupFrame(parent, "PopupChallengeWinController", kWinPanelSize);
  UiBuilder panel = frame.inside();
  MakeTitle(panel, "UI/Challenge Complete!");
  Image* coin = MakeIcon(panel, "imgGold", Anchor::Top, {0, -210}, {280, 280}, "icon_coin");
  Text* gold = MakeValue(panel, "txtGold", Anchor::Top, {0, -540}, {600, 160}, 120, Gold());
  gold->outline = true;
  gold->outlineWidth = 5;
  gold->outlineColor = Color::FromHex(0x8d5a00, 0.8f);

  PopupChallengeWinController* win = AttachPopup<PopupChallengeWinController>(frame);
  win->txtGold = gold;
  win->imgGold = coin;
  win->gameInformation = game_information;
  return win;
}

}  // namespace

// The two pointers are stored in the controllers, so both objects have to outlive the screens. The
// sorting order applies to the one canvas shared by all four popups.
ChallengeScreens BuildChallengeScreens(const LevelDatabase* level_database, const GameInformation* game_information,
                                       int sorting_order) {
  ChallengeScreens screens;
  screens.canvas = UiBuilder::MakeCanvas("ChallengeCanvas", sorting_order);
  UiBuilder canvas(screens.canvas);
  screens.panel = BuildPanel(canvas, level_database, game_information);
  screens.heartOffer = BuildHeartOffer(canvas);
  // Linked once both exist. The offer is made after the panel on the same canvas, so it is drawn
  // over the panel that opens it.
  screens.panel->popupWatchVideoForHeart = screens.heartOffer;
  screens.askToPlay = BuildAskToPlay(canvas, game_information);
  screens.win = BuildWin(canvas, game_information);
  return screens;
}

}  // namespace gridlot
