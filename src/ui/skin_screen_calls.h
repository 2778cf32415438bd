#pragma once
// What the garage and the skin store ask of the game session once a new skin is worn: the car
// pools are emptied and the level on the field is built again behind a transition, so every
// car wears the new skin. The session registers one implementation; the screens never link the
// session.
//
// Without a registration the screens still work: nothing is rebuilt (the next level wears the
// skin) and the level counts as running.
namespace gridlot {

class SkinScreenCalls {
 public:
  virtual ~SkinScreenCalls() = default;

  static SkinScreenCalls* Instance();
  static void Register(SkinScreenCalls* calls);
  static void Unregister(SkinScreenCalls* calls);  // only when it is the registered one

  // Destroys every pooled car and makes the pools again from the selected skin.
  virtual void ResetMovableSkinPools() = 0;
  // Loads the current level again with a transition.
  virtual void ReloadLevelWithTransition() = 0;
  // The level has been won or lost (its cars are gone or going).
  virtual bool IsLevelEnded() const = 0;
};

}  // namespace gridlot
