#pragma once
// Where the mixed sound goes. Implemented: SdlAudioBackend (a device pulling from the mixer on
// SDL's audio thread) and SilentAudioBackend (nothing pulls; sounds are accepted and dropped).
#include <string>

namespace gridlot {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // "silent", or "sdl:<driver>" with SDL's driver name.
  virtual std::string Name() const = 0;
  virtual bool HasDevice() const = 0;
};

class SilentAudioBackend final : public AudioBackend {
 public:
  std::string Name() const override { return "silent"; }
  bool HasDevice() const override { return false; }
};

}  // namespace gridlot
