#pragma once
// Mixes up to kMaxVoices sounds into interleaved 16-bit stereo. Play and the settings come from
// the main thread, Render from the audio thread; a mutex keeps them apart.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/sound_buffer.h"

namespace gridlot {

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 16;
  static constexpr int kOutputChannels = 2;
  static constexpr float kMinimumPitch = 0.25f;
  static constexpr float kMaximumPitch = 4.0f;

  explicit AudioMixer(int output_sample_rate = kAudioSampleRate);

  // Pitch resamples: 2 plays an octave higher and half as long. A pitch outside
  // [kMinimumPitch, kMaximumPitch] is clamped (not finite or not positive: 1), with a warning.
  // When every voice is busy, the voice that started first gives way.
  void Play(std::shared_ptr<const SoundBuffer> sound, float pitch = 1.0f, float gain = 1.0f);
  void StopAll();
  // Scales everything mixed; 0 is silence. Clamped to [0, 1].
  void SetMasterGain(float gain);
  float MasterGain() const;
  // While paused, Render writes silence and every voice keeps its place.
  void SetPaused(bool paused);
  bool IsPaused() const;
  int ActiveVoiceCount() const;

  // Writes `frame_count` frames (kOutputChannels samples each) and advances the voices.
  void Render(int16_t* output, int frame_count);

 private:
  struct Voice {
    std::shared_ptr<const SoundBuffer> sound;
    double position = 0.0;  // in frames of the sound
    double step = 1.0;      // sound frames per output frame
    float gain = 1.0f;
    uint64_t started = 0;   // order of Play calls, for voice stealing
  };

  void MixChunk(float* mixed, int frame_count);

  mutable std::mutex mutex_;
  std::array<Voice, kMaxVoices> voices_;
  uint64_t play_count_ = 0;
  int output_sample_rate_;
  float master_gain_ = 1.0f;
  bool paused_ = false;
};

// Keeps a mixed sample inside [-1, 1] without wrapping: unchanged up to a knee, then bent
// smoothly towards full scale.
float LimitSample(float sample);

}  // namespace gridlot
