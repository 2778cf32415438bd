/*
 * Sums the playing voices into a mono float buffer, scales and limits the sum, and writes it as
 * 16-bit samples to both channels. Play fills a voice slot and Render moves its position forward
 * until the sound runs out, which frees the slot. An empty sound pointer is what marks a slot as
 * free, and one mutex guards the voices and settings shared by the two sides.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/services/log.h"

namespace gridlot {
namespace {

constexpr float kKnee = 0.8f;
constexpr int kChunkFrames = 256;  // mixed on the stack, so Render never allocates

// The finite test comes first because NaN compares false with both limits and would slip through
// the range check.
float SanitisedPitch(float pitch) {
  if (!std::isfinite(pitch) || pitch <= 0.0f) {
    Log::Warning("Audio: pitch {} is not a positive number; playing at pitch 1", pitch);
    return 1.0f;
  }
  if (pitch < AudioMixer::kMinimumPitch || pitch > AudioMixer::kMaximumPitch) {
    Log::Warning("Audio: pitch {} is outside [{}, {}]; clamped", pitch, AudioMixer::kMinimumPitch,
                 AudioMixer::kMaximumPitch);
    return std::clamp(pitch, AudioMixer::kMinimumPitch, AudioMixer::kMaximumPitch);
  }
  return pitch;
}

}  // namespace

// The curve leaves the knee with slope 1, so there is no audible corner. A sum of 1.0 gives 0.8 +
// 0.2 * tanh(1), about 0.95; a sum of 2.0 lands just under 1. NaN becomes silence and infinity
// becomes full scale.
float LimitSample(float sample) {
  const float magnitude = std::fabs(sample);
  if (magnitude <= kKnee) return sample;
  if (!std::isfinite(magnitude)) return std::isnan(sample) ? 0.0f : std::copysign(1.0f, sample);
  const float headroom = 1.0f - kKnee;
  const float bent = kKnee + headroom * std::tanh((magnitude - kKnee) / headroom);
  return std::copysign(bent, sample);
}

AudioMixer::AudioMixer(int output_sample_rate) : output_sample_rate_(output_sample_rate) {
  assert(output_sample_rate > 0 && "the output rate must be positive");
}

void AudioMixer::Play(std::shared_ptr<const SoundBuffer> sound, float pitch, float gain) {
  if (!sound || sound->samples.empty()) return;
  // A 22050 Hz sound at pitch 2 on a 44100 Hz output gives step 1.0. This is done before locking,
  // so a pitch warning never holds up the audio thread.
  const double step = double(SanitisedPitch(pitch)) * sound->sample_rate / output_sample_rate_;
  std::lock_guard lock(mutex_);
  Voice* chosen = &voices_[0];
  for (Voice& voice : voices_) {
    if (!voice.sound) {
      chosen = &voice;
      break;
    }
    // Reached while no free slot has been found; the lowest play count is the oldest voice.
    if (voice.started < chosen->started) chosen = &voice;
  }
  *chosen = Voice{std::move(sound), 0.0, step, std::max(0.0f, gain), ++play_count_};
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_) voice.sound.reset();
}

void AudioMixer::SetMasterGain(float gain) {
  std::lock_guard lock(mutex_);
  // std::clamp would let NaN through, so a gain that is not finite becomes 0.
  master_gain_ = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
}

float AudioMixer::MasterGain() const {
  std::lock_guard lock(mutex_);
  return master_gain_;
}

void AudioMixer::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

bool AudioMixer::IsPaused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

int AudioMixer::ActiveVoiceCount() const {
  std::lock_guard lock(mutex_);
  return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& voice) { return bool(voice.sound); }));
}

// The lock is held for the whole call, so a setting changes between calls and not inside one. A
// request for 512 frames runs as two chunks of 256, and the voices carry their positions across.
void AudioMixer::Render(int16_t* output, int frame_count) {
  std::lock_guard lock(mutex_);
  float mixed[kChunkFrames];
  while (frame_count > 0) {
    const int chunk = std::min(frame_count, kChunkFrames);
    std::fill(mixed, mixed + chunk, 0.0f);
    if (!paused_) MixChunk(mixed, chunk);
    for (int frame = 0; frame < chunk; ++frame) {
      // Master gain comes before the limiter, so a quiet setting also avoids the bend. Full scale
      // maps to 32767 or -32767, which both fit in int16_t.
      const int16_t value = int16_t(std::lround(LimitSample(mixed[frame] * master_gain_) * 32767.0f));
      for (int channel = 0; channel < kOutputChannels; ++channel) *output++ = value;
    }
    frame_count -= chunk;
  }
}

// Linear interpolation between neighbouring samples; past the last sample reads as silence.
void AudioMixer::MixChunk(float* mixed, int frame_count) {
  // Runs with the mutex already held by Render. Position 1.5 between samples 0.2 and 0.6 reads
  // 0.4, and each voice adds to what the earlier ones left in the buffer.
  for (Voice& voice : voices_) {
    if (!voice.sound) continue;
    const std::vector<float>& samples = voice.sound->samples;
    const double length = double(samples.size());
    for (int frame = 0; frame < frame_count; ++frame) {
      if (voice.position >= length) break;
      const size_t index = size_t(voice.position);
      const float fraction = float(voice.position - double(index));
      const float current = samples[index];
      const float next = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
      mixed[frame] += voice.gain * (current + (next - current) * fraction);
      voice.position += voice.step;
    }
    if (voice.position >= length) voice.sound.reset();
  }
}

}  // namespace gridlot
