/*
 * Puts four end-of-level popups on one canvas and connects their buttons to their controllers.
 * BuildEndOfLevelPanels makes the canvas, then BuildWin fills the win popup and the BuildOffer
 * template runs three times for the panels that offer a video or giving up. Both builders make the
 * widgets first and attach the controller near the end, when there are pointers to store in it and
 * handlers that can capture it. Texts that a particular controller needs come back from BuildOffer
 * through out parameters and are stored by the caller.
 */
#include "scenes/screens/end_of_level_panels_layout.h"

#include "field/animation_controller.h"
#include "scenes/screens/screen_widgets.h"
#include "ui/hit_robot_panel_controller.h"
#include "ui/localised_text.h"
#include "ui/out_of_move_panel_controller.h"
#include "ui/out_of_time_panel_controller.h"
#include "ui/popup_win_controller.h"

namespace gridlot {

namespace {

using namespace screens;

constexpr Vector2 kWinPanelSize{920, 1160};
constexpr Vector2 kOfferPanelSize{920, 1040};
// The two offer buttons stack from the panel's bottom edge: give-up starts at 70 and video at 250.
// kBigButtonHeight therefore has to stay at or below 180, or the two overlap.
constexpr Vector2 kVideoButtonSize{700, 180};
constexpr Vector2 kGiveUpButtonSize{700, kBigButtonHeight};

// Without a term no LocalisedText is attached, which leaves the text free for a controller to
// write. Best fit may shrink a long title from 72 down to 40.
Text* MakeTitle(const UiBuilder& panel, const std::string& term) {
  Text* title = panel.MakeText("Title", Anchor::Top, {0, -60}, {820, 130}, "", 72, TextDark());
  title->bold = true;
  title->bestFit = true;
  title->minFontSize = 40;
  if (!term.empty()) LocalisedText::Attach(title, term);
  return title;
}

PopupWinController* BuildWin(const UiBuilder& parent, const GameInformation* gameInformation) {
  PopupFrame frame = MakePopupFrame(parent, "PopupWin", kWinPanelSize);
  UiBuilder panel = frame.inside();
  MakeTitle(panel, "UI/Level Complete!");

  // Measured from the top of this 620-high area, the star row ends at 150, the chest at 170 + 260
  // = 430 and the bar at 480 + 80 = 560. Moving one row means checking the next.
  RectTransform* starPanel = panel.MakeRect("StarPanel", Anchor::Top, {0, -210}, {840, 620});
  UiBuilder stars(starPanel);
  MakeIcon(stars, "StarIcon", Anchor::Top, {-90, 0}, {150, 150}, "icon_star");
  Text* starText = stars.MakeText("StarText", Anchor::Top, {100, 0}, {200, 150}, "0", 110, Gold());
  starText->bold = true;
  starText->outline = true;
  starText->outlineColor = Color::FromHex(0x8d5a00, 0.8f);
  Image* chest = MakeIcon(stars, "Chest", Anchor::Top, {0, -170}, {260, 260}, "icon_chest");
  AnimationController* chestAnimation = chest->gameObject()->AddComponent<AnimationController>();
  Slider* bar = stars.MakeSlider("scoreBar", Anchor::Top, {0, -480}, {720, 80}, Color::FromHex(0xe3e7ef), Gold(), 8);
  // Relies on MakeSlider putting the background Image on the slider's own object; the result is
  // used without a null test.
  bar->gameObject()->GetComponent<Image>()->sprite = "bar_background";
  Text* progress = UiBuilder(bar).MakeText("Progress", Anchor::Stretch, {0, 0}, {0, 0}, "", 48, TextLight());
  progress->bold = true;
  progress->outline = true;

  LabelledButton next = MakeBigButton(panel, "nextButton", Anchor::Bottom, {0, 70}, {600, kBigButtonHeight}, "UI/Next",
                                      "button_green");

  PopupWinController* win = AttachPopup<PopupWinController>(frame);
  win->nextButton = next.button;
  win->starPanel = starPanel->gameObject();
  win->starText = starText;
  win->scoreBar = bar;
  win->scoreProgressText = progress;
  win->chest = chest->gameObject();
  win->chestAnimation = chestAnimation;
  win->gameInformation = gameInformation;
  next.button->onClick.AddListener([win] { win->NextOnClick(false); });
  return win;
}

// The title, an icon, the video button (its caption returned) and the give-up button.
template <class Panel>
Panel* BuildOffer(const UiBuilder& parent, const std::string& name, const std::string& titleTerm,
                  const std::string& icon, const std::string& videoTerm, Text** videoCaption, Text** title) {
  // Panel must have OnWatchVideoClicked and OnContinueClicked, because the handlers call them on
  // the concrete type. Both out pointers are written without a test, so callers must pass real
  // addresses even for texts they don't need.
  PopupFrame frame = MakePopupFrame(parent, name, kOfferPanelSize);
  UiBuilder panel = frame.inside();
  *title = MakeTitle(panel, titleTerm);
  MakeIcon(panel, "Icon", Anchor::Top, {0, -230}, {300, 300}, icon);

  LabelledButton video =
      MakeBigButton(panel, "OnWatchVideoClicked", Anchor::Bottom, {0, 250}, kVideoButtonSize, videoTerm, "button_green");
  MakeIcon(UiBuilder(video.image), "VideoIcon", Anchor::Left, {36, 0}, {110, 110}, "icon_video");
  // The icon covers 36 to 146 from the left edge, so a left inset of 150 keeps the caption clear
  // of it.
  video.label->rectTransform()->SetOffsetMin({150, 0});
  *videoCaption = video.label;
  LabelledButton giveUp = MakeBigButton(panel, "OnContinueClicked", Anchor::Bottom, {0, 70}, kGiveUpButtonSize,
                                        "UI/Give up", "button_grey");

  Panel* offer = AttachPopup<Panel>(frame);
  video.button->onClick.AddListener([offer] { offer->OnWatchVideoClicked(); });
  giveUp.button->onClick.AddListener([offer] { offer->OnContinueClicked(); });
  return offer;
}

}  // namespace

EndOfLevelPanels BuildEndOfLevelPanels(const GameInformation* gameInformation, int sortingOrder) {
  EndOfLevelPanels panels;
  panels.canvas = UiBuilder::MakeCanvas("EndOfLevelCanvas", sortingOrder);
  UiBuilder canvas(panels.canvas);
  panels.win = BuildWin(canvas, gameInformation);

  // This controller writes its own title and video caption, so both texts are kept and stored in
  // it.
  Text* extraMoves = nullptr;
  Text* failReason = nullptr;
  panels.outOfMove = BuildOffer<OutOfMovePanelController>(canvas, "OutOfMovePanel", "", "icon_out_of_moves", "",
                                                          &extraMoves, &failReason);
  panels.outOfMove->txtExtraMove = extraMoves;
  panels.outOfMove->txtLevelFailReason = failReason;

  // The next two panels have fixed, localised texts. BuildOffer still needs somewhere to write, so
  // both calls share these variables and the results are dropped.
  Text* unused = nullptr;
  Text* title = nullptr;
  panels.outOfTime = BuildOffer<OutOfTimePanelController>(canvas, "OutOfTimePanel", "UI/Time's up!", "icon_clock",
                                                          "UI/Continue", &unused, &title);
  panels.hitRobot = BuildOffer<HitRobotPanelController>(canvas, "HitRobotPanel", "UI/Hit by a robot!", "icon_robot",
                                                        "UI/Continue", &unused, &title);
  return panels;
}

}  // namespace gridlot
