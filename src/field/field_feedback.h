#pragma once
// The sounds and haptics the play field asks for. The application plugs in its audio service;
// tests plug in a recorder; with nothing plugged in the field is silent.
namespace gridlot {

enum class FieldSound {
  BounceSpawn,  // an object grows onto the field (pitched by its place in the list)
  BounceHide,   // an object shrinks off the field
  Horn,         // a car bumped into something that is not an obstacle; a waiting car's nudge
  ObstacleHit,  // a car bumped into an obstacle; a car knocked away by a robot
  DrivingAway,  // a car touched the road
  Finish,       // a leaving car went out of view
};

class FieldFeedback {
 public:
  virtual ~FieldFeedback() = default;

  static FieldFeedback* Instance();
  static void Register(FieldFeedback* feedback);
  static void Unregister(FieldFeedback* feedback);  // only when it is the registered one

  // Both are no-ops without a registered service.
  static void Play(FieldSound sound, float pitch = 1.0f);
  static void ShortVibration();

  virtual void PlaySound(FieldSound sound, float pitch) = 0;
  virtual void Vibrate() = 0;
};

}  // namespace gridlot
