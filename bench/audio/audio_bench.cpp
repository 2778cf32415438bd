// Start-up cost of synthesising every sound (target: under 50 ms) and the audio thread's cost of
// mixing one device buffer with every voice busy.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_bank.h"

namespace gridlot {
namespace {

void SynthesiseAllSounds(benchmark::State& state) {
  for (auto _ : state) {
    SoundBank bank = SoundBank::Synthesise();
    benchmark::DoNotOptimize(bank);
  }
}
BENCHMARK(SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

// 512 frames is one device buffer, about 11.6 ms of sound.
void MixOneDeviceBufferWithSixteenVoices(benchmark::State& state) {
  const SoundBank bank = SoundBank::Synthesise();
  AudioMixer mixer;
  std::vector<int16_t> output(512 * AudioMixer::kOutputChannels);
  for (auto _ : state) {
    if (mixer.ActiveVoiceCount() < AudioMixer::kMaxVoices) {
      state.PauseTiming();
      for (int voice = mixer.ActiveVoiceCount(); voice < AudioMixer::kMaxVoices; ++voice) {
        mixer.Play(bank.Get(GameSound::Fireworks), 0.75f + 0.03f * float(voice));
      }
      state.ResumeTiming();
    }
    mixer.Render(output.data(), 512);
    benchmark::DoNotOptimize(output.data());
  }
}
BENCHMARK(MixOneDeviceBufferWithSixteenVoices)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gridlot

BENCHMARK_MAIN();
