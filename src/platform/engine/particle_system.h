#pragma once
// A CPU particle effect: an emission description, simulated in the component's Update so
// headless runs see the same particle counts as a window. The renderer draws each particle
// as a camera-facing quad (round soft puffs or square flakes).
#include <cstdint>
#include <random>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace gridlot {

enum class ParticleKind {
  Exhaust,    // grey puffs behind a leaving car, looping
  Hit,        // a short burst of sparks where a car bumps
  Confetti,   // a win: spinning paper squares thrown up, falling back
  Fireworks,  // a sphere of bright sparks
};

enum class ParticleShape { Round, Square };

struct ParticleEmission {
  float duration = 1.0f;     // seconds of one emission cycle
  bool looping = false;      // cycles again until stopped
  float rate = 0.0f;         // particles per second while emitting
  int burst = 0;             // particles emitted at the start of each cycle
  int maxParticles = 200;    // emission stops while this many are alive
  float lifetimeMin = 1.0f, lifetimeMax = 1.0f;  // seconds
  float speedMin = 1.0f, speedMax = 1.0f;        // units per second
  float sizeStart = 0.1f, sizeEnd = 0.1f;        // world units across, over the lifetime
  Vector3 direction = Vector3::up();  // in the object's frame
  float spreadAngle = 20.0f;          // half angle of the emission cone, degrees (180: all round)
  float startRadius = 0.0f;           // particles start within this sphere round the object
  float gravity = 0.0f;               // units per second squared, downward (negative rises)
  float drag = 0.0f;                  // fraction of the speed lost per second
  float spinMax = 0.0f;               // degrees per second, random sign
  std::vector<Color> colors{Color::White()};  // each particle takes one
  bool fadeOut = true;                // alpha falls to 0 over the last half of the life
  ParticleShape shape = ParticleShape::Round;
  bool unscaledTime = false;          // runs on while the game's time is scaled or paused
  bool playOnAwake = false;

  static ParticleEmission For(ParticleKind kind);
};

struct Particle {
  Vector3 position;  // world space
  Vector3 velocity;
  float age = 0, lifetime = 1;
  float rotation = 0, spin = 0;  // degrees, degrees per second
  Color color;
  float progress() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleKind kind, uint32_t seed = 1) : emission(ParticleEmission::For(kind)), random_(seed) {}

  ParticleEmission emission;

  void Awake() override;
  void Update() override;

  // Starts (or restarts) a cycle: the burst comes at once, then the rate.
  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear() { particles_.clear(); }
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Advances the particles and the emission by `seconds` (Update calls it with the frame time).
  void Simulate(float seconds);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && (emission.looping || cycleTime_ < emission.duration); }
  bool IsAlive() const { return isEmitting() || !particles_.empty(); }
  int particleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // What a particle looks like now: its size in world units and its colour with the fade.
  float SizeOf(const Particle& particle) const;
  Color ColorOf(const Particle& particle) const;

 private:
  void EmitOne();
  float Range(float low, float high);

  std::vector<Particle> particles_;
  std::mt19937 random_{1};
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;  // fraction of a particle owed by the rate
};

}  // namespace gridlot
