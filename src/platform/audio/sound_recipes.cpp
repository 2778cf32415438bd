/*
 * Builds the game's sound effects from layered tones and noise bursts. SynthesiseGameSound picks
 * the recipe; a recipe sizes a sketch in seconds, adds layers that sum into it, and finishes it at
 * a chosen peak. Since finishing rescales the whole mix, amplitudes inside a recipe set the
 * balance between its layers, and the peak sets its level against the other sounds. Melodies share
 * Jingle, which returns the sketch unfinished so that each caller picks its own peak.
 */
#include "platform/audio/sound_recipes.h"

#include "platform/audio/sound_sketch.h"

namespace gridlot {
namespace {

// Equal-tempered notes used by the jingles, in hertz.
constexpr float kC4 = 261.63f, kE4 = 329.63f, kG4 = 392.00f, kB4 = 493.88f;
constexpr float kC5 = 523.25f, kE5 = 659.26f, kG5 = 783.99f, kA5 = 880.00f, kB5 = 987.77f;
constexpr float kC6 = 1046.50f, kE6 = 1318.51f;

// A pitch sweep up: the toy-like pop of an object growing onto the field.
SoundBuffer BouncePop(float from_hertz, float to_hertz) {
  SoundSketch sketch(0.10f);
  // At 28 per second the level is down to about 6% (e^-2.8) at 0.10 s, and the release takes that
  // remainder to zero.
  const Envelope envelope{.attack_seconds = 0.002f, .decay_per_second = 28.0f, .release_seconds = 0.02f};
  sketch.Add(Tone{.duration_seconds = 0.10f, .start_hertz = from_hertz, .end_hertz = to_hertz, .envelope = envelope});
  // A quiet octave above, sweeping in step with the main tone: 600 to 1520 Hz when that goes from
  // 300 to 760.
  sketch.Add(Tone{.duration_seconds = 0.10f, .start_hertz = 2 * from_hertz, .end_hertz = 2 * to_hertz, .amplitude = 0.18f,
                  .envelope = envelope});
  // Finish can be called only on an rvalue, hence the move. It takes the samples out, so the
  // sketch is spent afterwards.
  return std::move(sketch).Finish(0.5f);
}

// Two notes a major third apart, held without decay. Each sags by 1.5% over its length, so G4
// slides from 392 to about 386 Hz.
SoundBuffer Horn() {
  SoundSketch sketch(0.28f);
  const Envelope envelope{.attack_seconds = 0.012f, .release_seconds = 0.05f};
  for (float hertz : {kG4, kB4}) {
    sketch.Add(Tone{.duration_seconds = 0.28f, .start_hertz = hertz, .end_hertz = hertz * 0.985f, .amplitude = 0.5f,
                    .waveform = Waveform::SoftSquare, .envelope = envelope});
  }
  return std::move(sketch).Finish(0.5f);
}

// A sine dropping from 120 to 45 Hz gives the weight, and a 60 ms burst of dull noise gives the
// contact. The noise decays much faster (60 per second against 16), so the low thud is what
// lingers.
SoundBuffer ObstacleHit() {
  SoundSketch sketch(0.20f, 7u);
  sketch.Add(Tone{.duration_seconds = 0.20f, .start_hertz = 120.0f, .end_hertz = 45.0f,
                  .envelope = {.attack_seconds = 0.002f, .decay_per_second = 16.0f, .release_seconds = 0.04f}});
  sketch.Add(NoiseBurst{.duration_seconds = 0.06f, .amplitude = 0.9f,
                        .envelope = {.attack_seconds = 0.001f, .decay_per_second = 60.0f}, .lowpass_hertz = 700.0f});
  return std::move(sketch).Finish(0.7f);
}

// A rising engine note under a widening whoosh of air.
SoundBuffer DrivingAway() {
  SoundSketch sketch(0.70f, 11u);
  // Both layers use this envelope, so engine and air swell and fade together. The slow decay still
  // leaves about 35% at 0.70 s, which is why the release is as long as 0.3 s.
  const Envelope envelope{.attack_seconds = 0.06f, .decay_per_second = 1.5f, .release_seconds = 0.3f};
  sketch.Add(Tone{.duration_seconds = 0.70f, .start_hertz = 65.0f, .end_hertz = 140.0f, .amplitude = 0.6f,
                  .waveform = Waveform::Saw, .envelope = envelope, .vibrato_hertz = 22.0f, .vibrato_depth = 0.04f});
  // The high-pass at 250 Hz thins the noise where the engine's fundamental lies, 65 to 140 Hz.
  sketch.Add(NoiseBurst{.duration_seconds = 0.70f, .amplitude = 1.0f, .envelope = envelope, .lowpass_hertz = 1200.0f,
                        .highpass_hertz = 250.0f});
  return std::move(sketch).Finish(0.45f);
}

// A small bell: a clear fundamental with one bright overtone.
SoundBuffer Finish() {
  SoundSketch sketch(0.60f);
  const Envelope envelope{.attack_seconds = 0.003f, .decay_per_second = 6.5f, .release_seconds = 0.08f};
  sketch.Add(Tone{.duration_seconds = 0.60f, .start_hertz = kE6, .end_hertz = kE6, .envelope = envelope});
  // 2.76 is not a whole multiple, which makes the overtone (about 3639 Hz) sound metallic rather
  // than part of the note. It decays about twice as fast as the fundamental, so the strike is
  // bright and the tail pure.
  sketch.Add(Tone{.duration_seconds = 0.60f, .start_hertz = kE6 * 2.76f, .end_hertz = kE6 * 2.76f, .amplitude = 0.2f,
                  .envelope = {.attack_seconds = 0.002f, .decay_per_second = 14.0f, .release_seconds = 0.08f}});
  return std::move(sketch).Finish(0.5f);
}

// A soft boom, then sparks crackling at random moments, fading out.
SoundBuffer Fireworks() {
  constexpr float kLength = 1.2f;
  SoundSketch sketch(kLength, 23u);
  sketch.Add(Tone{.duration_seconds = 0.35f, .start_hertz = 90.0f, .end_hertz = 40.0f, .amplitude = 0.8f,
                  .envelope = {.attack_seconds = 0.003f, .decay_per_second = 9.0f, .release_seconds = 0.05f}});
  sketch.Add(NoiseBurst{.duration_seconds = 0.3f, .amplitude = 0.8f,
                        .envelope = {.attack_seconds = 0.002f, .decay_per_second = 12.0f}, .lowpass_hertz = 400.0f});
  for (int spark = 0; spark < 45; ++spark) {
    // Starts fall between 0.15 and 1.15 s. A spark lasts at most 14 ms, so even the latest one
    // ends inside the 1.2 s buffer.
    const float start = 0.15f + sketch.Random() * (kLength - 0.2f);
    // Falls from about 0.91 for the earliest spark to 0.33 for the latest.
    const float fade = 1.0f - 0.7f * (start / kLength);
    // The duration is drawn before the amplitude, as initialisers run in order. These draws and
    // the noise inside Add share one generator, so changing the number of draws or the length of a
    // spark alters all the sparks after it.
    sketch.Add(NoiseBurst{.start_seconds = start, .duration_seconds = 0.004f + 0.01f * sketch.Random(),
                          .amplitude = fade * (0.3f + 0.5f * sketch.Random()),
                          .envelope = {.attack_seconds = 0.0005f, .decay_per_second = 300.0f, .release_seconds = 0.002f},
                          .highpass_hertz = 2000.0f});
  }
  return std::move(sketch).Finish(0.6f);
}

// One note of a melody. Notes may overlap, because layers add up in the sketch.
struct Note {
  float start_seconds;
  float duration_seconds;
  float hertz;
};

// Lays each note down twice: in the given waveform, and as a quiet sine an octave higher. The
// length must reach the end of the last note, since Add cuts off what lies past the buffer.
// Vibrato touches only the main tone, and at the default depth of 0 the 5.5 Hz rate has no effect.
SoundSketch Jingle(float length, std::initializer_list<Note> notes, Waveform waveform, float decay_per_second,
                   float vibrato_depth = 0.0f) {
  SoundSketch sketch(length);
  for (const Note& note : notes) {
    const Envelope envelope{.attack_seconds = 0.005f, .decay_per_second = decay_per_second, .release_seconds = 0.03f};
    sketch.Add(Tone{.start_seconds = note.start_seconds, .duration_seconds = note.duration_seconds,
                    .start_hertz = note.hertz, .end_hertz = note.hertz, .waveform = waveform, .envelope = envelope,
                    .vibrato_hertz = 5.5f, .vibrato_depth = vibrato_depth});
    sketch.Add(Tone{.start_seconds = note.start_seconds, .duration_seconds = note.duration_seconds,
                    .start_hertz = 2 * note.hertz, .end_hertz = 2 * note.hertz, .amplitude = 0.15f, .envelope = envelope});
  }
  return sketch;
}

// A rising C major arpeggio. Each note starts 10 ms before the previous one ends (0.12 against
// 0.13 s), which covers the joins, and the top note is held to the end at 0.90 s.
SoundBuffer Win() {
  return Jingle(0.90f, {{0.00f, 0.13f, kC5}, {0.12f, 0.13f, kE5}, {0.24f, 0.13f, kG5}, {0.36f, 0.54f, kC6}},
                Waveform::Triangle, 3.5f)
      .Finish(0.55f);
}

// Two quick notes rising a fifth, the second starting 5 ms before the first ends.
SoundBuffer Combo() {
  return Jingle(0.18f, {{0.00f, 0.075f, kA5}, {0.07f, 0.11f, kE6}}, Waveform::Triangle, 10.0f).Finish(0.5f);
}

// A glittering upward sweep with a shimmering fifth above it.
SoundBuffer Star() {
  SoundSketch sketch(0.40f);
  const Envelope envelope{.attack_seconds = 0.01f, .decay_per_second = 7.0f, .release_seconds = 0.06f};
  sketch.Add(Tone{.duration_seconds = 0.40f, .start_hertz = 1200.0f, .end_hertz = 2400.0f, .envelope = envelope});
  // Both ends of the sweep are 1.5 times those of the main tone, so the interval stays a fifth all
  // the way up. The 30 Hz vibrato makes the shimmer.
  sketch.Add(Tone{.duration_seconds = 0.40f, .start_hertz = 1800.0f, .end_hertz = 3600.0f, .amplitude = 0.35f,
                  .envelope = envelope, .vibrato_hertz = 30.0f, .vibrato_depth = 0.02f});
  return std::move(sketch).Finish(0.45f);
}

// A quick step up a fourth, with the softened square wave for a harder edge than the combo's
// triangle.
SoundBuffer Coin() {
  return Jingle(0.28f, {{0.00f, 0.075f, kB5}, {0.07f, 0.21f, kE6}}, Waveform::SoftSquare, 9.0f).Finish(0.4f);
}

SoundBuffer Button() {
  SoundSketch sketch(0.04f, 5u);
  sketch.Add(Tone{.duration_seconds = 0.04f, .start_hertz = 1900.0f, .end_hertz = 1500.0f,
                  .envelope = {.attack_seconds = 0.001f, .decay_per_second = 110.0f, .release_seconds = 0.01f}});
  // The burst keeps the default 10 ms release, longer than its own 6 ms, so it is already fading
  // from its first sample and needs no decay.
  sketch.Add(NoiseBurst{.duration_seconds = 0.006f, .amplitude = 0.3f, .envelope = {.attack_seconds = 0.0005f},
                        .highpass_hertz = 3000.0f});
  return std::move(sketch).Finish(0.45f);
}

// A woodblock tick.
SoundBuffer CountdownTick() {
  SoundSketch sketch(0.07f);
  const Envelope envelope{.attack_seconds = 0.001f, .decay_per_second = 70.0f, .release_seconds = 0.015f};
  sketch.Add(Tone{.duration_seconds = 0.07f, .start_hertz = 1000.0f, .end_hertz = 960.0f, .envelope = envelope});
  // The upper tone holds 2.5 times the starting pitch of the lower one, again not a whole
  // multiple, for a knock rather than a note.
  sketch.Add(Tone{.duration_seconds = 0.07f, .start_hertz = 2500.0f, .end_hertz = 2500.0f, .amplitude = 0.3f,
                  .envelope = envelope});
  return std::move(sketch).Finish(0.5f);
}

// The C major chord falling, G4 to E4 to C4, at about half the pace of the win jingle and with a
// slight 1.2% waver.
SoundBuffer Lose() {
  return Jingle(1.0f, {{0.00f, 0.26f, kG4}, {0.25f, 0.26f, kE4}, {0.50f, 0.50f, kC4}}, Waveform::Triangle, 2.5f, 0.012f)
      .Finish(0.5f);
}

}  // namespace

SoundBuffer SynthesiseGameSound(GameSound sound) {
  switch (sound) {
    case GameSound::BounceSpawn: return BouncePop(300.0f, 760.0f);
    // The spawn pop with its sweep reversed, so the pitch falls.
    case GameSound::BounceHide: return BouncePop(760.0f, 300.0f);
    case GameSound::Horn: return Horn();
    case GameSound::ObstacleHit: return ObstacleHit();
    case GameSound::DrivingAway: return DrivingAway();
    case GameSound::Finish: return Finish();
    case GameSound::Fireworks: return Fireworks();
    case GameSound::Win: return Win();
    case GameSound::Combo: return Combo();
    case GameSound::Star: return Star();
    case GameSound::Coin: return Coin();
    case GameSound::Button: return Button();
    case GameSound::CountdownTick: return CountdownTick();
    case GameSound::Lose: return Lose();
  }
  // A value outside the enum's cases yields a buffer with no samples.
  return {};
}

}  // namespace gridlot
