#pragma once
// An SDL audio device: 44.1 kHz, 16-bit stereo, 512-frame buffers (about 12 ms); SDL converts to
// whatever the hardware wants. The device's callback renders the mixer.
#include <cstdint>
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_mixer.h"
#include "platform/services/result.h"

namespace gridlot {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Starts SDL's audio subsystem and opens the default device. The error says why not (no
  // driver, no device); the caller falls back to silence. The mixer must outlive the backend.
  static Result<std::unique_ptr<SdlAudioBackend>> Open(AudioMixer& mixer);
  ~SdlAudioBackend() override;  // closes the device, then leaves the audio subsystem
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  std::string Name() const override;
  bool HasDevice() const override { return true; }

 private:
  SdlAudioBackend(uint32_t device, std::string driver_name);

  uint32_t device_;
  std::string driver_name_;
};

}  // namespace gridlot
