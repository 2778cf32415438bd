/*
 * Renders tones and noise into one mono buffer, sample by sample. Each Add converts its times to a
 * span of samples and adds the enveloped signal to what is already there, so the sum may pass 1
 * until Finish rescales it. Finish comes last, because it moves the samples out. Random and the
 * noise bursts advance the same generator state, so the order of those calls is part of the
 * result.
 */
#include "platform/audio/sound_sketch.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace gridlot {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kFadeInSeconds = 0.0015f;
constexpr float kFadeOutSeconds = 0.003f;

// The phase is counted in cycles, from 0 up to 1, not in radians.
float WaveformValue(Waveform waveform, float phase) {
  const float angle = kTwoPi * phase;
  switch (waveform) {
    case Waveform::Sine:
      return std::sin(angle);
    case Waveform::Triangle:
      // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1: the wave starts at its crest, and the
      // envelope's attack hides that jump.
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Waveform::SoftSquare:
      return 0.8f * (std::sin(angle) + std::sin(3.0f * angle) / 3.0f + std::sin(5.0f * angle) / 5.0f);
    case Waveform::Saw:
      return 0.55f * (std::sin(angle) + std::sin(2.0f * angle) / 2.0f + std::sin(3.0f * angle) / 3.0f +
                      std::sin(4.0f * angle) / 4.0f);
  }
  return 0.0f;
}

// The three stages multiply, so attack and release may overlap in a short part. A zero attack
// means full level at once, and testing for it avoids dividing by zero.
float EnvelopeValue(const Envelope& envelope, float time, float duration) {
  float level = envelope.attack_seconds > 0.0f ? std::min(1.0f, time / envelope.attack_seconds) : 1.0f;
  if (envelope.decay_per_second > 0.0f) level *= std::exp(-envelope.decay_per_second * time);
  const float left = duration - time;
  if (envelope.release_seconds > 0.0f && left < envelope.release_seconds) {
    level *= std::max(0.0f, left / envelope.release_seconds);
  }
  return level;
}

// Samples [first, end) of a part that starts at `start_seconds` and lasts `duration_seconds`.
struct SampleSpan {
  int first = 0;
  int end = 0;
};

// Rounds to whole samples and cuts the part to the buffer. A start of 0.05 s and a length of 0.1 s
// give samples 2205 to 6615, if the buffer is that long.
SampleSpan SpanOf(float start_seconds, float duration_seconds, size_t buffer_size) {
  const int first = std::clamp(int(std::lround(start_seconds * kAudioSampleRate)), 0, int(buffer_size));
  const int end = std::clamp(first + int(std::lround(duration_seconds * kAudioSampleRate)), first, int(buffer_size));
  return {first, end};
}

// The share of the gap to its input that a one-pole filter closes per sample: about 0.095 for 700
// Hz.
float OnePoleCoefficient(float cutoff_hertz) {
  return 1.0f - std::exp(-kTwoPi * cutoff_hertz / float(kAudioSampleRate));
}

}  // namespace

// A zero state would stay zero through the shifts and xors of Random, so a zero seed becomes 1.
SoundSketch::SoundSketch(float duration_seconds, uint32_t noise_seed)
    : samples_(size_t(std::lround(duration_seconds * kAudioSampleRate)), 0.0f),
      noise_state_(noise_seed == 0 ? 1u : noise_seed) {
  assert(duration_seconds > 0.0f && "a sound needs a positive duration");
}

float SoundSketch::Random() {
  noise_state_ ^= noise_state_ << 13;
  noise_state_ ^= noise_state_ >> 17;
  noise_state_ ^= noise_state_ << 5;
  // 24 bits fit a float exactly, so the result cannot round up to 1.
  return float(noise_state_ >> 8) / float(1u << 24);
}

void SoundSketch::Add(const Tone& tone) {
  const SampleSpan span = SpanOf(tone.start_seconds, tone.duration_seconds, samples_.size());
  // Measured from the clipped span, so a part cut short by the buffer's end still releases fully.
  // An empty span gives 0, but then the loop does not run and nothing divides by it.
  const float duration = float(span.end - span.first) / kAudioSampleRate;
  // Both pitches must be positive. Sweeping by ratio, 300 to 760 Hz passes about 477 Hz halfway,
  // the geometric mean.
  const float sweep = std::log(tone.end_hertz / tone.start_hertz);
  float phase = 0.0f;
  for (int index = span.first; index < span.end; ++index) {
    const float time = float(index - span.first) / kAudioSampleRate;
    float hertz = tone.start_hertz * std::exp(sweep * time / duration);
    if (tone.vibrato_depth > 0.0f) hertz *= 1.0f + tone.vibrato_depth * std::sin(kTwoPi * tone.vibrato_hertz * time);
    samples_[index] += tone.amplitude * EnvelopeValue(tone.envelope, time, duration) * WaveformValue(tone.waveform, phase);
    // Adding up the phase keeps the wave continuous while the pitch moves. Dropping whole cycles
    // keeps it in the range the triangle needs.
    phase += hertz / kAudioSampleRate;
    phase -= std::floor(phase);
  }
}

void SoundSketch::Add(const NoiseBurst& noise) {
  const SampleSpan span = SpanOf(noise.start_seconds, noise.duration_seconds, samples_.size());
  const float duration = float(span.end - span.first) / kAudioSampleRate;
  const float lowpass = OnePoleCoefficient(noise.lowpass_hertz);
  // A coefficient of 0 leaves `rumble` at 0, so nothing is subtracted and the high-pass is off.
  const float highpass = noise.highpass_hertz > 0.0f ? OnePoleCoefficient(noise.highpass_hertz) : 0.0f;
  float smoothed = 0.0f;
  float rumble = 0.0f;  // what the high-pass takes away
  for (int index = span.first; index < span.end; ++index) {
    const float time = float(index - span.first) / kAudioSampleRate;
    smoothed += lowpass * (2.0f * Random() - 1.0f - smoothed);
    rumble += highpass * (smoothed - rumble);
    samples_[index] += noise.amplitude * EnvelopeValue(noise.envelope, time, duration) * (smoothed - rumble);
  }
}

SoundBuffer SoundSketch::Finish(float peak) && {
  assert(peak > 0.0f && peak <= 1.0f && "peak must lie in (0, 1]");
  float loudest = 0.0f;
  for (float sample : samples_) loudest = std::max(loudest, std::fabs(sample));
  // A silent buffer gets scale 0 instead of a division by zero.
  const float scale = loudest > 0.0f ? peak / loudest : 0.0f;
  const int count = int(samples_.size());
  // 66 samples in and 132 out, fewer if the sound is shorter. The fades come after scaling, so a
  // loudest sample inside one ends up below `peak`.
  const int fade_in = std::min(count, int(kFadeInSeconds * kAudioSampleRate));
  const int fade_out = std::min(count, int(kFadeOutSeconds * kAudioSampleRate));
  for (int index = 0; index < count; ++index) {
    float gain = scale;
    if (index < fade_in) gain *= float(index) / float(fade_in);
    if (index >= count - fade_out) gain *= float(count - 1 - index) / float(fade_out);
    samples_[index] *= gain;
  }
  SoundBuffer buffer;
  buffer.samples = std::move(samples_);
  return buffer;
}

}  // namespace gridlot
