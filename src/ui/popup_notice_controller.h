#pragma once
// The shared message and confirmation dialog: one instance, kept across scene changes, hidden
// until shown. A Message has one Done button; a Dialog has OK and Cancel. The texts are shown
// as given (callers pass localised texts). The dialog registers its own back handler: the back
// key acts as Done for a Message and as Cancel for a Dialog.
#include <functional>
#include <string>

#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/popup_base_controller.h"

namespace gridlot {

class PopupNoticeController : public PopupBaseController {
 public:
  enum class PopupType {
    Dialog = 0,   // OK and Cancel
    Message = 1,  // one Done button
  };

  // The instance, or the one found in the scene (also while hidden); null when there is none.
  static PopupNoticeController* instance();
  // The instance exists and its panel is on in the scene.
  static bool isShowing();

  Ref<Text> _title;
  Ref<Text> _message;
  Ref<Button> _buttonDone;
  Ref<Text> _buttonDoneTitle;
  Ref<Button> _buttonOk;
  Ref<Text> _buttonOkTitle;
  Ref<Button> _buttonCancel;
  Ref<Text> _buttonCancelTitle;

  // A Message; `icon` (a sprite name) is not shown.
  void Show(const std::string& title, const std::string& message, const std::string& buttonTitle,
            std::function<void()> onSubmit, const std::string& icon = {});
  // A Dialog with OK and Cancel.
  void Show(const std::string& title, const std::string& message, const std::string& buttonOkTitle,
            const std::string& buttonCancelTitle, std::function<void()> onSubmit, std::function<void()> onCancel);
  using PopupBaseController::Show;

  void SelfShow();
  void onButtonDoneClick();    // Done and OK
  void onButtonCancelClick();  // Cancel
  void onButtonCloseClick();   // the back key

  PopupType popupType() const { return popupType_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  BackKeyCallback CloseClickCallback();
  void SetTexts(const std::string& title, const std::string& message);
  void Close(std::function<void()> action);

  static PopupNoticeController* instance_;
  std::function<void()> onSubmit_;
  std::function<void()> onCancel_;
  PopupType popupType_ = PopupType::Message;
  bool registered_ = false;
};

}  // namespace gridlot
