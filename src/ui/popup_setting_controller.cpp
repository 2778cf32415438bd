/*
 * Turns presses into changes of the audio service and redraws both images from it, so the popup
 * holds no copy of the settings that could drift.
 */
#include "ui/popup_setting_controller.h"

#include "app/application_controller.h"
#include "platform/audio/audio_service.h"
#include "platform/engine/game_object.h"
#include "ui/ui_audio.h"

namespace gridlot {

namespace {

void SetShown(const Ref<Image>& image, bool shown) {
  if (Image* widget = image.get()) widget->gameObject()->SetActive(shown);
}

}  // namespace

void PopupSettingController::Show() { PopupBaseController::Show(nullptr); }

void PopupSettingController::OnEnable() {
  Refresh();
  ApplicationController::Instance()->LogEvent("setting_screen");
}

void PopupSettingController::Refresh() {
  const AudioService& audio = AudioService::Instance();
  // A volume of 0 shows the mute image, 100 hides it.
  SetShown(muteImg, audio.MasterVolume() < 0.5);
  SetShown(disableVibrationImg, !audio.IsVibrationOn());
}

void PopupSettingController::OnSoundClick() {
  AudioService& audio = AudioService::Instance();
  // A volume above 0 drops to 0, and 0 goes to the maximum. The click sound follows the change, so
  // it plays at the new volume.
  audio.SetMasterVolume(audio.MasterVolume() > 0 ? 0 : AudioService::kMaximumVolume);
  UiAudio::PlayButtonSound();
  Refresh();
}

void PopupSettingController::OnVibrationClick() {
  UiAudio::PlayButtonSound();
  AudioService& audio = AudioService::Instance();
  audio.SetVibrationOn(!audio.IsVibrationOn());
  Refresh();
}

}  // namespace gridlot
