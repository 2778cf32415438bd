/*
 * Forwards sounds to the one registered, unowned service; unregistering a service that was
 * replaced leaves the current one alone.
 */
#include "ui/ui_audio.h"

namespace gridlot {

namespace {
UiAudio* g_audio = nullptr;
}

void UiAudio::Register(UiAudio* audio) { g_audio = audio; }

void UiAudio::Unregister(UiAudio* audio) {
  if (g_audio == audio) g_audio = nullptr;
}

void UiAudio::Play(UiSound sound) {
  if (g_audio) g_audio->PlaySound(sound);
}

}  // namespace gridlot
