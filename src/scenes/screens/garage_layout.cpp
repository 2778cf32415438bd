/*
 * Assembles the garage popup and hands the finished widgets to its controller. BuildGarage lays
 * out the header, showroom, missions and skin buttons, then builds the model stage over the
 * showroom's inner area, and only then attaches PopupGarageController and fills its fields. The
 * mission area and the button area cover the same part of the panel, so the buttons start inactive
 * and one area should show at a time. Popup click handlers are added last, because they need the
 * controller, and they reach it through a Ref that is tested before the call.
 */
#include "scenes/screens/garage_layout.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"
#include "scenes/screens/model_stage.h"
#include "scenes/screens/screen_widgets.h"
#include "scenes/visuals/garage_piece_model.h"
#include "ui/mission_row_controller.h"
#include "ui/popup_garage_controller.h"
#include "ui/progress_bar_controller.h"

namespace gridlot {

namespace {

using namespace screens;

constexpr Vector2 kPanelSize{980, 1680};
constexpr Vector2 kRowSize{900, 126};
// Six rows take 6 * (126 + 10) = 816. The mission area starts 860 below the panel's top, so it
// ends at 1676 of 1680; a taller row or a wider gap would run off the panel.
constexpr float kRowGap = 10;

// Fireworks when the stage is switched on for them.
class PlayOnEnable : public Component {
 public:
  // Assigned after the component has been added, so OnEnable tests it and does nothing while it is
  // empty.
  Ref<ParticleSystem> particles;
  void OnEnable() override {
    if (ParticleSystem* system = particles.get()) system->Play();
  }
};

// A one-line text that shrinks instead of wrapping. The lower limit is half the given size, so 50
// may go down to 25 and 28 to 14.
Text* MakeCaption(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position, Vector2 size, int fontSize,
                  Color color) {
  Text* text = where.MakeText(std::move(name), anchor, position, size, "", fontSize, color);
  text->bold = true;
  text->wrap = false;
  text->bestFit = true;
  text->minFontSize = fontSize / 2;
  return text;
}

// The controller sits on the slider's own object and the caption is stretched over the bar, so
// moving or hiding that one object takes all three along.
ProgressBarController* MakeProgressBar(const UiBuilder& where, std::string name, Anchor anchor, Vector2 position,
                                       Vector2 size, int fontSize) {
  Slider* bar =
      where.MakeSlider(std::move(name), anchor, position, size, Color::FromHex(0xe3e7ef), Color::FromHex(0x43b649), 6);
  bar->gameObject()->GetComponent<Image>()->sprite = "bar_background";
  ProgressBarController* progress = bar->gameObject()->AddComponent<ProgressBarController>();
  progress->slider = bar;
  Text* caption = MakeCaption(UiBuilder(bar), "txtProgress", Anchor::Stretch, {0, 0}, {0, 0}, fontSize, TextLight());
  caption->outline = true;
  progress->txtProgress = caption;
  return progress;
}

MissionRowController* MakeMissionRow(const UiBuilder& list, int index) {
  // Lower rows get more negative offsets: row 0 is at 0, row 1 at -136 and row 5 at -680.
  const float y = -(kRowSize.y + kRowGap) * float(index);
  Image* row = list.MakePanel("MissionRow", Anchor::Top, {0, y}, kRowSize, Color::FromHex(0xf2f5fa), "panel_rounded");
  row->sliceBorder = {30, 30, 30, 30};
  row->raycastTarget = false;
  UiBuilder inside(row);
  MissionRowController* controller = row->gameObject()->AddComponent<MissionRowController>();
  // The description ends at 30 + 580 = 610 and the progress bar at 590. The claim button begins at
  // 900 - 24 - 240 = 636, so the left column can grow by at most 26 before it touches the button.
  Text* description =
      inside.MakeText("txtMissionDescription", Anchor::TopLeft, {30, -10}, {580, 56}, "", 40, TextDark());
  description->bold = true;
  description->wrap = false;
  description->bestFit = true;
  description->minFontSize = 26;
  description->alignment = TextAnchor::MiddleLeft;
  controller->txtMissionDescription = description;
  controller->missionProgress = MakeProgressBar(inside, "missionProgress", Anchor::BottomLeft, {30, 14}, {560, 38}, 28);

  LabelledButton claim =
      MakeBigButton(inside, "btnClaim", Anchor::Right, {-24, 0}, {240, 96}, "UI/Claim", "button_green");
  // The best-fit ceiling is set together with the plain size, so both agree on 44.
  claim.label->fontSize = claim.label->maxFontSize = 44;
  // The handler holds a Ref instead of a plain pointer, so a click does nothing once the row is
  // gone.
  Ref<MissionRowController> self = controller;
  claim.button->onClick.AddListener([self] {
    if (self) self->OnClaimClick();
  });
  controller->btnClaim = claim.button;
  controller->redDotOnButtonClaim = MakeRedDot(claim.image, 44);
  // The check mark takes the claim button's place: its centre is 94 + 48 = 142 from the row's
  // right edge, the button's is 24 + 120 = 144. It starts hidden so that the two don't show
  // together.
  controller->btnClaimed =
      MakeIcon(inside, "btnClaimed", Anchor::Right, {-94, 0}, {96, 96}, "icon_check")->gameObject();
  controller->btnClaimed->SetActive(false);
  return controller;
}

// Returns the CanvasGroup and not the rect, because the controller's panelMission and panelButton
// fields take the group. The group applies to everything built under the area.
CanvasGroup* MakeArea(const UiBuilder& panel, std::string name, Vector2 position, Vector2 size) {
  RectTransform* area = panel.MakeRect(std::move(name), Anchor::Top, position, size);
  return UiBuilder::AddGroup(area, 1.0f);
}

}  // namespace

GarageLayout BuildGarage(int sortingOrder) {
  GarageLayout layout;
  layout.canvas = UiBuilder::MakeCanvas("GarageCanvas", sortingOrder);
  PopupFrame frame = MakePopupFrame(UiBuilder(layout.canvas), "PopupGarage", kPanelSize);
  UiBuilder panel = frame.inside();
  // The group is on the popup's panel, so it covers all the widgets built inside the panel; the
  // controller gets it as canvasGroup.
  CanvasGroup* gate = UiBuilder::AddGroup(frame.panel, 1.0f);

  Text* title = MakeLocalisedText(panel, "Title", Anchor::Top, {0, -40}, {560, 110}, "UI/Garage", 72, TextDark());
  title->bestFit = true;
  title->minFontSize = 40;

  Image* coins = panel.MakePanel("CoinPanel", Anchor::TopLeft, {36, -50}, {250, 90}, Color::FromHex(0x1b2a4a, 0.85f),
                                 "panel_pill");
  // Half of the 90 height, which keeps the pill's ends round. Change it along with the height.
  coins->sliceBorder = {45, 45, 45, 45};
  coins->raycastTarget = false;
  MakeIcon(UiBuilder(coins), "Icon", Anchor::Left, {8, 0}, {76, 76}, "icon_coin");
  Text* txtCoin = MakeCaption(UiBuilder(coins), "txtCoin", Anchor::Right, {-20, 0}, {150, 76}, 50, TextLight());

  // The showroom: the model stage draws the piece model over this panel.
  Image* showroom =
      panel.MakePanel("Showroom", Anchor::Top, {0, -170}, {900, 560}, Color::FromHex(0xe6f0ff), "panel_rounded");
  showroom->sliceBorder = {40, 40, 40, 40};
  showroom->raycastTarget = false;
  UiBuilder room(showroom);
  Image* floor = room.MakePanel("Floor", Anchor::Bottom, {0, 40}, {620, 90}, Color::FromHex(0xc9d8ef), "circle");
  floor->raycastTarget = false;
  // Simple stretches the whole circle over 620 by 90, which gives the flat ellipse the model
  // stands on.
  floor->type = Image::Type::Simple;
  // Insets the 900 by 560 showroom to 660 by 500, leaving 120 on each side for the page arrows.
  RectTransform* modelArea = room.MakeRect("ModelArea", Anchor::Stretch, {0, 0}, {-240, -60});

  PopupGarageController* garage = nullptr;
  // The arrows get no handler yet, since the controller they call is attached further down.
  IconButton left = MakeIconButton(room, "btnArrowLeft", Anchor::Left, {20, 0}, "icon_previous");
  IconButton right = MakeIconButton(room, "btnArrowRight", Anchor::Right, {-20, 0}, "icon_next");

  // The bar's left edge is at 40 - 330 = -290, just right of the icon's edge at -340 + 48 = -292.
  // Both are centred 792 below the panel's top, so move them together.
  ProgressBarController* pieces = MakeProgressBar(panel, "carPieceProgress", Anchor::Top, {40, -760}, {660, 64}, 40);
  MakeIcon(panel, "PieceIcon", Anchor::Top, {-340, -744}, {96, 96}, "icon_car_piece");

  // Missions of the page.
  CanvasGroup* missionArea = MakeArea(panel, "panelMission", {0, -860}, {900, 6 * (kRowSize.y + kRowGap)});
  missionArea->gameObject()->AddComponent<MissionPanelController>();
  // The rows and the locked message fill the same area in separate containers, so a page can
  // switch between them with one object each.
  RectTransform* unlocked =
      UiBuilder(missionArea).MakeRect("missionUnlockedContainer", Anchor::Stretch, {0, 0}, {0, 0});
  std::vector<Ref<MissionRowController>> rows;
  // The area's height above is written for six rows, so a change to kGarageMissionRows has to
  // change that height too.
  for (int row = 0; row < kGarageMissionRows; ++row) rows.push_back(MakeMissionRow(UiBuilder(unlocked), row));
  RectTransform* locked =
      UiBuilder(missionArea).MakeRect("missionNotUnlockedContainer", Anchor::Stretch, {0, 0}, {0, 0});
  Text* lockedText = MakeLocalisedText(UiBuilder(locked), "Text", Anchor::Top, {0, -120}, {820, 200},
                                       "UI/Build the car before first", 48, TextDark());
  lockedText->color = Color::FromHex(0x7a8599);
  MakeIcon(UiBuilder(locked), "Lock", Anchor::Top, {0, -340}, {160, 160}, "icon_lock");
  locked->gameObject()->SetActive(false);

  // Buttons of a complete or owned skin.
  CanvasGroup* buttonArea = MakeArea(panel, "panelButton", {0, -900}, {900, 400});
  UiBuilder buttons(buttonArea);
  // Sits 60 lower than Use and Used to make room for its caption, which stands in the 70 units
  // above the button. The button's own label is left for the price.
  LabelledButton unlock = MakeBigButton(buttons, "btnUnlock", Anchor::Top, {0, -100}, {620, 170}, "", "button_green");
  MakeIcon(UiBuilder(unlock.image), "CoinIcon", Anchor::Left, {50, 0}, {100, 100}, "icon_coin");
  unlock.label->rectTransform()->SetOffsetMin({150, 0});
  MakeLocalisedText(UiBuilder(unlock.image), "Caption", Anchor::Top, {0, 70}, {620, 70}, "UI/Unlock", 48, TextDark());
  LabelledButton use = MakeBigButton(buttons, "btnUse", Anchor::Top, {0, -40}, {620, 170}, "UI/Use", "button_blue");
  // Use and Used have the same position and size, so only one of them should be active at a time.
  // Used merely shows a state: it can't be pressed and gets no handler.
  LabelledButton used = MakeBigButton(buttons, "btnUsed", Anchor::Top, {0, -40}, {620, 170}, "UI/Used", "button_grey");
  used.button->interactable = false;
  buttonArea->gameObject()->SetActive(false);

  IconButton close = MakeIconButton(panel, "OnCloseClicked", Anchor::TopRight, {-30, -40}, "icon_close", {}, 110);

  // The stage that draws the model, and the fireworks of a claim.
  layout.stage = ModelStage::Build(modelArea);
  // Parented to the stage's holder, so the stage has to be built first and the position is in the
  // model's space, 1.2 above the holder.
  GameObject* firework = GameObject::Create("firework", &layout.stage->holder->transform());
  firework->transform().SetLocalPosition({0, 1.2f, 0});
  ParticleSystem* sparks = firework->AddComponent<ParticleSystem>(ParticleKind::Fireworks);
  firework->AddComponent<PlayOnEnable>()->particles = sparks;
  // Starts inactive, because the fireworks are played by the change to active. To play them again,
  // the object has to be switched off and on.
  firework->SetActive(false);

  garage = AttachPopup<PopupGarageController>(frame);
  garage->canvasGroup = gate;
  garage->carPlaceHolder = layout.stage->holder;
  garage->carPieceProgress = pieces;
  garage->firework = firework;
  garage->panelMission = missionArea;
  garage->missionUnlockedContainer = unlocked->gameObject();
  garage->missionNotUnlockedContainer = locked->gameObject();
  // Moves the list into the controller; rows must not be used after this.
  garage->missionRowControllers = std::move(rows);
  garage->panelButton = buttonArea;
  garage->txtCoin = txtCoin;
  garage->btnArrowLeft = left.button;
  garage->redDotArrowLeft = MakeRedDot(left.face);
  garage->btnArrowRight = right.button;
  garage->redDotArrowRight = MakeRedDot(right.face);
  garage->btnUse = use.button;
  garage->btnUsed = used.button;
  garage->btnUnlock = unlock.button;
  garage->txtUnlockPrice = unlock.label;
  garage->modelStage = layout.stage->gameObject();
  // The controller calls this with a skin and the parent for the new model, so it needs no direct
  // call to the model builder.
  garage->pieceModelFactory = [](const CarSkinProduct& skin, Transform* parent) {
    return BuildGaragePieceModel(skin, parent);
  };
  Ref<PopupGarageController> self = garage;
  left.button->onClick.AddListener([self] {
    if (self) self->OnArrowLeftClicked();
  });
  right.button->onClick.AddListener([self] {
    if (self) self->OnArrowRightClicked();
  });
  unlock.button->onClick.AddListener([self] {
    if (self) self->OnButtonUnlockClicked();
  });
  use.button->onClick.AddListener([self] {
    if (self) self->OnButtonUseClicked();
  });
  close.button->onClick.AddListener([self] {
    if (self) self->OnCloseClicked();
  });
  layout.garage = garage;
  return layout;
}

}  // namespace gridlot
