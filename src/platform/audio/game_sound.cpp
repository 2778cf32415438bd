/*
 * Maps sound ids to names and back through one table indexed by the enum value.
 */
#include "platform/audio/game_sound.h"

namespace gridlot {
namespace {

// The order must match GameSound, since position is the only link: "horn" at index 2 belongs to
// GameSound::Horn. A new sound needs its name at the same place as its enumerator.
constexpr std::array<std::string_view, kGameSoundCount> kNames = {
    "bounce_spawn", "bounce_hide", "horn", "obstacle_hit", "driving_away", "finish", "fireworks",
    "win",          "combo",       "star", "coin",         "button",       "countdown_tick", "lose",
};

constexpr std::array<GameSound, kGameSoundCount> MakeAll() {
  std::array<GameSound, kGameSoundCount> all{};
  for (int index = 0; index < kGameSoundCount; ++index) all[index] = GameSound(index);
  return all;
}

constexpr std::array<GameSound, kGameSoundCount> kAll = MakeAll();

}  // namespace

std::string_view GameSoundName(GameSound sound) { return kNames[size_t(sound)]; }

// The match is exact, including case.
std::optional<GameSound> GameSoundFromName(std::string_view name) {
  for (GameSound sound : kAll) {
    if (kNames[size_t(sound)] == name) return sound;
  }
  return std::nullopt;
}

const std::array<GameSound, kGameSoundCount>& AllGameSounds() { return kAll; }

}  // namespace gridlot
