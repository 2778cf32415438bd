/*
 * Runs a particle effect on the CPU: a preset fills the emission settings, Play() restarts the
 * cycle with a burst, and Update() passes scaled or unscaled frame time to Simulate(). That ages,
 * moves and removes particles first, then adds new ones through Emit() and EmitOne(). Stop() ends
 * emission but, unless told to clear, leaves live particles to run out. SizeOf() and ColorOf()
 * work out the look from a particle's progress.
 */
#include "platform/engine/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace gridlot {

// Fields that a case leaves alone keep the struct's defaults.
ParticleEmission ParticleEmission::For(ParticleKind kind) {
  ParticleEmission e;
  switch (kind) {
    case ParticleKind::Exhaust:
      e.looping = true;
      e.duration = 1.0f;
      e.rate = 22.0f;
      e.maxParticles = 40;
      e.lifetimeMin = 0.45f, e.lifetimeMax = 0.75f;
      e.speedMin = 0.5f, e.speedMax = 0.9f;
      e.sizeStart = 0.12f, e.sizeEnd = 0.38f;
      e.direction = (Vector3::back() + Vector3::up() * 0.35f).normalized();
      e.spreadAngle = 18.0f;
      // Simulate() subtracts gravity from the upward velocity, so a negative value makes the
      // exhaust rise.
      e.gravity = -0.4f;
      e.drag = 1.5f;
      e.colors = {Color{0.82f, 0.84f, 0.88f, 0.7f}, Color{0.7f, 0.72f, 0.76f, 0.6f}};
      break;
    case ParticleKind::Hit:
      e.duration = 0.2f;
      e.burst = 14;
      e.maxParticles = 30;
      e.lifetimeMin = 0.25f, e.lifetimeMax = 0.45f;
      e.speedMin = 2.0f, e.speedMax = 3.8f;
      e.sizeStart = 0.14f, e.sizeEnd = 0.03f;
      e.spreadAngle = 75.0f;
      e.gravity = 7.0f;
      e.drag = 2.0f;
      e.colors = {Color::White(), Color::FromHex(0xFFE066), Color::FromHex(0xFFB347)};
      break;
    case ParticleKind::Confetti:
      e.duration = 0.3f;
      e.burst = 90;
      e.maxParticles = 160;
      e.lifetimeMin = 2.0f, e.lifetimeMax = 3.2f;
      e.speedMin = 5.0f, e.speedMax = 8.5f;
      e.sizeStart = 0.16f, e.sizeEnd = 0.14f;
      e.spreadAngle = 32.0f;
      e.startRadius = 0.3f;
      e.gravity = 4.5f;
      e.drag = 1.1f;
      e.spinMax = 720.0f;
      e.fadeOut = true;
      e.shape = ParticleShape::Square;
      e.colors = {Color::FromHex(0xFF4F6D), Color::FromHex(0xFFC93C), Color::FromHex(0x3CC7FF),
                  Color::FromHex(0x6BE06B), Color::FromHex(0xB46BFF), Color::FromHex(0xFF8A3C)};
      break;
    case ParticleKind::Fireworks:
      e.duration = 0.2f;
      e.burst = 70;
      e.maxParticles = 120;
      e.lifetimeMin = 0.9f, e.lifetimeMax = 1.4f;
      e.speedMin = 3.0f, e.speedMax = 4.2f;
      e.sizeStart = 0.16f, e.sizeEnd = 0.03f;
      // The cosine of 180 degrees is -1, so EmitOne() picks from the whole sphere.
      e.spreadAngle = 180.0f;
      e.gravity = 1.6f;
      e.drag = 1.2f;
      e.colors = {Color::FromHex(0xFFF3A0), Color::FromHex(0xFF7AC8), Color::FromHex(0x8AF0FF)};
      break;
  }
  return e;
}

