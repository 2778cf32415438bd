#pragma once
// One sound as mono PCM: float samples in [-1, 1] at a fixed rate.
#include <vector>

namespace gridlot {

inline constexpr int kAudioSampleRate = 44100;  // samples per second of every sound and of the output

struct SoundBuffer {
  std::vector<float> samples;
  int sample_rate = kAudioSampleRate;

  int FrameCount() const { return int(samples.size()); }
  float DurationSeconds() const { return float(samples.size()) / float(sample_rate); }
};

}  // namespace gridlot
