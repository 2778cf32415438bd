/*
 * Opens an SDL audio device whose callback pulls finished samples from the mixer on SDL's own
 * thread. The mixer is held by plain pointer, so it must outlive the backend. Open starts the
 * audio subsystem and the destructor stops it again, one for one.
 */
#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>

namespace gridlot {
namespace {

constexpr int kDeviceBufferFrames = 512;

void RenderMixer(void* user_data, Uint8* stream, int byte_count) {
  auto* mixer = static_cast<AudioMixer*>(user_data);
  // A frame is 4 bytes, two channels of 16 bits, so a request for 2048 bytes is 512 frames.
  const int frame_count = byte_count / int(sizeof(int16_t) * AudioMixer::kOutputChannels);
  mixer->Render(reinterpret_cast<int16_t*>(stream), frame_count);
}

}  // namespace

Result<std::unique_ptr<SdlAudioBackend>> SdlAudioBackend::Open(AudioMixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return Failure{std::string("SDL audio did not start: ") + SDL_GetError()};
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kAudioSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = AudioMixer::kOutputChannels;
  wanted.samples = kDeviceBufferFrames;
  wanted.callback = RenderMixer;
  wanted.userdata = &mixer;
  SDL_AudioSpec obtained{};
  // No allowed changes: SDL converts, so the callback always gets the format above.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    // The message is copied before the subsystem quits, as later SDL calls may change the error
    // text.
    std::string error = std::string("no audio device opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Failure{std::move(error)};
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(device, driver ? driver : "unknown"));
  // SDL opens devices paused; the callback starts pulling from here on.
  SDL_PauseAudioDevice(device, 0);
  return backend;
}

SdlAudioBackend::SdlAudioBackend(uint32_t device, std::string driver_name)
    : device_(device), driver_name_(std::move(driver_name)) {}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing comes first: once it returns, the callback no longer runs and the mixer may go away.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::Name() const { return "sdl:" + driver_name_; }

}  // namespace gridlot
