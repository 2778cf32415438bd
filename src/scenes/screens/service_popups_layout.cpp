/*
 * Builds the persistent service canvas and puts three things on it: the back-key dispatcher, the
 * notice dialog and the toast. BuildServicePopups makes the canvas first, then each helper creates
 * its widgets under that canvas, adds the controller and hands it the widgets it works with.
 * Captions and messages start empty, and both the dialog and the toast start switched off.
 */
#include "scenes/screens/service_popups_layout.h"

#include "platform/engine/game_object.h"
#include "scenes/screens/screen_widgets.h"
#include "ui/popup_notice_controller.h"
#include "ui/press_back_key_controller.h"
#include "ui/toast_manager.h"

namespace gridlot {

namespace {

using namespace screens;

constexpr Vector2 kNoticePanelSize{900, 760};
// Placed at x = -210 and 210, two buttons 380 wide leave a gap of 40 between them and reach 400
// either side of the centre, inside the 900-wide panel.
constexpr Vector2 kPairButtonSize{380, kBigButtonHeight};

PopupNoticeController* BuildNotice(const UiBuilder& parent) {
  PopupFrame frame = MakePopupFrame(parent, "PopupNotice", kNoticePanelSize);
  UiBuilder panel = frame.inside();
  Text* title = panel.MakeText("Title", Anchor::Top, {0, -50}, {800, 110}, "", 64, TextDark());
  title->bold = true;
  title->bestFit = true;
  title->minFontSize = 36;
  Text* message = panel.MakeText("Message", Anchor::Centre, {0, 50}, {800, 320}, "", 54, TextDark());
  message->bestFit = true;
  message->minFontSize = 30;

  // OK and Cancel form a pair. Done sits on the same line and spans -260 to 260, so it overlaps
  // both, and only the pair or Done can usefully be on at one time.
  LabelledButton ok = MakeBigButton(panel, "_buttonOk", Anchor::Bottom, {-210, 70}, kPairButtonSize, "", "button_green");
  LabelledButton cancel =
      MakeBigButton(panel, "_buttonCancel", Anchor::Bottom, {210, 70}, kPairButtonSize, "", "button_grey");
  LabelledButton done = MakeBigButton(panel, "_buttonDone", Anchor::Bottom, {0, 70}, {520, kBigButtonHeight}, "",
                                      "button_green");

  PopupNoticeController* notice = AttachPopup<PopupNoticeController>(frame);
  notice->backButtonHandle = false;  // SelfShow registers the dialog's own back handler
  notice->_title = title;
  notice->_message = message;
  notice->_buttonOk = ok.button;
  notice->_buttonOkTitle = ok.label;
  notice->_buttonCancel = cancel.button;
  notice->_buttonCancelTitle = cancel.label;
  notice->_buttonDone = done.button;
  notice->_buttonDoneTitle = done.label;
  // The listeners capture the controller, so they are added only after AttachPopup has made it. OK
  // and Done share one handler.
  ok.button->onClick.AddListener([notice] { notice->onButtonDoneClick(); });
  done.button->onClick.AddListener([notice] { notice->onButtonDoneClick(); });
  cancel.button->onClick.AddListener([notice] { notice->onButtonCancelClick(); });
  return notice;
}

ToastManager* BuildToast(const UiBuilder& parent) {
  RectTransform* holder = parent.MakeRect("Toasts", Anchor::Stretch, {0, 0}, {0, 0});
  // The manager sits on the holder and not on the toast, so switching the toast off leaves the
  // manager's own object on.
  ToastManager* toasts = holder->gameObject()->AddComponent<ToastManager>();
  Image* toast = UiBuilder(holder).MakePanel("Toast", Anchor::Bottom, {0, 420}, {860, 130},
                                              Color::FromHex(0x000000, 0.75f), "panel_pill");
  // Half the toast's height of 130, which makes the pill's ends full half circles. Change both
  // together.
  toast->sliceBorder = {65, 65, 65, 65};
  toast->raycastTarget = false;  // a toast never blocks a press
  Text* text = UiBuilder(toast).MakeText("Text", Anchor::Stretch, {0, 0}, {-60, -16}, "", 50, TextLight());
  text->bold = true;
  text->bestFit = true;
  text->minFontSize = 28;
  toasts->canvasGroup = UiBuilder::AddGroup(toast, 0.0f);
  toasts->txtToast = text;
  toast->gameObject()->SetActive(false);
  return toasts;
}

}  // namespace

ServicePopups BuildServicePopups(int sortingOrder) {
  ServicePopups services;
  services.canvas = UiBuilder::MakeCanvas("ServiceCanvas", sortingOrder);
  // The dispatcher, the dialog and the toast are all made below this canvas, so keeping it keeps
  // them too.
  GameObject::DontDestroyOnLoad(services.canvas->gameObject());
  UiBuilder canvas(services.canvas);
  services.backKey = GameObject::Create("PressBackKeyController", services.canvas->transform())
                         ->AddComponent<PressBackKeyController>();
  services.notice = BuildNotice(canvas);
  services.toast = BuildToast(canvas);
  return services;
}

}  // namespace gridlot
