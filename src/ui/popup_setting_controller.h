#pragma once
// The settings popup: the sound switch (master volume 0 or 100) and the vibration switch, each
// with an image that shows when it is off. The audio service keeps both across sessions.
// Opened from the HUD; each opening refreshes the images and logs "setting_screen".
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui/popup_base_controller.h"

namespace gridlot {

class PopupSettingController : public PopupBaseController {
 public:
  Ref<Button> btnSound;
  Ref<Button> btnVibration;
  Ref<Image> muteImg;              // shown while the sound is off
  Ref<Image> disableVibrationImg;  // shown while vibration is off

  void Show();
  void Refresh();
  void OnSoundClick();
  void OnVibrationClick();

  // Every way the popup opens (the HUD shows it through the base) refreshes and logs.
  void OnEnable() override;
};

}  // namespace gridlot
