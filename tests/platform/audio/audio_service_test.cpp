/*
 * Exercises the audio service from settings to samples: volume and vibration choices pass through
 * a preferences store, and sounds end up as voices in the mixer. Most tests use the silent output,
 * where no device pulls audio, so RenderPeak does the pulling and voices stay put between calls.
 * Restarts are imitated by giving a second service the same store. The device tests select an SDL
 * driver through environment variables, which must be set before Init.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio/audio_service.h"
#include "platform/services/log.h"
#include "platform/services/preferences_store.h"

namespace gridlot {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the callers pass
  // string literals.
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    // The old value is copied into a string at once, because setenv may invalidate the pointer
    // that getenv returned.
    if (const char* old = std::getenv(name)) previous_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      // A variable that did not exist is removed again, since an empty value is not the same as
      // none.
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty when the variable was not set before.
  std::optional<std::string> previous_;
};

// The process id keeps test processes that run side by side apart. Removing the folder first
// clears what an earlier run with the same id may have left behind.
std::filesystem::path FreshFolder(const std::string& name) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("gridlot_audio_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Pulls from the mixer as the device would; returns the loudest sample.
int RenderPeak(AudioService& service, int frames) {
  std::vector<int16_t> output(size_t(frames) * AudioMixer::kOutputChannels);
  service.Mixer().Render(output.data(), frames);
  int peak = 0;
  // The sample is widened to int before abs, as 32768 does not fit in 16 bits.
  for (int16_t sample : output) peak = std::max(peak, std::abs(int(sample)));
  return peak;
}

class AudioServiceTest : public testing::Test {
 protected:
  void SetUp() override { service.Init(&preferences, AudioOutput::Silent); }

  // Declared before the service, which is given its address in SetUp. Members are destroyed in
  // reverse order, so the store outlives the service.
  MemoryPreferencesStore preferences;
  AudioService service;
};

TEST_F(AudioServiceTest, StartsWithSoundAndVibrationOnWhenNothingIsStored) {
  EXPECT_EQ(service.BackendName(), "silent");
  EXPECT_EQ(service.MasterVolume(), 100);
  EXPECT_TRUE(service.IsSoundOn());
  EXPECT_TRUE(service.IsVibrationOn());
  service.PlaySound(GameSound::Horn);
  EXPECT_GT(RenderPeak(service, 4096), 10000);
}

TEST_F(AudioServiceTest, SoundToggleSilencesEverythingAndComesBack) {
  service.PlaySound(GameSound::Fireworks);
  ASSERT_GT(RenderPeak(service, 512), 0);
  service.SetMasterVolume(0);  // what the settings popup does for "sound off"
  EXPECT_FALSE(service.IsSoundOn());
  EXPECT_EQ(RenderPeak(service, 512), 0) << "what was playing stops at once";
  service.PlaySound(GameSound::Button);
  service.PlaySound("horn", 1.5f);
  // Requests made at volume 0 start no voice at all, so nothing is waiting to burst out when the
  // volume returns.
  EXPECT_EQ(service.Mixer().ActiveVoiceCount(), 0);
  EXPECT_EQ(RenderPeak(service, 44100), 0);

  service.SetMasterVolume(100);
  service.PlaySound(GameSound::Button);
  EXPECT_GT(RenderPeak(service, 4096), 10000);
}

TEST_F(AudioServiceTest, LowerVolumeIsQuieterAndVolumeIsClamped) {
  service.PlaySound(GameSound::Horn);
  const int full = RenderPeak(service, 2048);
  // Clears the first horn so that both peaks are taken from the start of a single horn.
  service.Mixer().StopAll();
  service.SetMasterVolume(50);
  service.PlaySound(GameSound::Horn);
  const int half = RenderPeak(service, 2048);
  EXPECT_GT(half, 0);
  // Volume 50 must give less than half the peak. A gain proportional to the volume would land at
  // about full / 2, so the mapping has to be steeper than linear.
  EXPECT_LT(half, full / 2);

  ScopedLogCapture log;
  service.SetMasterVolume(250);
  EXPECT_EQ(service.MasterVolume(), 100);
  service.SetMasterVolume(-3);
  EXPECT_EQ(service.MasterVolume(), 0);
  // One warning each for 250 and -3; the clamped values are 100 and 0.
  EXPECT_EQ(log.Count(LogLevel::Warning, "outside 0..100"), 2u);
}

TEST_F(AudioServiceTest, SettingsAreFlushedToThePreferencesStore) {
  service.SetMasterVolume(0);
  service.SetVibrationOn(false);
  // The default of -1 is never written, so a missing key cannot pass for a stored 0.
  EXPECT_EQ(preferences.FlushedValues().GetInt(AudioService::kMasterVolumeKey, -1), 0);
  EXPECT_EQ(preferences.FlushedValues().GetInt(AudioService::kVibrationKey, -1), 0);

  // The first service has not been shut down, so the settings must reach the store when they are
  // set and not at the end of a session.
  AudioService next_session;
  next_session.Init(&preferences, AudioOutput::Silent);
  EXPECT_EQ(next_session.MasterVolume(), 0);
  EXPECT_FALSE(next_session.IsVibrationOn());

  // Switching back on goes through the store too, which shows that stored zeros are overwritten.
  next_session.SetMasterVolume(100);
  next_session.SetVibrationOn(true);
  AudioService third_session;
  third_session.Init(&preferences, AudioOutput::Silent);
  EXPECT_EQ(third_session.MasterVolume(), 100);
  EXPECT_TRUE(third_session.IsVibrationOn());
}

TEST(AudioServiceSettings, SurviveARestartOfTheSqliteStore) {
  const auto folder = FreshFolder("sqlite");
  {
    // The inner scope destroys the service first and then the store, so the second Open has to
    // read the values from disk.
    auto store = SqlitePreferencesStore::Open(folder);
    ASSERT_TRUE(store) << store.ErrorMessage();
    AudioService service;
    service.Init(store.Value().get(), AudioOutput::Silent);
    service.SetMasterVolume(35);
    service.SetVibrationOn(false);
    service.Shutdown();
  }
  auto store = SqlitePreferencesStore::Open(folder);
  ASSERT_TRUE(store) << store.ErrorMessage();
  AudioService service;
  service.Init(store.Value().get(), AudioOutput::Silent);
  EXPECT_EQ(service.MasterVolume(), 35);
  EXPECT_FALSE(service.IsVibrationOn());
  service.Shutdown();
  std::filesystem::remove_all(folder);
}

TEST(AudioServiceSettings, StoredValuesOutOfRangeAreClampedAndResetFollowsTheStore) {
  MemoryPreferencesStore preferences;
  // An out-of-range number is clamped (400 becomes 100), while a value of the wrong type falls
  // back to the default.
  preferences.SetInt(AudioService::kMasterVolumeKey, 400);
  preferences.SetString(AudioService::kVibrationKey, "yes");  // wrong kind reads as the default
  AudioService service;
  service.Init(&preferences, AudioOutput::Silent);
  EXPECT_EQ(service.MasterVolume(), 100);
  EXPECT_TRUE(service.IsVibrationOn());

  service.SetMasterVolume(0);
  service.SetVibrationOn(false);
  // Deleting the stored values does not reach the service by itself; it takes them over in
  // ReloadSettings, where the missing keys read as full volume and vibration on.
  preferences.DeleteAll();  // a full progress reset
  service.ReloadSettings();
  EXPECT_EQ(service.MasterVolume(), 100);
  EXPECT_TRUE(service.IsVibrationOn());
}

TEST_F(AudioServiceTest, PauseSilencesAndDropsNewSoundsUntilResume) {
  service.PlaySound(GameSound::DrivingAway);
  ASSERT_GT(RenderPeak(service, 2048), 0);
  service.Pause();
  // The second Pause must not count: the single Resume below has to be enough.
  service.Pause();
  EXPECT_TRUE(service.IsPaused());
  service.PlaySound(GameSound::Win);
  // A full second is pulled while paused. The driving sound has to keep its position, or it could
  // not be heard after Resume.
  EXPECT_EQ(RenderPeak(service, 44100), 0);
  EXPECT_EQ(service.Mixer().ActiveVoiceCount(), 1) << "only the sound from before the pause waits";
  service.Resume();
  EXPECT_FALSE(service.IsPaused());
  EXPECT_GT(RenderPeak(service, 2048), 0);
  service.PlaySound(GameSound::Win);
  EXPECT_EQ(service.Mixer().ActiveVoiceCount(), 2);
}

TEST_F(AudioServiceTest, VibrationRequestsAreRecordedOnlyWhileVibrationIsOn) {
  service.Vibrate();
  service.Vibrate(Vibration::Finish);
  // The call without an argument is recorded as Short, and requests keep their order.
  EXPECT_EQ(service.VibrationRequests(), (std::vector<Vibration>{Vibration::Short, Vibration::Finish}));
  service.ClearVibrationRequests();
  service.SetVibrationOn(false);
  service.Vibrate();
  EXPECT_TRUE(service.VibrationRequests().empty());
}

TEST_F(AudioServiceTest, NamedSoundsPlayAndUnknownNamesAreLogged) {
  ScopedLogCapture log;
  service.PlaySound("bounce_spawn", 0.75f);
  service.PlaySound("bounce_hide", 1.25f);
  // Different pitches do not matter here; each known name takes one voice.
  EXPECT_EQ(service.Mixer().ActiveVoiceCount(), 2);
  service.PlaySound("trumpet");
  EXPECT_EQ(service.Mixer().ActiveVoiceCount(), 2);
  // The warning has to contain the unknown name, so that a misspelt sound can be found in the log.
  EXPECT_EQ(log.Count(LogLevel::Warning, "trumpet"), 1u);
}

TEST(AudioServiceLifecycle, CallsBeforeInitAndAfterShutdownAreHarmless) {
  ScopedLogCapture log;
  AudioService service;
  service.PlaySound(GameSound::Horn);
  service.PlaySound(GameSound::Coin);
  service.SetMasterVolume(20);
  service.Pause();
  service.Resume();
  service.Vibrate();
  EXPECT_EQ(service.Mixer().ActiveVoiceCount(), 0);
  // Two sounds were requested, yet the warning appears once.
  EXPECT_EQ(log.Count(LogLevel::Warning, "before Init"), 1u);

  MemoryPreferencesStore preferences;
  service.Init(&preferences, AudioOutput::Silent);
  // The 20 set before Init is dropped: the store is empty, so the volume starts at its default of
  // 100.
  EXPECT_EQ(service.MasterVolume(), 100) << "Init reads the stored settings";
  service.PlaySound(GameSound::Horn);
  EXPECT_EQ(service.Mixer().ActiveVoiceCount(), 1);
  service.SetMasterVolume(20);
  service.Shutdown();
  EXPECT_FALSE(service.IsInitialised());
  EXPECT_EQ(service.Mixer().ActiveVoiceCount(), 0);
  service.PlaySound(GameSound::Horn);
  service.SetMasterVolume(80);  // no store any more: kept in memory only
  // The store still holds the 20 set before Shutdown, not the later 80.
  EXPECT_EQ(preferences.FlushedValues().GetInt(AudioService::kMasterVolumeKey, -1), 20);
}

TEST(AudioServiceDevice, WithoutADeviceTheServiceFallsBackToSilenceAndLogsOnce) {
  // Created before the service, so SDL sees the variable when Init opens the device, and the old
  // value returns only after the service is destroyed.
  ScopedEnvironment driver("SDL_AUDIODRIVER", "no_such_driver");
  ScopedLogCapture log;
  MemoryPreferencesStore preferences;
  AudioService service;
  service.Init(&preferences, AudioOutput::Device);
  EXPECT_EQ(service.BackendName(), "silent");
  EXPECT_FALSE(service.HasDevice());
  for (GameSound sound : AllGameSounds()) service.PlaySound(sound, 1.1f);
  service.SetMasterVolume(60);
  service.Pause();
  service.Resume();
  service.Vibrate();
  // Nothing renders here, so each sound still holds its voice, and the count also shows that all
  // the game sounds fit in the mixer together.
  EXPECT_EQ(service.Mixer().ActiveVoiceCount(), kGameSoundCount);
  // A missing device is reported once at Info level, however many calls follow, and is not treated
  // as an error.
  EXPECT_EQ(log.Count(LogLevel::Info, "sounds are silent"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(AudioServiceDevice, DiskDriverReceivesThePlayedSound) {
  const auto folder = FreshFolder("disk");
  const auto file = folder / "output.raw";
  ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  ScopedEnvironment path("SDL_DISKAUDIOFILE", file.string());
  MemoryPreferencesStore preferences;
  AudioService service;
  service.Init(&preferences, AudioOutput::Device);
  if (!service.HasDevice()) {
    // GTEST_SKIP returns from the test, so the folder has to be removed first.
    std::filesystem::remove_all(folder);
    GTEST_SKIP() << "SDL's disk audio driver did not start here; nothing to check";
  }
  EXPECT_EQ(service.BackendName(), "sdl:disk");
  service.PlaySound(GameSound::Horn);
  // The disk driver writes in real time; the horn lasts 0.28 s.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  // Shutdown comes before the file is opened, so that the driver is not still writing while it is
  // read.
  service.Shutdown();

  std::ifstream stream(file, std::ios::binary);
  ASSERT_TRUE(stream) << file;
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  // One frame is 4 bytes (two channels of 16 bits), so a quarter of a second is 44100 bytes. The
  // 600 ms wait allows for about twice that, which leaves time for a slow start.
  ASSERT_GE(bytes.size(), size_t(44100 * 4 / 4)) << "less than a quarter of a second written";
  // The division drops an odd last byte, and memcpy turns the bytes into samples without breaking
  // aliasing rules.
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  int peak = 0;
  for (int16_t sample : samples) peak = std::max(peak, std::abs(int(sample)));
  EXPECT_GT(peak, 8000) << "the horn should reach about half of full scale";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace gridlot
