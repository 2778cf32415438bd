#pragma once
// A physics body. Kinematic bodies go where their transform (or MovePosition) puts them;
// dynamic bodies are moved by the simulation, within their constraints, and move their game
// object after each step. The colliders on the body's object and on its children (down to
// the next Rigidbody) are the body's shape.
//
// Implemented: kinematic <-> dynamic at run time, per-axis locks in world axes, gravity, mass
// (centre of mass at the object's origin), drag, velocity, force and torque in four modes,
// MovePosition/MoveRotation, sleeping. Settings take effect at once; forces act in the next step.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace gridlot {

struct BodyProxy;

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class ForceMode {
  Force,           // newtons over the next step: velocity change = force / mass * step
  Acceleration,    // over the next step, mass ignored: velocity change = value * step
  Impulse,         // at once: velocity change = impulse / mass
  VelocityChange,  // at once, mass ignored
};

class Rigidbody final : public Component {
 public:
  bool isKinematic() const { return isKinematic_; }
  // Switching clears the velocities: a body made dynamic starts at rest.
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use_gravity);
  float mass() const { return mass_; }
  void SetMass(float mass);  // kilograms, > 0
  float drag() const { return drag_; }
  void SetDrag(float drag);  // fraction of linear velocity lost per second, 0..1
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  RigidbodyConstraints constraints() const { return constraints_; }
  // Locked axes lose their velocity at once and stay where they are.
  void SetConstraints(RigidbodyConstraints constraints);

  // Of a kinematic body: what its last step's motion amounts to (0 after a transform teleport).
  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);  // ignored by a kinematic body; locked axes stay 0
  Vector3 angularVelocity() const;     // radians per second about world axes
  void SetAngularVelocity(Vector3 velocity);

  // Ignored by kinematic bodies (as in the engine the game was written for).
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // A kinematic body travels to the pose during the next step (its velocity follows from the
  // move, and its transform gets the pose after the step); a dynamic body is put there.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);
  // The body's pose: its transform's (a MovePosition shows after the step).
  Vector3 position() const;
  Quaternion rotation() const;

  bool IsSleeping() const;
  void WakeUp();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vector3 velocity_;  // kept while the body is in no physics world
  Vector3 angularVelocity_;
  BodyProxy* proxy_ = nullptr;  // set while the body is in a physics world
};

}  // namespace gridlot
