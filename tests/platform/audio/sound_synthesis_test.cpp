/*
 * Checks the synthesised sounds as plain sample data, without a mixer or a device. Loudness is
 * measured by peak and root mean square, and pitch by counting sign changes. A table gives the
 * permitted length of each sound, and the bank supplies the buffers held against it. The names
 * used to request sounds are tested separately, in both directions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/game_sound.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/sound_recipes.h"

namespace gridlot {
namespace {

// Uses absolute values, so a deep negative swing counts like a positive one.
float Peak(const SoundBuffer& buffer) {
  float peak = 0.0f;
  for (float sample : buffer.samples) peak = std::max(peak, std::fabs(sample));
  return peak;
}

// The sum is kept in double so that thousands of small squares do not lose precision. The buffer
// must not be empty, as the mean divides by its size.
float RootMeanSquare(const SoundBuffer& buffer) {
  double sum = 0.0;
  for (float sample : buffer.samples) sum += double(sample) * sample;
  return float(std::sqrt(sum / double(buffer.samples.size())));
}

// Sign changes per second in samples [first, end): twice the frequency of a pure tone.
float CrossingsPerSecond(const SoundBuffer& buffer, size_t first, size_t end) {
  int crossings = 0;
  for (size_t index = first + 1; index < end; ++index) {
    if ((buffer.samples[index - 1] < 0.0f) != (buffer.samples[index] < 0.0f)) ++crossings;
  }
  // For example, 20 sign changes in 4410 samples at 44100 per second give 200 per second, which is
  // a 100 Hz tone. The range must not be empty.
  return float(crossings) * float(buffer.sample_rate) / float(end - first);
}

// Both limits are inclusive.
struct DurationCase {
  GameSound sound;
  float shortest_seconds;
  float longest_seconds;
};

// Lengths the game needs: the bounce pops repeat every 16 ms on a big lot and the tick once a
// second, so they stay short; jingles may ring longer.
const DurationCase kDurations[] = {
    {GameSound::BounceSpawn, 0.06f, 0.15f}, {GameSound::BounceHide, 0.06f, 0.15f},
    {GameSound::Horn, 0.15f, 0.5f},         {GameSound::ObstacleHit, 0.1f, 0.4f},
    {GameSound::DrivingAway, 0.3f, 1.2f},   {GameSound::Finish, 0.2f, 1.0f},
    {GameSound::Fireworks, 0.5f, 2.0f},     {GameSound::Win, 0.5f, 2.0f},
    {GameSound::Combo, 0.08f, 0.4f},        {GameSound::Star, 0.15f, 0.8f},
    {GameSound::Coin, 0.1f, 0.6f},          {GameSound::Button, 0.015f, 0.06f},
    {GameSound::CountdownTick, 0.03f, 0.15f}, {GameSound::Lose, 0.5f, 2.0f},
};

TEST(SoundSynthesis, EverySoundIsAudibleBoundedAndOfItsLength) {
  // A sound added to the game without a row in the table fails here.
  ASSERT_EQ(std::size(kDurations), size_t(kGameSoundCount));
  const SoundBank bank = SoundBank::Synthesise();
  for (const DurationCase& expected : kDurations) {
    SCOPED_TRACE(std::string(GameSoundName(expected.sound)));
    const SoundBuffer& buffer = *bank.Get(expected.sound);
    EXPECT_EQ(buffer.sample_rate, kAudioSampleRate);
    EXPECT_GE(buffer.DurationSeconds(), expected.shortest_seconds);
    EXPECT_LE(buffer.DurationSeconds(), expected.longest_seconds);
    for (float sample : buffer.samples) ASSERT_TRUE(std::isfinite(sample));
    EXPECT_LE(Peak(buffer), 0.8f) << "leaves headroom for the mixer";
    // The lower limit on the peak catches a sound that is too faint; the root mean square below
    // also catches one that is a single spike in near silence.
    EXPECT_GE(Peak(buffer), 0.3f);
    EXPECT_GE(RootMeanSquare(buffer), 0.02f);
    // Starting or stopping away from zero would click.
    EXPECT_LT(std::fabs(buffer.samples.front()), 1e-3f);
    EXPECT_LT(std::fabs(buffer.samples.back()), 1e-3f);
    // No long silent tail: the sound is still audible in its last quarter.
    size_t last_audible = 0;
    for (size_t index = 0; index < buffer.samples.size(); ++index) {
      // Keeps the index of the last sample above the threshold, so quiet gaps inside a sound do no
      // harm.
      if (std::fabs(buffer.samples[index]) > 0.005f) last_audible = index;
    }
    EXPECT_GT(last_audible, buffer.samples.size() * 3 / 4);
  }
}

TEST(SoundSynthesis, IsRepeatable) {
  for (GameSound sound : AllGameSounds()) {
    // Two separate syntheses are compared sample for sample, so any noise in a recipe has to start
    // from the same state each time.
    EXPECT_EQ(SynthesiseGameSound(sound).samples, SynthesiseGameSound(sound).samples) << GameSoundName(sound);
  }
}

TEST(SoundSynthesis, SpawnPopRisesAndHidePopFalls) {
  const SoundBank bank = SoundBank::Synthesise();
  const SoundBuffer& spawn = *bank.Get(GameSound::BounceSpawn);
  const SoundBuffer& hide = *bank.Get(GameSound::BounceHide);
  // Rounded down, so 3 * third never passes the end of the buffer.
  const size_t third = spawn.samples.size() / 3;
  // Comparing the last third with the first needs no exact frequencies: the rate must grow by more
  // than half for the spawn pop and shrink by the same factor for the hide pop.
  EXPECT_GT(CrossingsPerSecond(spawn, 2 * third, 3 * third), 1.5f * CrossingsPerSecond(spawn, 0, third));
  EXPECT_LT(CrossingsPerSecond(hide, 2 * third, 3 * third), CrossingsPerSecond(hide, 0, third) / 1.5f);
}

TEST(GameSoundNames, RoundTripAndRejectUnknownNames) {
  for (GameSound sound : AllGameSounds()) EXPECT_EQ(GameSoundFromName(GameSoundName(sound)), sound);
  EXPECT_EQ(GameSoundName(GameSound::BounceSpawn), "bounce_spawn");
  EXPECT_EQ(GameSoundName(GameSound::Horn), "horn");
  // Names are case-sensitive, and an unknown one yields no value instead of some default sound.
  EXPECT_FALSE(GameSoundFromName("Horn").has_value());
  EXPECT_FALSE(GameSoundFromName("").has_value());
}

}  // namespace
}  // namespace gridlot
