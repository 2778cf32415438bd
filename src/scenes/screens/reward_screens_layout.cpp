/*
 * Builds three popups from the shared widget helpers: the reward popup, the daily reward and the
 * video offer. Each is laid out first, then given its controller, and last has its buttons
 * connected to that controller's handlers. Widgets whose content varies start blank and are handed
 * to the controller as fields. The reward popup is created once and later only given fresh game
 * information, while the other two are built anew on each call and share one canvas.
 */
#include "scenes/screens/reward_screens_layout.h"

#include <string>

#include "content/game_information.h"
#include "platform/engine/game_object.h"
#include "scenes/screens/screen_widgets.h"
#include "ui/daily_premium_reward_controller.h"
#include "ui/localised_text.h"
#include "ui/popup_reward_controller.h"
#include "ui/popup_watch_video_for_reward_controller.h"

namespace gridlot {

namespace {

using namespace screens;

constexpr Vector2 kRewardPanelSize{900, 1180};
constexpr Vector2 kDailyPanelSize{920, 1000};
constexpr Vector2 kOfferPanelSize{900, 1080};
constexpr Vector2 kVideoButtonSize{700, 180};
constexpr Vector2 kWideButtonSize{600, kBigButtonHeight};

// With an empty term the title has no localised text attached and stays blank, which suits a popup
// whose controller is handed the title.
Text* MakeTitle(const UiBuilder& panel, const std::string& term) {
  Text* title = panel.MakeText("txtTitle", Anchor::Top, {0, -60}, {800, 130}, "", 72, TextDark());
  title->bold = true;
  title->bestFit = true;
  title->minFontSize = 40;
  if (!term.empty()) LocalisedText::Attach(title, term);
  return title;
}

// The text starts empty; the caller either fills it at once, as the daily items do, or passes it
// to a controller.
Text* MakeAmount(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position, Vector2 size,
                 int font_size) {
  Text* amount = where.MakeText(std::move(name), anchor, position, size, "", font_size, Gold());
  amount->bold = true;
  amount->outline = true;
  amount->outlineColor = Color::FromHex(0x8d5a00, 0.8f);
  return amount;
}

// A green video button with the video icon before its caption.
LabelledButton MakeVideoButton(const UiBuilder& panel, std::string name, Vector2 position, const std::string& term) {
  LabelledButton video =
      MakeBigButton(panel, std::move(name), Anchor::Bottom, position, kVideoButtonSize, term, "button_green");
  MakeIcon(UiBuilder(video.image), "VideoIcon", Anchor::Left, {36, 0}, {110, 110}, "icon_video");
  // Moves the caption's left edge to 150, past the 110 wide icon placed at 36, so the two do not
  // overlap.
  video.label->rectTransform()->SetOffsetMin({150, 0});
  return video;
}

// One reward in the daily popup: an icon over its amount.
void MakeDailyItem(const UiBuilder& row, float x, const std::string& sprite, const std::string& amount) {
  MakeIcon(row, "Icon", Anchor::Centre, {x, 40}, {200, 200}, sprite);
  MakeAmount(row, "Amount", Anchor::Centre, {x, -120}, {260, 100}, 72)->text = amount;
}

// The fallback serves three cases: no game information, no entry for the item, or an entry with an
// empty sprite name.
std::string ItemSprite(const GameInformation* gameInformation, HelpItemType type, const char* fallback) {
  const HelpItemInfo* info = gameInformation ? gameInformation->FindHelpItemInfo(type) : nullptr;
  return info && !info->sprite.empty() ? info->sprite : fallback;
}

}  // namespace

PopupRewardController* BuildRewardPopup(const GameInformation* gameInformation) {
  // The kept popup gets the caller's pointer, so it does not go on using the one from an earlier
  // build. Its widgets are not rebuilt: the coin icon keeps the sprite chosen the first time.
  if (PopupRewardController* kept = PopupRewardController::Instance()) {
    kept->gameInformation = gameInformation;
    return kept;
  }
  Canvas* canvas = UiBuilder::MakeCanvas("RewardPopupCanvas", kRewardPopupOrder);
  // Marks the whole canvas to survive scene changes; without this the popup would be destroyed
  // with the scene that first built it.
  GameObject::DontDestroyOnLoad(canvas->gameObject());
  PopupFrame frame = MakePopupFrame(UiBuilder(canvas), "PopupReward", kRewardPanelSize);
  UiBuilder panel = frame.inside();
  Text* title = MakeTitle(panel, "");

  // The item and the coins each have a row object of their own, so the controller can switch
  // either one without touching the other.
  RectTransform* item_row = panel.MakeRect("defaultReward", Anchor::Top, {0, -220}, {800, 300});
  UiBuilder item(item_row);
  // Starts without a sprite, as the reward is not known while the popup is being built.
  Image* icon = MakeIcon(item, "imgIcon", Anchor::Centre, {-130, 0}, {280, 280}, "");
  Text* description = MakeAmount(item, "txtDescription", Anchor::Centre, {170, 0}, {340, 160}, 110);

  RectTransform* coin_row = panel.MakeRect("coinReward", Anchor::Top, {0, -540}, {800, 180});
  UiBuilder coins(coin_row);
  Image* coin_icon = MakeIcon(coins, "iconCoin", Anchor::Centre, {-130, 0}, {160, 160},
                              gameInformation ? gameInformation->coinSprite : "icon_coin");
  Text* coin_text = MakeAmount(coins, "coinRewardText", Anchor::Centre, {170, 0}, {340, 140}, 90);

  LabelledButton okay = MakeBigButton(panel, "btnOkay", Anchor::Bottom, {0, 80}, kWideButtonSize, "", "button_green");
  LabelledButton double_reward = MakeVideoButton(panel, "btnDoubleReward", {0, 260}, "UI/Claim x2");
  // Has the same position and size as btnOkay, so showing both at once would stack them. The
  // double reward button sits higher, at 260, clear of either.
  LabelledButton close =
      MakeBigButton(panel, "btnClose", Anchor::Bottom, {0, 80}, kWideButtonSize, "UI/No thanks", "button_grey");

  // Everything below needs this component: first its references are set, then the listeners
  // capture its pointer. The popup and its buttons belong to the same widget tree, which is why a
  // plain pointer is enough.
  PopupRewardController* popup = AttachPopup<PopupRewardController>(frame);
  popup->gameInformation = gameInformation;
  popup->defaultReward = item_row->gameObject();
  popup->imgIcon = icon;
  popup->txtDescription = description;
  popup->coinReward = coin_row->gameObject();
  popup->iconCoin = coin_icon;
  popup->coinRewardText = coin_text;
  popup->txtTitle = title;
  popup->btnOkay = okay.button;
  popup->txtOkay = okay.label;
  popup->btnDoubleReward = double_reward.button;
  popup->btnClose = close.button;
  okay.button->onClick.AddListener([popup] { popup->OnOkayClicked(); });
  // Refusing the doubled reward takes the same path as accepting the plain one, so closing does
  // not need a handler of its own.
  close.button->onClick.AddListener([popup] { popup->OnOkayClicked(); });
  double_reward.button->onClick.AddListener([popup] { popup->OnDoubleRewardClicked(); });
  return popup;
}

// Unlike the reward popup, nothing here is kept between calls: each call creates a canvas and two
// popups, and the canvas is not marked to outlive its scene.
SceneRewardScreens BuildSceneRewardScreens(const GameInformation* gameInformation) {
  SceneRewardScreens built;
  built.canvas = UiBuilder::MakeCanvas("RewardScreens", kSceneRewardScreensOrder);
  UiBuilder canvas(built.canvas);

  {
    PopupFrame frame = MakePopupFrame(canvas, "DailyPremiumReward", kDailyPanelSize);
    UiBuilder panel = frame.inside();
    MakeTitle(panel, "UI/Daily Reward");
    RectTransform* row = panel.MakeRect("Rewards", Anchor::Top, {0, -250}, {840, 420});
    UiBuilder rewards(row);
    // Three columns of 280 fill the 840 wide row, with centres at -280, 0 and 280. The 260 wide
    // amounts fit without touching.
    MakeDailyItem(rewards, -280, ItemSprite(gameInformation, HelpItemType::Hint, "icon_hint"),
                  "x" + std::to_string(DailyPremiumRewardController::kHints));
    // The counts come from the controller's own constants, so changing a constant there changes
    // the text here too.
    MakeDailyItem(rewards, 0, ItemSprite(gameInformation, HelpItemType::DestroyCar, "icon_destroy_car"),
                  "x" + std::to_string(DailyPremiumRewardController::kDestroyCars));
    // Gold is shown as a bare number, while the power-ups carry an "x" before their count.
    MakeDailyItem(rewards, 280, gameInformation ? gameInformation->coinSprite : "icon_coin",
                  std::to_string(DailyPremiumRewardController::kGold));
    LabelledButton receive =
        MakeBigButton(panel, "btnReceive", Anchor::Bottom, {0, 80}, kWideButtonSize, "UI/Receive", "button_green");
    DailyPremiumRewardController* daily = AttachPopup<DailyPremiumRewardController>(frame);
    // The controller needs the button itself as well as the click, so it gets both the reference
    // and the listener.
    daily->btnReceive = receive.button;
    receive.button->onClick.AddListener([daily] { daily->OnReceiveClicked(); });
    built.daily = daily;
  }

  {
    PopupFrame frame = MakePopupFrame(canvas, "PopupWatchVideoForReward", kOfferPanelSize);
    UiBuilder panel = frame.inside();
    MakeTitle(panel, "UI/Free power-up");
    // Icon and quantity stay blank here; the controller receives both, along with the game
    // information.
    Image* icon = MakeIcon(panel, "imgIcon", Anchor::Top, {0, -190}, {260, 260}, "");
    Text* quantity = MakeAmount(panel, "txtQuantity", Anchor::Top, {0, -460}, {400, 140}, 100);
    LabelledButton video = MakeVideoButton(panel, "OnWatchVideoClicked", {0, 260}, "UI/Watch video");
    LabelledButton close =
        MakeBigButton(panel, "OnCloseClicked", Anchor::Bottom, {0, 80}, kWideButtonSize, "UI/No thanks", "button_grey");
    PopupWatchVideoForRewardController* offer = AttachPopup<PopupWatchVideoForRewardController>(frame);
    offer->gameInformation = gameInformation;
    offer->imgIcon = icon;
    offer->txtQuantity = quantity;
    // The lambdas capture the controller by plain pointer, so these buttons must not outlive the
    // popup they sit in.
    video.button->onClick.AddListener([offer] { offer->OnWatchVideoClicked(); });
    close.button->onClick.AddListener([offer] { offer->OnCloseClicked(); });
    built.videoOffer = offer;
  }
  return built;
}

}  // namespace gridlot
