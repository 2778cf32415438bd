#pragma once
// One car on the field: placement on its cell, a swipe turned into a driving direction,
// acceleration per physics step, contacts (snap back to the last whole cell, bump-back, tilt of
// the car that was hit), redirecting arrows, the robot knock-away, and the exit route once the
// car touches the road (stage machine, yielding, turns, the destroy-car magnet).
//
// Files: movable_controller.cpp (placement, state, swipe, driving, switching off),
// movable_collision.cpp (contacts, bump-back, tilt, arrows, robot hit),
// movable_exit_route.cpp (road contact, stage machine, turns, magnet).
//
// The template (car_template_builder in scenes) carries a dynamic body with every axis locked
// and no gravity, one box collider on layer 8, the collidable part as a child holding the body
// visual, the body renderer, the exhaust and hit particles and an outline.
#include <cstdint>

#include "content/movable_object_data.h"
#include "field/finish_snap.h"
#include "field/lift_fade.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/tween_handle.h"

namespace gridlot {

class BoxCollider;
class Collider;
class GameObject;
class MeshRenderer;
class ObstacleController;
class Outline;
class ParticleSystem;
class Rigidbody;
class Transform;

inline constexpr int kCarLayer = 8;
inline constexpr int kObstacleLayer = 9;
inline constexpr int kWorldSpaceButtonLayer = 13;

class MovableController final : public Component {
 public:
  using State = MovableState;
  using FinishSnap = gridlot::FinishSnap;

  // Authored on the template.
  float acceleration = 40.0f;  // speed gained per second of physics time while driving
  float maxSpeed = 18.0f;      // cells per second
  MeshRenderer* movableRenderer = nullptr;  // its visibility ends the exit route
  Transform* collidablePart = nullptr;      // tilts when hit, nudges while waiting
  bool isAmbulance = false;
  bool isLongCar = false;
  bool isVipCar = false;  // marker only; the VIP rules read the kind's isVIP
  ParticleSystem* exhaustParticle = nullptr;
  ParticleSystem* hitParticle = nullptr;
  BoxCollider* collisionShape = nullptr;  // the box on layer 8

  // Run time.
  float speed = 0;
  Vector3 offset;             // centre minus anchor corner, R(angle)·(w, 0, −l)/2
  Vector3 movementDirection;  // unit vector of travel
  Rigidbody* rb = nullptr;
  bool isMoving = false;
  bool isMovingBackwards = false;
  bool isCollisionMovement = false;  // the bump-back is running
  // Real (unscaled) engine seconds of the last redirect; far in the past on creation.
  double lastTimeHitRedirectingArrow = -1e9;
  bool IsTilting = false;
  bool IsWaitingForOtherCarToPass = false;
  bool IsInteractable = true;
  Ref<GameObject> Road;  // the road trigger touched
  bool solved = false;
  bool IsFinishing = false;
  MovableObjectData Data;
  Outline* outline = nullptr;
  FinishSnap finishSnap;

  // Placement on the data's cell, at rest (uses the current level's height).
  void Init(const MovableObjectData& data);
  // Restores a snapshot; a car caught on its exit route resumes it from the recorded stage.
  void Init(const State& state, const MovableObjectData& data);
  State CreateState() const;
  // Switches the car off (freeing it in its pool) and clears its run-time flags.
  void Disable();
  // `delta` is press minus current pointer position, in screen pixels.
  void TryMove(Vector2 delta);
  void SetInteractable(bool interactable) { IsInteractable = interactable; }
  void EnableOutline();
  void DisableOutline();
  void HitByRobot(ObstacleController* robot);
  void RecoverFromBeingHitByRobot();
  void MoveBack();
  void RemoveByMagnet();
  // Plays the tilt of a car that another car ran into; `direction` is the runner's travel.
  void Collide(Vector3 direction);
  // Ends the car's routines and animations where they stand (the field is being cleared).
  void StopRoutinesAndMotion();
  // Driving, bumping back, being turned by an arrow or on the way out.
  bool IsInMotion() const { return isMoving || isCollisionMovement || IsFinishing || isRedirecting_; }

  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Vector3 Euler() const;
  void SetEuler(Vector3 degrees);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 Forward() const;
  Vector3 ForwardPosition() const;  // midpoint of the front end
  Vector3 BackPosition() const;     // midpoint of the rear end
  const MovableObject* Kind() const { return Data.movableObject; }
  int KindLength() const;  // size.y of the kind, 0 without one

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;

 private:
  void FindTemplateParts();
  void RestoreCollidablePose();
  void SetCollisionShapeEnabled(bool enabled);
  void SnapToGrid(Vector3 anchorBias);
  Routine ClearMovingAfterNextStep(uint64_t move);
  Routine BumpBack();
  // What a bump looks like besides the tilt: the body flashes light, squashes a little, and
  // the view shakes (harder into a car than into an obstacle).
  void PlayImpact(float shake);
  void RedirectBy(Collider* arrow);

  void TouchRoad(GameObject* road);
  Routine FinishRoute();
  Routine WaitForOtherCarToPass();
  Routine StraightDrive(Vector3 target, bool final);
  Routine ForwardTurn();
  Routine BackOutTurn();
  Vector3 EdgeTarget() const;
  bool IsBodyVisible() const;
  void FinishedByMagnet();
  void StartLiftFade();
  // `rise` is the share of the magnet's time up, 0 to 1.
  void ShowLift(float rise);

  // Bumped when the car's motion is stopped: callbacks of animations begun before then do nothing.
  uint64_t motionGeneration_ = 0;
  uint64_t moveCount_ = 0;  // bumped by every accepted swipe
  Vector3 collidableRestPosition_;
  Quaternion collidableRestRotation_ = Quaternion::identity();
  TweenHandle magnetTween_;
  TweenHandle impactTween_;  // the squash and flash of the last bump
  LiftFade liftFade_;        // the car fading and shrinking on the magnet's way up
  Vector3 liftDrawnFrom_;    // where the drawn car stood when the magnet took it
  bool carriedByMagnet_ = false;
  bool isRedirecting_ = false;  // an arrow's turn or back-off is running
  Ref<GameObject> parentBeforeMagnet_;
};

}  // namespace gridlot
