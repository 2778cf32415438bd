/*
 * Drives one shared notice that appears either as a one-button message or as a two-button dialog.
 * The two Show overloads set the type, the buttons, the texts and the stored callbacks, then
 * SelfShow registers the back key handler and opens the panel. An answer goes through Close, which
 * removes that handler and gives the chosen callback to Hide. The stored type decides which answer
 * the back key stands for.
 */
#include "ui/popup_notice_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/keep_one_instance.h"
#include "ui/press_back_key_controller.h"

namespace gridlot {

PopupNoticeController* PopupNoticeController::instance_ = nullptr;

namespace {
void SetShown(const Ref<Button>& button, bool shown) {
  if (Button* widget = button.get()) widget->gameObject()->SetActive(shown);
}
void SetLabel(const Ref<Text>& label, const std::string& text) {
  if (Text* widget = label.get()) widget->text = text;
}
}  // namespace

PopupNoticeController* PopupNoticeController::instance() {
  // A hit found by the scene search is returned but not stored, so the search repeats on later
  // calls until instance_ is set.
  if (instance_) return instance_;
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().FindObjectOfType<PopupNoticeController>(true);
}

bool PopupNoticeController::isShowing() {
  PopupNoticeController* notice = instance();
  return notice && notice->gameObject()->activeInHierarchy();
}

void PopupNoticeController::Awake() { KeepOneInstance(this, instance_, registered_); }

void PopupNoticeController::OnDestroy() {
  // A duplicate being destroyed must leave the pointer to the kept instance alone.
  if (instance_ == this) instance_ = nullptr;
}

BackKeyCallback PopupNoticeController::CloseClickCallback() {
  // Built anew for registering and for removing, with the same owner and name both times, because
  // the lambda inside cannot be compared.
  return BackKeyCallback::Bind(this, "onButtonCloseClick", [this] { onButtonCloseClick(); });
}

void PopupNoticeController::SetTexts(const std::string& title, const std::string& message) {
  SetLabel(_title, title);
  SetLabel(_message, message);
}

void PopupNoticeController::Show(const std::string& title, const std::string& message,
                                 const std::string& buttonTitle, std::function<void()> onSubmit,
                                 const std::string& icon) {
  popupType_ = PopupType::Message;
  SetShown(_buttonDone, false);
  SetShown(_buttonOk, false);
  SetShown(_buttonCancel, false);
  SetTexts(title, message);
  SetShown(_buttonDone, true);
  SetLabel(_buttonDoneTitle, buttonTitle);
  onSubmit_ = std::move(onSubmit);
  // A message has no cancel path, so a callback left by an earlier dialog is dropped here.
  onCancel_ = nullptr;
  SelfShow();
}

void PopupNoticeController::Show(const std::string& title, const std::string& message,
                                 const std::string& buttonOkTitle, const std::string& buttonCancelTitle,
                                 std::function<void()> onSubmit, std::function<void()> onCancel) {
  // The type must match the buttons shown: onButtonCloseClick reads it, and a stale Message would
  // make the back key submit a dialog.
  popupType_ = PopupType::Dialog;
  SetShown(_buttonDone, false);
  SetTexts(title, message);
  SetShown(_buttonOk, true);
  SetLabel(_buttonOkTitle, buttonOkTitle);
  SetShown(_buttonCancel, true);
  SetLabel(_buttonCancelTitle, buttonCancelTitle);
  onSubmit_ = std::move(onSubmit);
  onCancel_ = std::move(onCancel);
  SelfShow();
}

void PopupNoticeController::SelfShow() {
  if (PressBackKeyController* backKey = PressBackKeyController::instance()) {
    backKey->RegisterNewCallback(CloseClickCallback());
  }
  PopupBaseController::Show(nullptr);
}

void PopupNoticeController::Close(std::function<void()> action) {
  if (PressBackKeyController* backKey = PressBackKeyController::instance()) {
    backKey->RemoveCurrentCallback(CloseClickCallback());
  }
  // The action taken is the one of the notice being answered, even if another is shown meanwhile.
  Hide([action = std::move(action)] {
    if (action) action();
  }, false);
}

void PopupNoticeController::onButtonDoneClick() { Close(onSubmit_); }

void PopupNoticeController::onButtonCancelClick() { Close(onCancel_); }

void PopupNoticeController::onButtonCloseClick() {
  if (popupType_ == PopupType::Message) {
    onButtonDoneClick();
  } else {
    onButtonCancelClick();
  }
}

}  // namespace gridlot
