/*
 * Builds particle effects on fresh GameObjects and checks how many particles live, where they go
 * and how they look as time passes. A system comes from Make, is started with Play or filled
 * directly with Emit, and then ages as the driver advances the engine. Many expectations are
 * computed from the effect's own emission settings, so retuning those numbers need not break the
 * tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/headless_driver.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/time.h"

namespace gridlot {
namespace {

struct ParticleSystemTest : testing::Test {
  // The driver holds on to the engine, so the engine has to be declared first: members are built
  // in this order and destroyed in reverse.
  Engine engine;
  HeadlessDriver driver{engine};

  ParticleSystem* Make(ParticleKind kind, Vector3 euler = Vector3::zero()) {
    GameObject* object = GameObject::Create("Effect");
    object->transform().SetLocalEulerAngles(euler);
    return object->AddComponent<ParticleSystem>(kind);
  }
};

TEST_F(ParticleSystemTest, BurstAppearsAtOnceAndTheSystemEndsWhenItsParticlesDie) {
  ParticleSystem* hit = Make(ParticleKind::Hit);
  driver.Frame();
  EXPECT_FALSE(hit->isPlaying());
  EXPECT_EQ(hit->particleCount(), 0);
  hit->Play();
  EXPECT_TRUE(hit->isPlaying());
  EXPECT_EQ(hit->particleCount(), hit->emission.burst);
  // The extra 0.05 s puts the last frame clearly past the longest possible life, so rounding in
  // the summed frame times cannot leave a particle behind.
  driver.Advance(hit->emission.lifetimeMax + 0.05);
  EXPECT_EQ(hit->particleCount(), 0);
  EXPECT_FALSE(hit->isPlaying());
  EXPECT_FALSE(hit->IsAlive());
}

TEST_F(ParticleSystemTest, LoopingExhaustKeepsPuffingUntilStoppedThenFadesOut) {
  ParticleSystem* exhaust = Make(ParticleKind::Exhaust);
  exhaust->Play();
  driver.Advance(2.0);
  EXPECT_TRUE(exhaust->isPlaying());
  // Steady state: rate x mean lifetime particles alive, within the cap.
  const float expected = exhaust->emission.rate * (exhaust->emission.lifetimeMin + exhaust->emission.lifetimeMax) / 2;
  // The band is wide because the live count varies around the mean. With an expected count of 10,
  // for example, 6.5 to 13.5 would pass.
  EXPECT_NEAR(exhaust->particleCount(), expected, expected * 0.35f);
  EXPECT_LE(exhaust->particleCount(), exhaust->emission.maxParticles);
  exhaust->Stop();
  EXPECT_FALSE(exhaust->isPlaying());
  EXPECT_GT(exhaust->particleCount(), 0) << "stopping leaves live puffs to finish";
  driver.Advance(exhaust->emission.lifetimeMax + 0.05);
  EXPECT_EQ(exhaust->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopAndClearRemovesEverything) {
  ParticleSystem* confetti = Make(ParticleKind::Confetti);
  confetti->Play();
  confetti->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(confetti->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ExhaustBlowsOutOfTheBackOfATurnedCar) {
  // Facing east (90 degrees), the car's back is west: puffs drift toward -x.
  ParticleSystem* exhaust = Make(ParticleKind::Exhaust, {0, 90, 0});
  exhaust->Emit(20);
  driver.Advance(0.2);
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_GT(exhaust->particleCount(), 0);
  for (const Particle& particle : exhaust->particles()) {
    EXPECT_LT(particle.position.x, 0.0f);
    EXPECT_NEAR(particle.position.z, 0.0f, 0.1f);
  }
}

TEST_F(ParticleSystemTest, ConfettiIsThrownUpAndFallsBack) {
  ParticleSystem* confetti = Make(ParticleKind::Confetti);
  confetti->Play();
  driver.Advance(0.3);
  float highest = 0;
  for (const Particle& particle : confetti->particles()) highest = std::max(highest, particle.position.y);
  EXPECT_GT(highest, 1.0f);
  driver.Advance(1.6);
  // After 1.9 s in total some pieces must still be alive, or the check that they are falling would
  // have nothing to test.
  ASSERT_GT(confetti->particleCount(), 0);
  for (const Particle& particle : confetti->particles()) EXPECT_LT(particle.velocity.y, 0.0f);
}

TEST_F(ParticleSystemTest, EmitRespectsTheCapAndWorksWhileStopped) {
  ParticleSystem* fireworks = Make(ParticleKind::Fireworks);
  fireworks->Emit(1000);
  EXPECT_EQ(fireworks->particleCount(), fireworks->emission.maxParticles);
  EXPECT_FALSE(fireworks->isPlaying());
}

TEST_F(ParticleSystemTest, ScaledTimeFreezesAtTimeScaleZeroUnlessUnscaled) {
  ParticleSystem* scaled = Make(ParticleKind::Hit);
  ParticleSystem* unscaled = Make(ParticleKind::Hit);
  unscaled->emission.unscaledTime = true;
  driver.Frame();
  scaled->Play();
  unscaled->Play();
  // Time stops only after both bursts are out, so the sole difference left between the two systems
  // is the clock that ages their particles.
  Time::SetTimeScale(0);
  driver.Advance(1.0);
  EXPECT_EQ(scaled->particleCount(), scaled->emission.burst);
  EXPECT_EQ(unscaled->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesShrinkAndFadeOverTheirLife) {
  ParticleSystem* hit = Make(ParticleKind::Hit);
  Particle young;
  young.lifetime = 1.0f;
  young.color = Color::White();
  Particle old = young;
  old.age = 0.9f;
  EXPECT_FLOAT_EQ(hit->SizeOf(young), hit->emission.sizeStart);
  EXPECT_LT(hit->SizeOf(old), hit->SizeOf(young));
  EXPECT_FLOAT_EQ(hit->ColorOf(young).a, 1.0f);
  // At nine tenths of its life a particle still has alpha 0.2. A straight fade over the whole life
  // would give 0.1, so the fade is not linear from birth.
  EXPECT_NEAR(hit->ColorOf(old).a, 0.2f, 1e-5f);
}

}  // namespace
}  // namespace gridlot
