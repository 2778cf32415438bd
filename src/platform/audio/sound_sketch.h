#pragma once
// Building blocks of the synthesised sounds: tones with a pitch sweep and noise bursts, added
// into one mono buffer, then normalised to a peak with the ends faded to silence.
#include <cstdint>
#include <vector>

#include "platform/audio/sound_buffer.h"

namespace gridlot {

enum class Waveform {
  Sine,
  Triangle,
  SoftSquare,  // first three odd harmonics: hollow, horn-like
  Saw,         // first four harmonics: buzzy, engine-like
};

// Amplitude over a note's life: linear attack, exponential decay, linear release at the end.
struct Envelope {
  float attack_seconds = 0.004f;
  float decay_per_second = 0.0f;  // 0 holds the level
  float release_seconds = 0.01f;
};

struct Tone {
  float start_seconds = 0.0f;
  float duration_seconds = 0.1f;
  float start_hertz = 440.0f;
  float end_hertz = 440.0f;  // the sweep is exponential, so it sounds even
  float amplitude = 1.0f;
  Waveform waveform = Waveform::Sine;
  Envelope envelope;
  float vibrato_hertz = 0.0f;
  float vibrato_depth = 0.0f;  // fraction of the frequency
};

struct NoiseBurst {
  float start_seconds = 0.0f;
  float duration_seconds = 0.05f;
  float amplitude = 1.0f;
  Envelope envelope;
  float lowpass_hertz = 20000.0f;  // one-pole filters
  float highpass_hertz = 0.0f;
};

class SoundSketch {
 public:
  explicit SoundSketch(float duration_seconds, uint32_t noise_seed = 0x9e3779b9u);

  void Add(const Tone& tone);
  void Add(const NoiseBurst& noise);
  // Random numbers from the sketch's own generator (repeatable), uniform in [0, 1).
  float Random();
  // Scales the loudest sample to `peak` (0..1] and fades the first and last few milliseconds.
  SoundBuffer Finish(float peak) &&;

 private:
  std::vector<float> samples_;
  uint32_t noise_state_;
};

}  // namespace gridlot
