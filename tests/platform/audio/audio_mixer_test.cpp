/*
 * Drives the mixer without an audio device by calling Render directly and inspecting the 16-bit
 * samples it returns. Tests start sounds of known length and level with Play, then pull frames
 * through RenderLeft, which also checks that both channels match. Counting non-zero frames tells
 * how long a sound lasted, and the active voice count tells whether its slot was released.
 * Rendering advances the voices, so successive renders in a test continue where the last one
 * stopped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/services/log.h"

namespace gridlot {
namespace {

// A constant non-zero level makes each played frame countable: a zero in the output then means
// silence and not a wave passing through zero.
std::shared_ptr<const SoundBuffer> ConstantSound(int frames, float level) {
  auto buffer = std::make_shared<SoundBuffer>();
  buffer->samples.assign(size_t(frames), level);
  return buffer;
}

std::shared_ptr<const SoundBuffer> SineSound(int frames, float hertz) {
  auto buffer = std::make_shared<SoundBuffer>();
  for (int index = 0; index < frames; ++index) {
    buffer->samples.push_back(0.5f * std::sin(2.0f * 3.14159265f * hertz * float(index) / kAudioSampleRate));
  }
  return buffer;
}

// Renders in uneven blocks, as a device would, and returns the left channel.
std::vector<int16_t> RenderLeft(AudioMixer& mixer, int frames) {
  std::vector<int16_t> interleaved(size_t(frames) * AudioMixer::kOutputChannels);
  int done = 0;
  // Block sizes cycle through 100, 311 and 522 frames, so voices end in the middle of a block as
  // well as at its edge. A position lost between two Render calls would change the counted length.
  for (int block = 0; done < frames; block = (block + 1) % 3) {
    // The last block is cut to what is left, which keeps Render inside the vector.
    const int count = std::min(frames - done, 100 + 211 * block);
    mixer.Render(interleaved.data() + size_t(done) * AudioMixer::kOutputChannels, count);
    done += count;
  }
  std::vector<int16_t> left;
  for (size_t index = 0; index < interleaved.size(); index += AudioMixer::kOutputChannels) {
    EXPECT_EQ(interleaved[index], interleaved[index + 1]) << "channels differ at frame " << index / 2;
    left.push_back(interleaved[index]);
  }
  return left;
}

int CountNonZero(const std::vector<int16_t>& samples) {
  return int(std::count_if(samples.begin(), samples.end(), [](int16_t sample) { return sample != 0; }));
}

TEST(AudioMixer, PitchResamplesTheLength) {
  struct Case {
    float pitch;
    int expected_frames;
  };
  const float not_a_number = std::numeric_limits<float>::quiet_NaN();
  // The expected length is 1000 / pitch, rounded up. At 0.75 the read position of frame 1333 is
  // 999.75, still inside the sound, so 1334 frames are heard. The limits are 0.25 and 4: a pitch
  // of 0.1 plays as 0.25 and gives 4000 frames.
  const Case cases[] = {
      {1.0f, 1000}, {2.0f, 500}, {0.5f, 2000}, {0.75f, 1334}, {1.25f, 800}, {4.0f, 250},
      {100.0f, 250},   // clamped to the highest pitch
      {0.1f, 4000},    // clamped to the lowest
      {0.0f, 1000}, {-1.0f, 1000}, {not_a_number, 1000},  // not a pitch: played at 1
  };
  ScopedLogCapture log;
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.pitch);
    AudioMixer mixer;
    mixer.Play(ConstantSound(1000, 0.5f), test_case.pitch);
    const std::vector<int16_t> output = RenderLeft(mixer, 5000);
    EXPECT_EQ(CountNonZero(output), test_case.expected_frames);
    EXPECT_NE(output[size_t(test_case.expected_frames) - 1], 0);
    EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
  }
  // The five warnings come from 100, 0.1, 0, -1 and the NaN. A pitch of exactly 4 is within range
  // and does not warn.
  EXPECT_EQ(log.Count(LogLevel::Warning, "pitch"), 5u);
}

TEST(AudioMixer, PitchTwoPlaysAnOctaveHigher) {
  AudioMixer mixer;
  mixer.Play(SineSound(8820, 441.0f), 2.0f);
  // At double pitch the 8820 source samples fill exactly these 4410 frames, so no silence at the
  // end lowers the count.
  const std::vector<int16_t> output = RenderLeft(mixer, 4410);
  int crossings = 0;
  for (size_t index = 1; index < output.size(); ++index) {
    if ((output[index - 1] < 0) != (output[index] < 0)) ++crossings;
  }
  // 0.1 s of 882 Hz: about 176 sign changes.
  EXPECT_NEAR(crossings, 176, 3);
}

TEST(AudioMixer, QuietSoundPassesUnchangedAndGainScalesIt) {
  AudioMixer mixer;
  mixer.Play(ConstantSound(100, 0.5f));
  // Half of full scale is about 16384; the tolerance of 1 leaves room for rounding.
  EXPECT_NEAR(RenderLeft(mixer, 50)[10], 16384, 1);
  mixer.SetMasterGain(0.5f);
  // The second half of the same 100-frame sound is rendered here, so the gain must act on a voice
  // that is already playing. It is then used up, hence the new Play below.
  EXPECT_NEAR(RenderLeft(mixer, 50)[10], 8192, 1);
  mixer.SetMasterGain(0.0f);
  mixer.Play(ConstantSound(100, 0.5f));
  EXPECT_EQ(CountNonZero(RenderLeft(mixer, 200)), 0);
}

TEST(AudioMixer, SixteenLoudVoicesNeverWrapOrExceedFullScale) {
  for (float level : {0.9f, -0.9f}) {
    AudioMixer mixer;
    for (int voice = 0; voice < AudioMixer::kMaxVoices; ++voice) mixer.Play(ConstantSound(500, level));
    // Exactly the length of the sounds is rendered, because silent frames after the end would fail
    // the lower bound. Sixteen voices at 0.9 sum to 14.4, far beyond full scale.
    for (int16_t sample : RenderLeft(mixer, 500)) {
      ASSERT_GE(std::abs(int(sample)), 32000) << "summed level " << 16 * level;
      ASSERT_EQ(sample > 0, level > 0) << "wrapped round";
    }
  }
}

TEST(LimitSample, IsBoundedMonotoneAndTransparentBelowTheKnee) {
  float previous = LimitSample(-40.0f);
  // Small steps from -40 to 40 cross both knees. Each output is compared with the one before, so a
  // dip anywhere on the curve fails.
  for (float input = -40.0f; input <= 40.0f; input += 0.01f) {
    const float output = LimitSample(input);
    ASSERT_LE(std::fabs(output), 1.0f);
    ASSERT_GE(output, previous) << "at " << input;
    if (std::fabs(input) <= 0.8f) {
      ASSERT_EQ(output, input);
    }
    previous = output;
  }
  // NaN compares false with everything and would slip through plain range checks, so it has its
  // own expected result: silence.
  EXPECT_EQ(LimitSample(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(LimitSample(std::numeric_limits<float>::infinity()), 1.0f);
  EXPECT_EQ(LimitSample(-std::numeric_limits<float>::infinity()), -1.0f);
}

TEST(AudioMixer, SeventeenthSoundTakesTheOldestVoice) {
  AudioMixer mixer;
  mixer.Play(ConstantSound(100000, 0.01f));  // the oldest, and by far the longest
  // Together with the long sound this makes one Play more than there are voices.
  for (int voice = 1; voice <= AudioMixer::kMaxVoices; ++voice) mixer.Play(ConstantSound(100, 0.01f));
  EXPECT_EQ(mixer.ActiveVoiceCount(), AudioMixer::kMaxVoices);
  // 200 frames outlast the 100-frame sounds but not the first one, which would still be active if
  // it had kept its voice.
  RenderLeft(mixer, 200);
  EXPECT_EQ(mixer.ActiveVoiceCount(), 0) << "the long first sound should have given way";
}

TEST(AudioMixer, PauseHoldsEveryVoiceInPlace) {
  AudioMixer mixer;
  mixer.Play(ConstantSound(1000, 0.5f));
  EXPECT_EQ(CountNonZero(RenderLeft(mixer, 300)), 300);
  mixer.SetPaused(true);
  // Far more frames than the voice has left are pulled, so a pause that only muted the output
  // would let it run out.
  EXPECT_EQ(CountNonZero(RenderLeft(mixer, 5000)), 0);
  EXPECT_EQ(mixer.ActiveVoiceCount(), 1);
  mixer.SetPaused(false);
  // 1000 frames less the 300 heard before the pause leaves 700.
  EXPECT_EQ(CountNonZero(RenderLeft(mixer, 5000)), 700);
}

TEST(AudioMixer, StopAllSilencesAtOnce) {
  AudioMixer mixer;
  mixer.Play(ConstantSound(1000, 0.5f));
  mixer.Play(ConstantSound(1000, 0.5f), 0.5f);
  // Ten frames put both voices in the middle of their sounds, with most of each still to play.
  RenderLeft(mixer, 10);
  mixer.StopAll();
  EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
  EXPECT_EQ(CountNonZero(RenderLeft(mixer, 100)), 0);
}

}  // namespace
}  // namespace gridlot
