/*
 * Runs the recipe of each listed sound and stores the buffer at the index given by its enum value.
 */
#include "platform/audio/sound_bank.h"

#include "platform/audio/sound_recipes.h"

namespace gridlot {

SoundBank SoundBank::Synthesise() {
  SoundBank bank;
  for (GameSound sound : AllGameSounds()) {
    bank.sounds_[size_t(sound)] = std::make_shared<const SoundBuffer>(SynthesiseGameSound(sound));
  }
  return bank;
}

}  // namespace gridlot
