#pragma once
// The sounds and haptics the game session asks for (a finish, the fireworks of a win). The
// application plugs in its audio service; tests plug in a recorder; with nothing plugged in the
// session is silent.
namespace gridlot {

enum class SessionSound {
  Finish,     // a car swept off the lot by a VIP win
  Fireworks,  // the confetti of a won level
};

class SessionFeedback {
 public:
  virtual ~SessionFeedback() = default;

  static SessionFeedback* Instance();
  static void Register(SessionFeedback* feedback);
  static void Unregister(SessionFeedback* feedback);  // only when it is the registered one

  // Both are no-ops without a registered service.
  static void Play(SessionSound sound);
  static void FinishVibration();  // once, when a level is finished

  virtual void PlaySound(SessionSound sound) = 0;
  virtual void Vibrate() = 0;
};

}  // namespace gridlot
