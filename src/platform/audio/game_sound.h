#pragma once
// The game's sounds, by id and by name ("bounce_spawn", "horn", ...).
#include <array>
#include <optional>
#include <string_view>

namespace gridlot {

enum class GameSound {
  BounceSpawn,    // an object grows onto the field; played with rising pitch steps
  BounceHide,     // an object shrinks off the field
  Horn,           // a car bumped into a car, or waits for one to pass
  ObstacleHit,    // a car bumped into an obstacle or was knocked away by a robot
  DrivingAway,    // a car reached the road and drives off
  Finish,         // a leaving car went out of view; a reward shown
  Fireworks,      // confetti and fireworks of a won level
  Win,            // the win fanfare
  Combo,          // another car out within the combo time
  Star,           // a star earned
  Coin,           // coins earned
  Button,         // any button press
  CountdownTick,  // one second of a countdown
  Lose,           // the level is lost
};

inline constexpr int kGameSoundCount = int(GameSound::Lose) + 1;

std::string_view GameSoundName(GameSound sound);
// Empty for a name that is not one of the game's sounds.
std::optional<GameSound> GameSoundFromName(std::string_view name);
const std::array<GameSound, kGameSoundCount>& AllGameSounds();

}  // namespace gridlot
