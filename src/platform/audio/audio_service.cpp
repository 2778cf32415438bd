/*
 * Connects the game's sound and vibration requests to the mixer, the output backend and the stored
 * settings. Init loads the settings, makes the sounds and picks a backend; from then on PlaySound
 * hands buffers to the mixer, which the device pulls from by itself. A non-null backend is what
 * counts as initialised, so the silent one accepts sounds too. Setting changes take effect first
 * and are then written to the store.
 */
#include "platform/audio/audio_service.h"

#include <algorithm>

#include "platform/audio/sdl_audio_backend.h"
#include "platform/services/log.h"
#include "platform/services/preferences_store.h"

namespace gridlot {

AudioService& AudioService::Instance() {
  static AudioService service;
  return service;
}

AudioService::AudioService() = default;

// Harmless after an explicit Shutdown, as each step there can be repeated.
AudioService::~AudioService() { Shutdown(); }

void AudioService::Init(PreferencesStore* preferences, AudioOutput output) {
  if (IsInitialised()) {
    Log::Warning("Audio: Init called twice; restarting");
    Shutdown();
  }
  preferences_ = preferences;
  if (!preferences_) Log::Warning("Audio: no preferences store; settings last only this session");
  ReloadSettings();
  // Shutdown keeps the bank, so a restart skips the synthesis.
  if (!sounds_) sounds_ = std::make_unique<const SoundBank>(SoundBank::Synthesise());
  mixer_.SetPaused(false);
  warned_not_initialised_ = false;

  if (output == AudioOutput::Device) {
    // Made before the audio device is tried, so controllers can rumble even when sound falls back
    // to silence.
    rumble_ = std::make_unique<SdlRumble>();
    auto opened = SdlAudioBackend::Open(mixer_);
    if (opened) {
      backend_ = std::move(opened).Value();
      Log::Info("Audio: playing through {}", backend_->Name());
      return;
    }
    Log::Info("Audio: {}; sounds are silent", opened.ErrorMessage());
  }
  backend_ = std::make_unique<SilentAudioBackend>();
}

void AudioService::Shutdown() {
  backend_.reset();  // the device stops pulling before the voices go
  rumble_.reset();
  mixer_.StopAll();
  mixer_.SetPaused(false);
  // The store may be destroyed after this; later setting changes stay in memory until the next
  // Init.
  preferences_ = nullptr;
}

std::string AudioService::BackendName() const { return backend_ ? backend_->Name() : std::string(); }

void AudioService::PlaySound(GameSound sound, float pitch) {
  if (!IsInitialised()) {
    // Logged once, then quiet until Init resets the flag, so a repeated early call can't flood the
    // log.
    if (!warned_not_initialised_) Log::Warning("Audio: sound \"{}\" asked for before Init; ignored", GameSoundName(sound));
    warned_not_initialised_ = true;
    return;
  }
  if (master_volume_ == 0 || mixer_.IsPaused()) return;
  mixer_.Play(sounds_->Get(sound), pitch);
}

void AudioService::PlaySound(std::string_view name, float pitch) {
  const std::optional<GameSound> sound = GameSoundFromName(name);
  if (!sound) {
    Log::Warning("Audio: no sound named \"{}\"", name);
    return;
  }
  PlaySound(*sound, pitch);
}

// Loudness follows the square of the slider, which sounds more even than a straight line.
float AudioService::GainOfVolume(int volume) {
  // Volume 50 gives a gain of 0.25, and 100 gives 1.
  const float fraction = float(volume) / float(kMaximumVolume);
  return fraction * fraction;
}

void AudioService::SetMasterVolume(int volume) {
  const int clamped = std::clamp(volume, 0, kMaximumVolume);
  if (clamped != volume) Log::Warning("Audio: volume {} is outside 0..100; using {}", volume, clamped);
  master_volume_ = clamped;
  mixer_.SetMasterGain(GainOfVolume(master_volume_));
  // Dropping the voices means that raising the volume later doesn't bring back the tail of old
  // sounds.
  if (master_volume_ == 0) mixer_.StopAll();
  StoreSettings();
}

void AudioService::SetVibrationOn(bool on) {
  vibration_on_ = on;
  StoreSettings();
}

void AudioService::Vibrate(Vibration kind) {
  if (!vibration_on_) return;
  // Recorded whether or not anything can rumble; the list grows until ClearVibrationRequests.
  vibration_requests_.push_back(kind);
  if (rumble_) rumble_->Rumble(kind);
}

void AudioService::Pause() { mixer_.SetPaused(true); }

void AudioService::Resume() { mixer_.SetPaused(false); }

void AudioService::ReloadSettings() {
  if (preferences_) {
    const int64_t stored = preferences_->GetInt(kMasterVolumeKey, kMaximumVolume);
    // Clamped as 64 bits before narrowing: a stored 4294967296 becomes 100, where a plain cast to
    // int would give 0.
    master_volume_ = int(std::clamp<int64_t>(stored, 0, kMaximumVolume));
    vibration_on_ = preferences_->GetInt(kVibrationKey, 1) != 0;
  }
  // Also runs without a store, to bring the mixer in line with the volume held in memory.
  mixer_.SetMasterGain(GainOfVolume(master_volume_));
}

void AudioService::StoreSettings() {
  if (!preferences_) return;
  preferences_->SetInt(kMasterVolumeKey, master_volume_);
  preferences_->SetInt(kVibrationKey, vibration_on_ ? 1 : 0);
  // A failed flush is just logged; the new values stay in force for this session.
  const Status flushed = preferences_->Flush();
  if (!flushed) Log::Warning("Audio: settings not saved: {}", flushed.ErrorMessage());
}

}  // namespace gridlot
