// The way out: the road contact, the stage machine (wait, drive to the edge, turn onto the
// road, drive along it until out of view), the yielding nudge, both turns and the magnet.
#include <algorithm>
#include <cmath>

#include "content/level.h"
#include "field/field_feedback.h"
#include "field/movable_controller.h"
#include "field/session_calls.h"
#include "platform/engine/camera.h"
#include "platform/engine/easing.h"
#include "platform/engine/game_object.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/services/log.h"

namespace gridlot {

namespace {

constexpr float kWaitCheckSeconds = 0.5f;
constexpr float kNudgeDistance = 0.3f;
constexpr float kNudgeHalfSeconds = 0.15f;
constexpr float kReversingOvershoot = 1.5f;  // a reversing car backs this far past the edge
constexpr float kArrivalDistance = 0.001f;
constexpr float kForwardTurnRadius = 2.5f;
constexpr float kQuarterCircleLength = 3.926991f;  // a quarter circle of radius 2.5
constexpr float kBackOutDeceleration = 400.0f;     // units per second squared
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kMagnetHeight = 100.0f;
constexpr float kMagnetGrip = 5.3f;  // above the car's origin when it picks the car up
constexpr float kMagnetDownSeconds = 2.0f;
constexpr float kMagnetUpSeconds = 1.5f;
// On the way up the drawn car rises this far, shrinks to this share of its size and fades out,
// gone once the magnet has risen this share of its time, so the removal itself is never seen.
constexpr float kDrawnLiftHeight = 3.0f;
constexpr float kLiftEndScale = 0.35f;
constexpr float kLiftFadeShare = 0.8f;

// A car restored from a snapshot at rest would turn forever at speed 0.
float TurnSpeed(float speed, float fallback) { return speed > 0 ? speed : std::max(fallback, 1.0f); }

}  // namespace

void MovableController::TouchRoad(GameObject* road) {
  IsFinishing = true;
  Road = road;
  LevelControllerCalls* level_controller = LevelControllerCalls::Instance();
  const Vector3 finish = level_controller ? level_controller->GetFinishPosition(road) : Position();
  finishSnap.finishPosition = finish;
  finishSnap.Save(FinishStage::WAITING, Position(), Euler());
  StartRoutine(FinishRoute());
  solved = true;
  if (GameControllerCalls* game = GameControllerCalls::Instance()) game->OnMovaleTouchRoad(this);
  FieldFeedback::Play(FieldSound::DrivingAway);
}

Routine MovableController::FinishRoute() {
  FinishStage stage = finishSnap.stage;
  if (stage == FinishStage::WAITING) {
    solved = true;
    co_await WaitForOtherCarToPass();
    stage = FinishStage::MOVING_IN_PARKING;
  }
  if (stage == FinishStage::MOVING_IN_PARKING) {
    if (exhaustParticle) exhaustParticle->Play();
    const Vector3 target = EdgeTarget();
    finishSnap.Save(FinishStage::MOVING_IN_PARKING, Position(), Euler());
    co_await StraightDrive(target, false);
    stage = FinishStage::ROTATING;
  }
  if (stage == FinishStage::ROTATING) {
    solved = true;
    finishSnap.Save(FinishStage::ROTATING, Position(), Euler());
    if (isMovingBackwards) {
      co_await BackOutTurn();
    } else {
      co_await ForwardTurn();
    }
  }
  finishSnap.Save(FinishStage::FINISHING, Position(), Euler());
  co_await StraightDrive(finishSnap.finishPosition, true);
  if (LevelControllerCalls* level_controller = LevelControllerCalls::Instance()) {
    level_controller->MovableFinished(this);
  } else {
    Disable();
  }
  if (exhaustParticle) exhaustParticle->Stop();
  IsFinishing = false;
}

Routine MovableController::WaitForOtherCarToPass() {
  while (true) {
    LevelControllerCalls* level_controller = LevelControllerCalls::Instance();
    if (!level_controller || !level_controller->IsOtherFinishingMovableClose(this)) {
      IsWaitingForOtherCarToPass = false;
      co_return;
    }
    IsWaitingForOtherCarToPass = true;
    if (collidablePart) {
      const Vector3 rest = collidablePart->localPosition();
      const Vector3 nudged = rest + Vector3(0, 0, kNudgeDistance) * (isMovingBackwards ? -1.0f : 1.0f);
      Transform* part = collidablePart;
      Tween::LocalMove(part, nudged, kNudgeHalfSeconds).SetEase(Ease::OutQuad).OnComplete([part, rest] {
        Tween::LocalMove(part, rest, kNudgeHalfSeconds).SetEase(Ease::InOutSine);
      });
    }
    FieldFeedback::Play(FieldSound::Horn);
    co_await WaitForSeconds{kWaitCheckSeconds};
  }
}

Vector3 MovableController::EdgeTarget() const {
  LevelControllerCalls* level_controller = LevelControllerCalls::Instance();
  const Level* level = level_controller ? level_controller->CurrentLevel() : nullptr;
  const float width = level ? float(level->size.x) : 0.0f;
  const float height = level ? float(level->size.y) : 0.0f;
  const float past = isMovingBackwards ? kReversingOvershoot : 0.0f;
  const Vector3 p = Position();
  if (ApproximatelyEqual(movementDirection, Vector3::forward())) return {p.x, 0, height + past};
  if (ApproximatelyEqual(movementDirection, Vector3::back())) return {p.x, 0, -past};
  if (ApproximatelyEqual(movementDirection, Vector3::right())) return {width + past, 0, p.z};
  return {-past, 0, p.z};
}

bool MovableController::IsBodyVisible() const {
  if (!movableRenderer) return true;  // nothing to judge by: the leg ends at the end point
  return Camera::IsVisibleToAnyCamera(movableRenderer->bounds());
}

Routine MovableController::StraightDrive(Vector3 target, bool final) {
  while (true) {
    SetPosition(Vector3::MoveTowards(Position(), target, speed * Time::deltaTime()));
    if (final && !IsBodyVisible()) {
      FieldFeedback::Play(FieldSound::Finish);
      co_return;
    }
    if (Vector3::Distance(Position(), target) <= kArrivalDistance) co_return;
    co_await WaitForNextFrame{};
  }
}

Routine MovableController::ForwardTurn() {
  const float start_heading = Euler().y;
  const float duration = kQuarterCircleLength / TurnSpeed(speed, maxSpeed);
  const float degrees_per_second = 90.0f / duration;
  auto rim = [](float heading) {
    const float radians = heading * Mathf::PI / 180.0f;
    return Vector3(std::cos(radians + Mathf::PI), 0, std::sin(radians)) * kForwardTurnRadius;
  };
  const Vector3 centre = Position() - rim(start_heading);
  auto place = [&](float heading) {
    SetPosition(centre + rim(heading));
    SetEuler({0, heading, 0});
  };
  for (float t = 0;;) {
    t += Time::deltaTime();
    place(start_heading + degrees_per_second * t);
    if (t >= duration) {
      place(start_heading + 90.0f);
      co_return;
    }
    co_await WaitForNextFrame{};
  }
}

Routine MovableController::BackOutTurn() {
  const float a = kBackOutDeceleration;
  const float u = TurnSpeed(speed, maxSpeed);
  const float duration = u / a;
  const float arc = a * duration * duration / 2.0f;
  const float radius = 4.0f * arc / Mathf::PI;
  const float start_angle = Euler().y * kDegreesToRadians;

  const Vector3 backing_centre = Position() - Vector3(std::cos(start_angle + Mathf::PI), 0, std::sin(start_angle)) * radius;
  auto place_backing = [&](float theta) {
    SetPosition(backing_centre + Vector3(std::cos(theta + Mathf::PI), 0, std::sin(theta)) * radius);
    SetEuler({0, theta * kRadiansToDegrees, 0});
  };
  float t = 0;
  while (true) {
    t += Time::deltaTime();
    place_backing(start_angle - (t * speed - a * t * t / 2.0f) / radius);
    if (t >= duration) break;
    co_await WaitForNextFrame{};
  }
  const float middle_angle = start_angle - arc / radius;
  place_backing(middle_angle);
  const Vector3 pulling_centre = Position() - Vector3(std::cos(middle_angle), 0, std::sin(middle_angle + Mathf::PI)) * radius;
  auto place_pulling = [&](float theta) {
    SetPosition(pulling_centre + Vector3(std::cos(theta), 0, std::sin(theta + Mathf::PI)) * radius);
    SetEuler({0, theta * kRadiansToDegrees, 0});
  };
  co_await WaitForNextFrame{};
  t = 0;
  while (true) {
    t += Time::deltaTime();
    place_pulling(middle_angle - (a * t * t / 2.0f) / radius);
    if (t >= duration) {
      place_pulling(middle_angle - arc / radius);
      co_return;
    }
    co_await WaitForNextFrame{};
  }
}

void MovableController::RemoveByMagnet() {
  GameControllerCalls* game = GameControllerCalls::Instance();
  Transform* magnet = game ? game->magnet() : nullptr;
  if (!magnet) {
    Log::Warning("the destroy-car magnet is missing from the scene; the car is left where it is");
    return;
  }
  const Vector3 car = Position();
  magnet->SetPosition({car.x, kMagnetHeight, car.z});
  isMoving = true;
  IsFinishing = true;

  Ref<MovableController> self(this);
  const uint64_t generation = motionGeneration_;
  auto still_mine = [self, generation] { return self && self->motionGeneration_ == generation; };
  magnetTween_ = Tween::Move(magnet, {car.x, car.y + kMagnetGrip, car.z}, kMagnetDownSeconds)
                     .SetEase(Ease::OutCubic)
                     .OnComplete([self, magnet, car, still_mine] {
                       if (!still_mine()) return;
                       self->parentBeforeMagnet_ = self->transform()->parent() ? self->transform()->parent()->gameObject() : nullptr;
                       self->transform()->SetParent(magnet);
                       self->carriedByMagnet_ = true;
                       self->StartLiftFade();
                       const Vector3 grip{car.x, car.y + kMagnetGrip, car.z}, top{car.x, kMagnetHeight, car.z};
                       // One tween moves the magnet and then draws the car, so the drawn car never
                       // lags a frame behind the magnet it hangs from.
                       self->magnetTween_ =
                           Tween::Value(0.0f, 1.0f, kMagnetUpSeconds,
                                        [self, magnet, grip, top](float t) {
                                          magnet->SetPosition(Vector3::Lerp(grip, top, Evaluate(Ease::OutQuad, t)));
                                          if (self) self->ShowLift(t);
                                        })
                               .SetEase(Ease::Linear)
                               .SetTarget(magnet)
                               .OnComplete([self, magnet, still_mine] {
                                 if (!still_mine()) return;
                                 while (magnet->childCount() > 0) magnet->GetChild(0)->SetParent(nullptr);
                                 self->carriedByMagnet_ = false;
                                 self->FinishedByMagnet();
                               });
                     });
}

void MovableController::StartLiftFade() {
  impactTween_.Kill(true);  // the fade takes over the body's material and size from a bump's flash
  Transform* drawn = collidablePart ? collidablePart : transform();
  liftDrawnFrom_ = drawn->position();
  liftFade_.Begin(*gameObject(), *drawn);
}

// The magnet rises a hundred units in a second and a half, out of view within a few frames. What
// the player sees instead is the drawn car rising a little off the lot, shrinking and fading out,
// gone before the magnet is at the top; the car itself hangs from the magnet all the way.
void MovableController::ShowLift(float rise) {
  const float t = std::min(1.0f, rise / kLiftFadeShare);
  // Opacity falls slowly at first, so the car is seen leaving the lot before it thins out.
  liftFade_.Apply(1 - t * t, Mathf::Lerp(1.0f, kLiftEndScale, t));
  if (collidablePart)
    collidablePart->SetPosition(liftDrawnFrom_ + Vector3{0, kDrawnLiftHeight * Evaluate(Ease::OutQuad, t), 0});
}

void MovableController::FinishedByMagnet() {
  if (GameControllerCalls* game = GameControllerCalls::Instance()) game->OnMovaleTouchRoad(this);
  if (LevelControllerCalls* level_controller = LevelControllerCalls::Instance()) {
    level_controller->MovableFinished(this);
  } else {
    Disable();
  }
  IsFinishing = false;
}

}  // namespace gridlot