void ParticleSystem::Awake() {
  if (emission.playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(emission.unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

// Live particles are kept on a restart and count towards maxParticles, which can cut the new burst
// short.
void ParticleSystem::Play() {
  playing_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
  Emit(emission.burst);
}

void ParticleSystem::Stop(StopBehavior behavior) {
  playing_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

// Particles beyond maxParticles are dropped, not queued for later.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && int(particles_.size()) < emission.maxParticles; ++i) EmitOne();
}

float ParticleSystem::Range(float low, float high) {
  // The distribution needs low <= high; an empty or reversed range gives low.
  if (high <= low) return low;
  return std::uniform_real_distribution<float>(low, high)(random_);
}

void ParticleSystem::EmitOne() {
  const Transform& transform = gameObject()->transform();
  // A direction within the cone round the emission axis, uniform over the cap's area.
  const Vector3 axis = transform.TransformDirection(emission.direction.normalized());
  const float cos_spread = std::cos(std::clamp(emission.spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
  // Equal steps of the cosine cover equal areas of a sphere, whereas a uniform angle would crowd
  // the axis. A spread of 60 degrees picks between 0.5 and 1.
  const float cos_theta = Range(cos_spread, 1.0f);
  const float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
  const float phi = Range(0.0f, 2.0f * Mathf::PI);
  // Crossing with a nearly parallel vector gives almost zero length, so a steep axis uses right
  // instead of up.
  Vector3 side = std::fabs(axis.y) < 0.9f ? Vector3::Cross(axis, Vector3::up()).normalized()
                                          : Vector3::Cross(axis, Vector3::right()).normalized();
  const Vector3 other = Vector3::Cross(axis, side);
  const Vector3 direction = axis * cos_theta + (side * std::cos(phi) + other * std::sin(phi)) * sin_theta;

  Particle particle;
  particle.position = transform.position();
  if (emission.startRadius > 0) {
    // The offset fills a cube along the world axes, so corners lie further out than startRadius.
    particle.position += Vector3{Range(-1, 1), Range(-1, 1), Range(-1, 1)} * emission.startRadius;
  }
  particle.velocity = direction * Range(emission.speedMin, emission.speedMax);
  particle.lifetime = std::max(0.01f, Range(emission.lifetimeMin, emission.lifetimeMax));
  particle.rotation = Range(0.0f, 360.0f);
  particle.spin = Range(-emission.spinMax, emission.spinMax);
  // With no colours, size() - 1 would wrap round to a huge index, hence the check first.
  const size_t pick = emission.colors.empty()
                          ? 0
                          : std::uniform_int_distribution<size_t>(0, emission.colors.size() - 1)(random_);
  particle.color = emission.colors.empty() ? Color::White() : emission.colors[pick];
  particles_.push_back(particle);
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Drag of 1.5 over 0.1 s keeps 0.85 of the velocity. The floor at zero stops a long step from
  // reversing it.
  const float damping = std::max(0.0f, 1.0f - emission.drag * seconds);
  for (Particle& particle : particles_) {
    particle.age += seconds;
    particle.velocity.y -= emission.gravity * seconds;
    particle.velocity *= damping;
    particle.position += particle.velocity * seconds;
    particle.rotation += particle.spin * seconds;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (!playing_) return;
  const float before = cycleTime_;
  cycleTime_ += seconds;
  if (emission.looping && cycleTime_ >= emission.duration && emission.duration > 0) {
    // A new cycle brings its burst again.
    while (cycleTime_ >= emission.duration) cycleTime_ -= emission.duration;
    Emit(emission.burst);
  }
  // A one-shot effect counts just the part of the step inside its duration: from 0.15 s, a 0.1 s
  // step with duration 0.2 emits for 0.05 s.
  const float emitting = emission.looping ? seconds : std::max(0.0f, std::min(cycleTime_, emission.duration) - before);
  emitCarry_ += emission.rate * emitting;
  // The fraction is carried over so low rates still emit: 22 per second at 0.02 s adds 0.44 a
  // step, and the third step reaches 1.32, emits one and keeps 0.32.
  const int due = int(emitCarry_);
  emitCarry_ -= float(due);
  Emit(due);
  // A one-shot effect counts as playing until its last particle has gone.
  if (!emission.looping && cycleTime_ >= emission.duration && particles_.empty()) playing_ = false;
}

float ParticleSystem::SizeOf(const Particle& particle) const {
  return Mathf::Lerp(emission.sizeStart, emission.sizeEnd, particle.progress());
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
  Color color = particle.color;
  // Alpha holds for the first half of life, then falls evenly to zero: progress 0.75 gives half.
  if (emission.fadeOut) color.a *= Mathf::Clamp01(2.0f * (1.0f - particle.progress()));
  return color;
}

}  // namespace gridlot
