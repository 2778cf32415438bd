#pragma once
// The audio and haptics service: plays the game's sounds (optionally pitched), keeps the master
// volume (0..100; 0 is "sound off") and the vibration switch in the preferences store, pauses
// and resumes all game audio, and takes vibration requests.
// Implemented: SDL audio output with a silent fallback when no device opens (logged once per
// Init, not an error); haptics record each request and, with the device output, rumble an
// attached game controller.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/game_sound.h"
#include "platform/audio/sdl_rumble.h"
#include "platform/audio/sound_bank.h"

namespace gridlot {

class PreferencesStore;

enum class AudioOutput {
  Device,  // the system's sound device, or silence when none opens
  Silent,  // headless runs: never touch a device
};

enum class Vibration {
  Short,   // a car starts or bumps
  Finish,  // the level is finished
};

class AudioService {
 public:
  static constexpr const char* kMasterVolumeKey = "audio_master_volume";  // int 0..100; absent: 100
  static constexpr const char* kVibrationKey = "audio_vibration_on";       // int 1 or 0; absent: 1
  static constexpr int kMaximumVolume = 100;

  static AudioService& Instance();

  AudioService();
  ~AudioService();  // shuts down
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  // Reads the settings from `preferences` (which must outlive the service until Shutdown; null
  // keeps them in memory only), synthesises the sounds on the first call and opens the output.
  // A second Init shuts the first down.
  void Init(PreferencesStore* preferences, AudioOutput output = AudioOutput::Device);
  // Closes the device and stops every sound; call it before SDL_Quit.
  void Shutdown();
  bool IsInitialised() const { return backend_ != nullptr; }
  // "silent" or "sdl:<driver>"; empty before Init.
  std::string BackendName() const;
  bool HasDevice() const { return backend_ && backend_->HasDevice(); }

  // Ignored before Init, while paused and while the volume is 0; pitch 2 is an octave up and half as long.
  void PlaySound(GameSound sound, float pitch = 1.0f);
  // By name ("horn", "bounce_spawn", ...); an unknown name is logged and ignored.
  void PlaySound(std::string_view name, float pitch = 1.0f);

  int MasterVolume() const { return master_volume_; }
  // Clamped to 0..100, stored and flushed. 0 silences at once what is playing.
  void SetMasterVolume(int volume);
  bool IsSoundOn() const { return master_volume_ > 0; }

  bool IsVibrationOn() const { return vibration_on_; }
  void SetVibrationOn(bool on);  // stored and flushed
  // Does nothing while vibration is off; else records the request and rumbles a game controller
  // where one is attached (device output only).
  void Vibrate(Vibration kind = Vibration::Short);
  const std::vector<Vibration>& VibrationRequests() const { return vibration_requests_; }
  void ClearVibrationRequests() { vibration_requests_.clear(); }

  // All game audio: sounds playing hold their place; sounds asked for while paused are dropped,
  // so a resume brings no burst. Both are idempotent (pausing twice needs one Resume).
  void Pause();
  void Resume();
  bool IsPaused() const { return mixer_.IsPaused(); }

  // Reads the settings again, for when the store was changed behind the service's back
  // (a full reset deletes every key).
  void ReloadSettings();

  // The mixer the output pulls from; with the silent output, tests pull from it themselves.
  AudioMixer& Mixer() { return mixer_; }
  const SoundBank* Sounds() const { return sounds_.get(); }

 private:
  void StoreSettings();
  static float GainOfVolume(int volume);

  AudioMixer mixer_;
  std::unique_ptr<const SoundBank> sounds_;
  std::unique_ptr<AudioBackend> backend_;
  std::unique_ptr<SdlRumble> rumble_;
  PreferencesStore* preferences_ = nullptr;
  int master_volume_ = kMaximumVolume;
  bool vibration_on_ = true;
  bool warned_not_initialised_ = false;
  std::vector<Vibration> vibration_requests_;
};

}  // namespace gridlot
