#pragma once
// The desktop's haptics: a rumble on the first attached game controller that has one, through
// SDL. Without a controller (or without rumble) a request does nothing. A controller plugged
// in later is found at the next request; one pulled out is let go.
struct _SDL_GameController;

namespace gridlot {

enum class Vibration;

class SdlRumble {
 public:
  SdlRumble();
  ~SdlRumble();
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  // True when a controller took the rumble.
  bool Rumble(Vibration kind);

 private:
  bool started_ = false;
  _SDL_GameController* controller_ = nullptr;
};

}  // namespace gridlot
