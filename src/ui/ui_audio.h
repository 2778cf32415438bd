#pragma once
// The sounds the screens ask for. The application plugs in its audio service; tests plug in a
// recorder; with nothing plugged in the screens are silent.
namespace gridlot {

enum class UiSound {
  Button,  // a button press that opens or closes something
  Finish,  // a reward is handed over
  Fireworks,  // a garage piece is claimed
};

class UiAudio {
 public:
  virtual ~UiAudio() = default;

  static void Register(UiAudio* audio);
  static void Unregister(UiAudio* audio);  // only when it is the registered one
  static void Play(UiSound sound);         // no-op without a registered service
  static void PlayButtonSound() { Play(UiSound::Button); }

  virtual void PlaySound(UiSound sound) = 0;
};

}  // namespace gridlot
