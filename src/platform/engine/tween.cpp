/*
 * Builds the tweens that game code asks for: each function creates a record in the shared
 * TweenManager, fills in its kind, duration and end value, and returns a handle to it. Nothing is
 * animated here. Transform tweens pass through TransformTween, which rejects a null transform and
 * attaches the target, while value tweens fill the record with callbacks instead. End values of
 * different types share one four-float TweenValue, and the record's kind tells how to read it;
 * integer counts have fields of their own.
 */
#include "platform/engine/tween.h"

#include "platform/engine/game_object.h"
#include "platform/services/log.h"

namespace gridlot {

namespace Tween {

namespace {

// Returns two things: the record to fill in, and its handle through the out parameter. The lookup
// is dereferenced unchecked because the handle was created one line earlier.
TweenRecord& NewRecord(TweenKind kind, float duration, TweenHandle& handle) {
  TweenManager& manager = TweenManager::Instance();
  handle = manager.Create(kind);
  TweenRecord& record = *manager.Find(handle);
  // Negative durations become 0, and so does NaN, because its comparison with 0 is false.
  record.duration = duration > 0 ? duration : 0;
  return record;
}

// A tween of `transform`, whose game object's life it shares.
TweenHandle TransformTween(TweenKind kind, Transform* transform, float duration, TweenSpace space,
                           const TweenValue& given, const char* what) {
  // The empty handle returned here is why callers that add more fields look the record up again
  // and test the result instead of assuming it exists.
  if (!transform) {
    Log::Error("{} tween asked for a missing transform", what);
    return {};
  }
  TweenHandle handle;
  TweenRecord& record = NewRecord(kind, duration, handle);
  record.transform = transform;
  record.space = space;
  record.given = given;
  handle.SetTarget(transform);
  return handle;
}

// Vectors leave the fourth float at 0; quaternions and colours use all four.
TweenValue Pack(Vector3 v) { return {{v.x, v.y, v.z, 0}}; }

TweenHandle PathTween(Transform* transform, std::span<const Vector3> points, float duration, TweenSpace space) {
  TweenHandle handle = TransformTween(TweenKind::Path, transform, duration, space, {}, "a path");
  // The points are copied into the record, so the caller's array need only last for this call.
  // `given` stays empty, as a path has no single end value.
  if (TweenRecord* record = TweenManager::Instance().Find(handle)) record->points.assign(points.begin(), points.end());
  return handle;
}

TweenHandle Punch(Transform* transform, PunchChannel channel, Vector3 punch, float duration, int vibrato,
                  float elasticity) {
  TweenHandle handle = TransformTween(TweenKind::Punch, transform, duration, TweenSpace::Local, Pack(punch), "a punch");
  if (TweenRecord* record = TweenManager::Instance().Find(handle)) {
    record->punchChannel = channel;
    record->vibrato = vibrato;
    record->elasticity = Mathf::Clamp01(elasticity);
    // The other builders leave the record's own ease in place; a punch sets it to linear
    // explicitly.
    record->ease = Ease::Linear;
  }
  return handle;
}

}  // namespace

TweenHandle Move(Transform* transform, Vector3 to, float duration) {
  return TransformTween(TweenKind::Move, transform, duration, TweenSpace::World, Pack(to), "a move");
}

TweenHandle LocalMove(Transform* transform, Vector3 to, float duration) {
  return TransformTween(TweenKind::Move, transform, duration, TweenSpace::Local, Pack(to), "a move");
}

// The Euler angles are stored as given, so a request for 360 degrees stays distinct from 0 in the
// record. As quaternions the two would be the same orientation.
TweenHandle Rotate(Transform* transform, Vector3 euler_degrees, float duration) {
  return TransformTween(TweenKind::Rotate, transform, duration, TweenSpace::World, Pack(euler_degrees), "a rotation");
}

TweenHandle LocalRotate(Transform* transform, Vector3 euler_degrees, float duration) {
  return TransformTween(TweenKind::Rotate, transform, duration, TweenSpace::Local, Pack(euler_degrees), "a rotation");
}

// Uses its own kind because the four floats are quaternion components in x, y, z, w order, not
// degrees.
TweenHandle Rotate(Transform* transform, Quaternion to, float duration) {
  return TransformTween(TweenKind::RotateQuaternion, transform, duration, TweenSpace::World,
                        TweenValue{{to.x, to.y, to.z, to.w}}, "a rotation");
}

TweenHandle LocalRotate(Transform* transform, Quaternion to, float duration) {
  return TransformTween(TweenKind::RotateQuaternion, transform, duration, TweenSpace::Local,
                        TweenValue{{to.x, to.y, to.z, to.w}}, "a rotation");
}

TweenHandle Scale(Transform* transform, Vector3 to, float duration) {
  return TransformTween(TweenKind::Scale, transform, duration, TweenSpace::Local, Pack(to), "a scale");
}

TweenHandle Scale(Transform* transform, float uniform, float duration) {
  return Scale(transform, Vector3{uniform, uniform, uniform}, duration);
}

TweenHandle ScaleAxis(Transform* transform, Axis axis, float to, float duration) {
  const int index = static_cast<int>(axis);
  Vector3 given;
  given[index] = to;
  TweenHandle handle = TransformTween(TweenKind::Scale, transform, duration, TweenSpace::Local, Pack(given), "a scale");
  // The mask marks which component of `given` is a real target; the other two are only filler.
  // Axis index 2 gives 1 << 2 = 4. Without the mask the record would look like a scale of all
  // three axes.
  if (TweenRecord* record = TweenManager::Instance().Find(handle)) record->axisMask = static_cast<uint8_t>(1u << index);
  return handle;
}

TweenHandle Path(Transform* transform, std::span<const Vector3> points, float duration) {
  return PathTween(transform, points, duration, TweenSpace::World);
}

TweenHandle Path(Transform* transform, std::initializer_list<Vector3> points, float duration) {
  // The list's backing array may vanish once the caller's statement ends, which is fine because
  // PathTween copies the points before it returns.
  return PathTween(transform, std::span<const Vector3>(points.begin(), points.size()), duration, TweenSpace::World);
}

TweenHandle LocalPath(Transform* transform, std::span<const Vector3> points, float duration) {
  return PathTween(transform, points, duration, TweenSpace::Local);
}

TweenHandle PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(transform, PunchChannel::Scale, punch, duration, vibrato, elasticity);
}

TweenHandle PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(transform, PunchChannel::Position, punch, duration, vibrato, elasticity);
}

