#pragma once
// Tweens: short animations of a transform or a value, stepped once per frame by the
// TweenManager (see tween_manager.h for when a tween takes its first step).
//
//   Tween::Scale(car, 0.5f, 0.15f).SetEase(Ease::Linear).OnComplete([car] {
//     Tween::Scale(car, 1.0f, 0.35f).SetEase(Ease::OutBack);
//   });
//   SequenceHandle pop = Tween::Sequence();
//   pop.Insert(0.02f * i, Tween::Scale(icon, 1.0f, 0.2f).From(0.0f)).Join(Tween::Path(icon, points, 0.6f));
//
// Every tween eases with Ease::OutQuad unless told otherwise (punches: Ease::Linear). A
// tween on a transform has that transform as its target and dies with its game object.
// Durations are seconds; a null transform is logged and gives an empty handle.
// Tweens keep running on switched-off objects, and tweens without a target outlive scene
// changes: give a value tween a target (SetTarget) when its callback touches scene objects.
#include <functional>
#include <initializer_list>
#include <span>

#include "platform/engine/tween_handle.h"
#include "platform/engine/tween_manager.h"

namespace gridlot {

enum class Axis : uint8_t { X = 0, Y = 1, Z = 2 };

namespace Tween {

TweenHandle Move(Transform* transform, Vector3 to, float duration);
TweenHandle LocalMove(Transform* transform, Vector3 to, float duration);
// Each Euler angle turns the short way to its target (by the given angles when relative).
TweenHandle Rotate(Transform* transform, Vector3 euler_degrees, float duration);
TweenHandle LocalRotate(Transform* transform, Vector3 euler_degrees, float duration);
// The shortest arc to `to`.
TweenHandle Rotate(Transform* transform, Quaternion to, float duration);
TweenHandle LocalRotate(Transform* transform, Quaternion to, float duration);
TweenHandle Scale(Transform* transform, Vector3 to, float duration);  // local scale
TweenHandle Scale(Transform* transform, float uniform, float duration);
TweenHandle ScaleAxis(Transform* transform, Axis axis, float to, float duration);  // one axis only
// World position from where it stands through `points` along straight segments, at even
// speed (the ease is applied to the distance). A first point equal to the start is skipped.
TweenHandle Path(Transform* transform, std::span<const Vector3> points, float duration);
TweenHandle Path(Transform* transform, std::initializer_list<Vector3> points, float duration);
TweenHandle LocalPath(Transform* transform, std::span<const Vector3> points, float duration);

// Swings the local scale (position, Euler angles) out by `punch` and back to where it was,
// in `vibrato` half-swings that shrink as they go; swings back past the start are scaled by
// `elasticity` (0..1). With vibrato 1: out to start + punch at the middle, back at the end.
TweenHandle PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                          float elasticity = 1);
TweenHandle PunchRotation(Transform* transform, Vector3 punch_degrees, float duration, int vibrato = 10,
                          float elasticity = 1);

// A property through a getter (read once, at the start) and a setter (every step).
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration);
TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
// An opacity (a canvas group's alpha, a material's alpha) that belongs to `target`: killed
// with it, and by Kill(target).
TweenHandle Fade(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration);

// A plain value from `from` to `to`, handed to `on_value` every step.
TweenHandle Value(float from, float to, float duration, std::function<void(float)> on_value);
TweenHandle Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> on_value);
TweenHandle Value(Color from, Color to, float duration, std::function<void(Color)> on_value);
// An integer count (rounded half-to-even each step) for counters that count up.
TweenHandle Count(int from, int to, float duration, std::function<void(int)> on_value);

SequenceHandle Sequence();

// Kills the standalone tweens and sequences whose target is `target`; see TweenManager::Kill.
int Kill(const Object* target, bool complete = false);
int Kill(const Transform* target, bool complete = false);

}  // namespace Tween

}  // namespace gridlot
