#pragma once
// The game's sounds, made in code: each recipe builds one short mono buffer.
#include "platform/audio/game_sound.h"
#include "platform/audio/sound_buffer.h"

namespace gridlot {

SoundBuffer SynthesiseGameSound(GameSound sound);

}  // namespace gridlot