TweenHandle PunchRotation(Transform* transform, Vector3 punch_degrees, float duration, int vibrato, float elasticity) {
  return Punch(transform, PunchChannel::Rotation, punch_degrees, duration, vibrato, elasticity);
}

// Only the end value is recorded, so the start has to come from the getter. No target is attached,
// so whatever the callbacks capture must outlive the tween unless the caller ties it to an object,
// as Fade does.
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  TweenHandle handle;
  TweenRecord& record = NewRecord(TweenKind::FloatValue, duration, handle);
  record.getFloat = std::move(getter);
  record.setFloat = std::move(setter);
  record.given = TweenValue{{to, 0, 0, 0}};
  return handle;
}

TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration) {
  TweenHandle handle;
  TweenRecord& record = NewRecord(TweenKind::VectorValue, duration, handle);
  record.getVector = std::move(getter);
  record.setVector = std::move(setter);
  record.given = Pack(to);
  return handle;
}

TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
  TweenHandle handle;
  TweenRecord& record = NewRecord(TweenKind::ColorValue, duration, handle);
  record.getColor = std::move(getter);
  record.setColor = std::move(setter);
  // The channels are packed in r, g, b, a order, the same order the colour form of Value uses for
  // both of its ends.
  record.given = TweenValue{{to.r, to.g, to.b, to.a}};
  return handle;
}

TweenHandle Fade(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
  TweenHandle handle = To(std::move(getter), std::move(setter), to, duration);
  // Attaching the target is the one thing this adds to the float form of To.
  handle.SetTarget(target);
  return handle;
}

// Both ends are known up front, so no getter is stored; the record is fed only through on_value.
TweenHandle Value(float from, float to, float duration, std::function<void(float)> on_value) {
  TweenHandle handle;
  TweenRecord& record = NewRecord(TweenKind::FloatValue, duration, handle);
  record.setFloat = std::move(on_value);
  record.from = TweenValue{{from, 0, 0, 0}};
  // Marks the start as already supplied. It has to be set together with `from`, since there is no
  // getter to read a start from.
  record.fromSet = true;
  record.given = TweenValue{{to, 0, 0, 0}};
  return handle;
}

TweenHandle Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> on_value) {
  TweenHandle handle;
  TweenRecord& record = NewRecord(TweenKind::VectorValue, duration, handle);
  record.setVector = std::move(on_value);
  record.from = Pack(from);
  record.fromSet = true;
  record.given = Pack(to);
  return handle;
}

TweenHandle Value(Color from, Color to, float duration, std::function<void(Color)> on_value) {
  TweenHandle handle;
  TweenRecord& record = NewRecord(TweenKind::ColorValue, duration, handle);
  record.setColor = std::move(on_value);
  record.from = TweenValue{{from.r, from.g, from.b, from.a}};
  record.fromSet = true;
  record.given = TweenValue{{to.r, to.g, to.b, to.a}};
  return handle;
}

// The ends are kept as integers and not packed into the float `given`, because a float cannot hold
// each int exactly: 16777217 would become 16777216.
TweenHandle Count(int from, int to, float duration, std::function<void(int)> on_value) {
  TweenHandle handle;
  TweenRecord& record = NewRecord(TweenKind::IntValue, duration, handle);
  record.setInt = std::move(on_value);
  record.intFrom = from;
  record.fromSet = true;
  record.intEnd = to;
  return handle;
}

SequenceHandle Sequence() {
  TweenHandle handle;
  // The returned record is ignored because only the handle is needed. The sequence begins with
  // duration 0, having no content yet.
  NewRecord(TweenKind::Sequence, 0, handle);
  return SequenceHandle(handle);
}

int Kill(const Object* target, bool complete) { return TweenManager::Instance().Kill(target, complete); }

// A separate overload is needed because Transform does not derive from Object. A bare nullptr
// argument would be ambiguous between the two, so callers need a typed pointer.
int Kill(const Transform* target, bool complete) { return TweenManager::Instance().Kill(target, complete); }

}  // namespace Tween

}  // namespace gridlot
