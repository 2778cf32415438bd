#pragma once
// Every game sound, synthesised once and then shared read-only with the mixer.
#include <array>
#include <memory>

#include "platform/audio/game_sound.h"
#include "platform/audio/sound_buffer.h"

namespace gridlot {

class SoundBank {
 public:
  // Builds all the sounds; a few milliseconds of work.
  static SoundBank Synthesise();

  const std::shared_ptr<const SoundBuffer>& Get(GameSound sound) const { return sounds_[size_t(sound)]; }

 private:
  std::array<std::shared_ptr<const SoundBuffer>, kGameSoundCount> sounds_;
};

}  // namespace gridlot
