/*
 * Assembles the settings popup, the rate prompt and the house video panel from the shared widgets,
 * and connects their buttons to the controllers. The three builders differ in when the controller
 * is made. Settings adds it last and lets the button handlers reach it through a shared slot,
 * while the other two add it early because their handlers capture it directly. Each builder leaves
 * its screen switched off and returns the controller that the rest of the game talks to.
 */
#include "scenes/screens/settings_and_rating_layout.h"

#include <string>

#include "content/level_database.h"
#include "platform/services/format.h"
#include "platform/services/localisation.h"
#include "scenes/screens/language_row_layout.h"
#include "scenes/screens/screen_widgets.h"
#include "ui/house_video_panel.h"
#include "ui/localised_text.h"
#include "ui/popup_setting_controller.h"
#include "ui/rate_us_manager.h"

namespace gridlot {

namespace {

using namespace screens;

constexpr Vector2 kSettingsPanelSize{860, 1020};
constexpr float kSettingsRowHeight = 200;
// Measured from the top of the panel. With a row height of 200 the rows fall at -230, -430 and
// -630.
constexpr float kSettingsFirstRowY = -230;
constexpr Vector2 kRatePanelSize{920, 1000};
constexpr float kStarSize = 140;
// The distance between star centres, so stars of 140 stand 20 apart.
constexpr float kStarGap = 160;
// An upper limit on the reel; with fewer challenges the reel is simply shorter.
constexpr size_t kReelCards = 8;

// The caption shrinks from 72 down to 40 so that a long translation still fits the 760-wide box.
Text* MakeTitle(const UiBuilder& panel, const std::string& term) {
  Text* title = MakeLocalisedText(panel, "Title", Anchor::Top, {0, -60}, {760, 120}, term, 72, TextDark());
  title->bold = true;
  title->bestFit = true;
  title->minFontSize = 40;
  return title;
}

// One settings row: the round switch on the left with the off slash over it, the caption beside.
IconButton MakeSwitchRow(const UiBuilder& panel, const std::string& name, int row, const std::string& icon,
                         const std::string& term, const std::string& off_name, Image** off_image,
                         std::function<void()> on_click) {
  // Row 0 is at -230 and row 1 at -430. The value is negative because the offset runs downwards
  // from the top anchor.
  const float y = kSettingsFirstRowY - kSettingsRowHeight * float(row);
  RectTransform* row_rect = panel.MakeRect(name + "Row", Anchor::Top, {0, y}, {720, 170});
  UiBuilder row_ui(row_rect);
  // The handler is moved into the button, so on_click must not be used after this line. The off
  // slash is then made as a child of the button, which keeps it over the icon.
  IconButton button = MakeIconButton(row_ui, name, Anchor::Left, {60, 0}, icon, std::move(on_click), 150);
  *off_image = MakeIcon(UiBuilder(button.button), off_name, Anchor::Centre, {0, 0}, {120, 120}, "icon_off_slash");
  Text* caption = MakeLocalisedText(row_ui, "Caption", Anchor::Left, {260, 0}, {440, 120}, term, 60, TextDark());
  caption->bold = true;
  caption->alignment = TextAnchor::MiddleLeft;
  return button;
}

}  // namespace

PopupSettingController* BuildSettingsPopup(const UiBuilder& parent) {
  PopupFrame frame = MakePopupFrame(parent, "PopupSetting", kSettingsPanelSize);
  UiBuilder panel = frame.inside();
  MakeTitle(panel, "UI/Settings");
  PopupSettingController* settings = nullptr;
  // MakeSwitchRow writes the two slash images into these pointers, and they are passed to the
  // controller once it exists.
  Image* mute = nullptr;
  Image* no_vibration = nullptr;
  // The handlers reach the controller through this slot, filled once it exists.
  auto controller = std::make_shared<PopupSettingController*>(nullptr);
  // Each handler copies the shared pointer and not the controller's address, so both the handlers
  // and the assignment further down refer to the same slot. A press while the slot is still null
  // does nothing.
  IconButton sound = MakeSwitchRow(panel, "btnSound", 0, "icon_sound", "UI/Sound", "muteImg", &mute, [controller] {
    if (*controller) (*controller)->OnSoundClick();
  });
  IconButton vibration = MakeSwitchRow(panel, "btnVibration", 1, "icon_vibration", "UI/Vibration",
                                       "disableVibrationImg", &no_vibration, [controller] {
                                         if (*controller) (*controller)->OnVibrationClick();
                                       });
  // The language row takes the place of row 2, at y = -230 - 400 = -630.
  BuildLanguageRow(panel, {0, kSettingsFirstRowY - kSettingsRowHeight * 2});
  // Row 3 is free.
  IconButton close = MakeIconButton(panel, "OnCloseClicked", Anchor::Bottom, {0, 90}, "icon_close", [controller] {
    if (*controller) (*controller)->OnCloseClicked();
  });
  (void)close;

  // Attached after the widgets are in. The slot must be filled right after this, or the sound,
  // vibration and close buttons stay without effect.
  settings = AttachPopup<PopupSettingController>(frame);
  *controller = settings;
  settings->btnSound = sound.button;
  settings->btnVibration = vibration.button;
  settings->muteImg = mute;
  settings->disableVibrationImg = no_vibration;
  return settings;
}

RateUsManager* BuildRatePrompt(const UiBuilder& parent) {
  PopupFrame frame = MakePopupFrame(parent, "RateUs", kRatePanelSize);
  UiBuilder panel = frame.inside();
  MakeTitle(panel, "UI/Rate Us");
  Text* question =
      MakeLocalisedText(panel, "Message", Anchor::Top, {0, -200}, {800, 160}, "UI/Rate Us Message", 52, TextDark());
  question->bestFit = true;
  question->minFontSize = 30;

  // AttachPopup is not used here, because the stars and buttons below need the controller while
  // they are being built. Its steps are done by hand instead: root on, component added, backdrop
  // and content set, and root off again at the end.
  frame.root->SetActive(true);
  RateUsManager* rate = frame.root->AddComponent<RateUsManager>();
  rate->panel = frame.root;
  rate->imgBackground = frame.backdrop;
  rate->panelContent = frame.content;

  RectTransform* row = panel.MakeRect("Stars", Anchor::Top, {0, -370}, {kStarGap * 5, kStarSize});
  for (int i = 0; i < 5; ++i) {
    // Centres the five stars on the row: i = 0 gives -320, i = 2 gives 0 and i = 4 gives 320.
    const Vector2 at{kStarGap * (float(i) - 2.0f), 0};
    LabelledButton made = UiBuilder(row).MakeButton("stars", Anchor::Centre, at, {kStarSize, kStarSize}, "", {},
                                                    Color::White(), "icon_star_empty");
    // Draws the star sprite whole; slicing is meant for panels with a stretchable middle.
    made.image->type = Image::Type::Simple;
    RateAppStarController* star = made.image->gameObject()->AddComponent<RateAppStarController>();
    star->background = made.image;
    // The filled star is a child stretched over the empty one, so it covers it exactly. MakeIcon
    // gives an image that takes no presses, so they still reach the button beneath.
    star->foreground = MakeIcon(UiBuilder(made.image), "Filled", Anchor::Stretch, {0, 0}, {0, 0}, "icon_star");
    made.button->onClick.AddListener([star] { star->OnClick(); });
    // Pushed from left to right, so index 0 in the list is the leftmost star. Keep this order if
    // the loop changes.
    rate->stars.push_back(star);
  }
  LabelledButton submit = MakeBigButton(panel, "btnRate", Anchor::Bottom, {0, 270}, {640, kBigButtonHeight}, "UI/Rate",
                                        "button_green", [rate] { rate->OnButtonSubmitClicked(); });
  rate->btnRate = submit.button;
  MakeBigButton(panel, "OnButtonBackClicked", Anchor::Bottom, {-170, 100}, {300, 130}, "UI/Later", "button_grey",
                [rate] { rate->OnButtonBackClicked(); });
  // Hide is called here as a step of its own after DontRateAgain, so closing the prompt does not
  // depend on what that call does.
  MakeBigButton(panel, "DontRateAgain", Anchor::Bottom, {170, 100}, {300, 130}, "UI/Never", "button_grey", [rate] {
    rate->DontRateAgain();
    rate->Hide();
  });
  // Switched off last, once the controller, its stars and its buttons are complete.
  frame.root->SetActive(false);
  return rate;
}

HouseVideoPanel* BuildHouseVideoPanel(const LevelDatabase& levels, int sortingOrder) {
  Canvas* canvas = UiBuilder::MakeCanvas("HouseVideoCanvas", sortingOrder);
  GameObject::DontDestroyOnLoad(canvas->gameObject());
  // The controller lives on the canvas object, which stays on, while only the screen panel below
  // is switched off. It is made before the widgets because the card and close handlers capture it.
  HouseVideoPanel* video = canvas->gameObject()->AddComponent<HouseVideoPanel>();

  Image* screen = UiBuilder(canvas).MakePanel("HouseVideo", Anchor::Stretch, {0, 0}, {0, 0}, Color::FromHex(0x1b2a4a));
  UiBuilder ui(screen);
  Text* brand = ui.MakeText("Brand", Anchor::Top, {0, -250}, {900, 110}, "", 64, Gold());
  brand->bold = true;
  brand->shadow = true;
  LocalisedText::Attach(brand, "UI/House Video Title");

  LabelledButton card = ui.MakeButton(
      "OnReelClicked", Anchor::Centre, {0, 40}, {820, 900}, "", [video] { video->OnReelClicked(); }, Color::White(),
      "panel_rounded");
  card.image->sliceBorder = {kPanelCornerRadius, kPanelCornerRadius, kPanelCornerRadius, kPanelCornerRadius};
  UiBuilder card_ui(card.image);
  // Icon, title and caption are children of the card at fixed offsets from its top (-110, -520 and
  // -660). The controller gets pointers to them, so one card can present each reel entry in turn.
  Image* icon = MakeIcon(card_ui, "Icon", Anchor::Top, {0, -110}, {360, 360}, "icon_challenge");
  Text* title = card_ui.MakeText("Title", Anchor::Top, {0, -520}, {760, 120}, "", 72, TextDark());
  title->bold = true;
  Text* caption = card_ui.MakeText("Caption", Anchor::Top, {0, -660}, {760, 100}, "", 50, TextDark());
  caption->bestFit = true;
  caption->minFontSize = 30;

  IconButton close =
      MakeIconButton(ui, "btnClose", Anchor::TopLeft, {110, -110}, "icon_close", [video] { video->OnCloseClicked(); });
  // The clock has the size of the close button and mirrors its offset in the opposite corner. It
  // takes no presses.
  Image* clock = UiBuilder(screen).MakePanel("Countdown", Anchor::TopRight, {-110, -110},
                                             {kIconButtonSize, kIconButtonSize}, Color::FromHex(0x000000, 0.45f),
                                             "circle");
  clock->type = Image::Type::Simple;
  clock->raycastTarget = false;
  Text* countdown = UiBuilder(clock).MakeText("txtCountdown", Anchor::Stretch, {0, 0}, {0, 0}, "", 64, TextLight());
  countdown->bold = true;

  video->panel = screen->gameObject();
  video->reelCard = card.image->rectTransform();
  video->reelTitle = title;
  video->reelCaption = caption;
  video->reelIcon = icon;
  video->txtCountdown = countdown;
  video->btnClose = close.button;

  auto& texts = Localisation::Instance();
  const auto& challenges = levels.GetChallenges();
  // Titles and captions are formatted once, here, with the texts available at build time. Card
  // numbers start at 1 while the index starts at 0: i = 0 gives challenge 1 with the challenge
  // icon, i = 1 gives challenge 2 with the car piece icon, and the icons go on alternating.
  for (size_t i = 0; i < challenges.size() && i < kReelCards; ++i) {
    const Level& level = *challenges[i];
    HouseVideoPanel::ReelCard reel_card;
    reel_card.title = FormatComposite(texts.Get("UI/CHALLENGE X"), {FormatArg(int(i) + 1)});
    // The car count is the number of movable objects in the level. The level pointer is
    // dereferenced without a test, so the database must not hold null challenges.
    reel_card.caption =
        FormatComposite(texts.Get("UI/House Video Cars"), {FormatArg(int(level.movableObjects.size()))});
    reel_card.icon = i % 2 == 0 ? "icon_challenge" : "icon_car_piece";
    video->reel.push_back(reel_card);
  }
  // With no challenges the reel still gets one card, so it is never empty when this builder
  // returns.
  if (video->reel.empty()) video->reel.push_back({texts.Get("UI/House Video Title"), "", "icon_challenge"});
  screen->gameObject()->SetActive(false);
  return video;
}

}  // namespace gridlot
