/*
 * Sends short vibrations to one game controller through SDL. The constructor claims the controller
 * subsystem; each request then drops a controller that has been unplugged, looks for another if
 * none is held, and plays the shape chosen for that kind of vibration.
 */
#include "platform/audio/sdl_rumble.h"

#include <SDL.h>

#include "platform/audio/audio_service.h"
#include "platform/services/log.h"

namespace gridlot {

namespace {

struct RumbleShape {
  Uint16 low, high;  // motor strengths, 0..65535
  Uint32 milliseconds;
};

// A short tick for a car, a longer, deeper one for the end of a level.
RumbleShape ShapeOf(Vibration kind) {
  return kind == Vibration::Finish ? RumbleShape{0xC000, 0x8000, 300} : RumbleShape{0x4000, 0x9000, 60};
}

}  // namespace

SdlRumble::SdlRumble() {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) Log::Info("no game controller haptics: {}", SDL_GetError());
}

SdlRumble::~SdlRumble() {
  // The controller is closed while its subsystem is still up. SDL counts inits, so the quit is
  // made only to match an init that succeeded.
  if (controller_) SDL_GameControllerClose(controller_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumble::Rumble(Vibration kind) {
  if (!started_) return false;
  if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  if (!controller_) {
    SDL_GameControllerUpdate();
    // Stops at the first controller that opens; a failed open leaves the pointer null and the
    // search goes on.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
      if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    }
  }
  if (!controller_) return false;
  const RumbleShape shape = ShapeOf(kind);
  return SDL_GameControllerRumble(controller_, shape.low, shape.high, shape.milliseconds) == 0;
}

}  // namespace gridlot
