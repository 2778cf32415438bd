// What each kind of tween reads at its start and writes at each step.
#include <cmath>
#include <exception>

#include "platform/engine/game_object.h"
#include "platform/engine/tween_manager.h"
#include "platform/services/log.h"

namespace gridlot {

namespace {

Vector3 AsVector(const TweenValue& value) { return {value.v[0], value.v[1], value.v[2]}; }
Quaternion AsQuaternion(const TweenValue& value) { return {value.v[0], value.v[1], value.v[2], value.v[3]}; }
Color AsColor(const TweenValue& value) { return {value.v[0], value.v[1], value.v[2], value.v[3]}; }
// Unused channels are packed as 0, so the four-channel Mix can treat vectors, colors and floats
// alike.
TweenValue Pack(Vector3 vector) { return {{vector.x, vector.y, vector.z, 0}}; }
TweenValue Pack(Quaternion q) { return {{q.x, q.y, q.z, q.w}}; }
TweenValue Pack(Color color) { return {{color.r, color.g, color.b, color.a}}; }
TweenValue Pack(float value) { return {{value, 0, 0, 0}}; }

// Exactly `end` at 1 and `start` at 0; unclamped in between so Back and Elastic overshoot.
float Mix(float start, float end, float eased) {
  // The formula alone can miss the end through rounding: from 1e8 to 1 in floats, the difference
  // rounds to -1e8 and the result would be 0, not 1.
  if (eased == 1.0f) return end;
  if (eased == 0.0f) return start;
  return start + (end - start) * eased;
}

TweenValue Mix(const TweenValue& start, const TweenValue& end, float eased) {
  TweenValue out;
  for (int i = 0; i < 4; ++i) out.v[i] = Mix(start.v[i], end.v[i], eased);
  return out;
}

// Blends along the shorter arc. A t outside 0 to 1 carries on past either end, which lets
// overshooting eases work on rotations too.
Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t) {
  if (t == 1.0f) return to;
  if (t == 0.0f) return from;
  float dot = Quaternion::Dot(from, to);
  if (dot < 0) {
    // q and -q are the same rotation, so flipping one with a negative dot product picks the
    // shorter of the two arcs.
    to = {-to.x, -to.y, -to.z, -to.w};
    dot = -dot;
  }
  // Nearly equal rotations would divide by a sine close to 0, and a dot product rounded above 1
  // would make acos return NaN. A normalized linear blend avoids both.
  if (dot > 0.9995f) {
    return Quaternion{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
                      from.w + (to.w - from.w) * t}
        .normalized();
  }
  const float theta = std::acos(dot);
  const float sin_theta = std::sin(theta);
  // At t = 0.5 and an angle of 60 degrees both weights are sin 30 / sin 60, about 0.577. Beyond t
  // = 1 the first weight turns negative, which gives the overshoot.
  const float wa = std::sin((1 - t) * theta) / sin_theta;
  const float wb = std::sin(t * theta) / sin_theta;
  return Quaternion{from.x * wa + to.x * wb, from.y * wa + to.y * wb, from.z * wa + to.z * wb,
                    from.w * wa + to.w * wb}
      .normalized();
}

// Swing of a punch at eased progress u: `vibrato` half-waves, each later one smaller, with
// the swings back past the start scaled by `elasticity`. A single half-wave reaches the full
// punch at the middle. Exactly 0 at both ends.
float PunchCurve(float u, int vibrato, float elasticity) {
  // Written as a negated comparison so that NaN also gives 0. Eases that overshoot land here too
  // and show no swing while outside the range.
  if (!(u > 0.0f) || u >= 1.0f) return 0.0f;
  const int half_waves = vibrato < 1 ? 1 : vibrato;
  // With vibrato 10, u = 0.05 is the first peak: sine 1 times 0.95. At u = 0.15 the sine is -1, so
  // the swing is -elasticity times 0.85.
  float wave = std::sin(Mathf::PI * half_waves * u);
  if (half_waves == 1) return wave;
  if (wave < 0) wave *= elasticity;
  return wave * (1.0f - u);
}

// Finds the point by distance travelled rather than by waypoint index, which keeps the speed even
// across segments of different length. Needs the pathLengths that BuildPath makes, one per point.
Vector3 PathPoint(const TweenRecord& record, float eased) {
  const auto& points = record.points;
  const auto& lengths = record.pathLengths;
  if (points.empty()) return {};
  if (points.size() == 1 || eased == 1.0f) return points.back();
  if (eased == 0.0f) return points.front();
  const float total = lengths.back();
  // All points coincide, so there is no length to divide by.
  if (total <= 0) return points.back();
  // With lengths 0, 3, 7 and eased 0.5, the distance 3.5 falls in the second segment, at (3.5 - 3)
  // / 4 = 0.125. An eased value of 1.1 gives 7.7, which is 1.175 of that segment and so lies past
  // its end.
  const float distance = eased * total;
  // The segment holding `distance`; past either end the first or last segment is extended.
  size_t segment = 0;
  while (segment + 2 < points.size() && distance > lengths[segment + 1]) ++segment;
  const float length = lengths[segment + 1] - lengths[segment];
  // Two equal waypoints in a row make an empty segment; returning its end avoids dividing by 0.
  if (length <= 0) return points[segment + 1];
  return Vector3::LerpUnclamped(points[segment], points[segment + 1], (distance - lengths[segment]) / length);
}

Vector3 ReadPosition(const TweenRecord& record) {
  return record.space == TweenSpace::World ? record.transform->position() : record.transform->localPosition();
}

void WritePosition(const TweenRecord& record, Vector3 value) {
  if (record.space == TweenSpace::World) {
    record.transform->SetPosition(value);
  } else {
    record.transform->SetLocalPosition(value);
  }
}

Quaternion ReadRotation(const TweenRecord& record) {
  return record.space == TweenSpace::World ? record.transform->rotation() : record.transform->localRotation();
}

void WriteRotation(const TweenRecord& record, Quaternion value) {
  if (record.space == TweenSpace::World) {
    record.transform->SetRotation(value);
  } else {
    record.transform->SetLocalRotation(value);
  }
}

// Takes the masked axes from `axes` and keeps the rest of `scale`: mask 5 replaces x and z and
// leaves y.
Vector3 MaskedScale(const TweenRecord& record, Vector3 scale, Vector3 axes) {
  for (int i = 0; i < 3; ++i) {
    if (record.axisMask & (1u << i)) scale[i] = axes[i];
  }
  return scale;
}

void BuildPath(TweenRecord& record, Vector3 start) {
  auto& points = record.points;
  // The start is added only when the path does not already begin there, within 1e-5, so capturing
  // again from the same place does not add a duplicate point. An empty path ends up holding just
  // the start.
  if (points.empty() || Vector3::Distance(points.front(), start) > 1e-5f) points.insert(points.begin(), start);
  auto& lengths = record.pathLengths;
  lengths.clear();
  lengths.push_back(0);
  // Running totals: segments of 3 and 4 give 0, 3, 7. The last entry is the whole length that
  // PathPoint scales by.
  for (size_t i = 1; i < points.size(); ++i) lengths.push_back(lengths.back() + Vector3::Distance(points[i - 1], points[i]));
}

}  // namespace

// The record holds a raw transform pointer, so the weak lifetime is what tells whether the target
// still exists. A record without a lifetime always counts as alive.
bool TweenManager::TargetAlive(const TweenRecord& record) const {
  return !record.hasLifetime || !record.lifetime.expired();
}

// Fixes the values that ApplyFraction later blends, taking a set From value in place of the
// current one for every kind but Punch. It returns nothing: if a getter throws, the record is
// killed and RenderRecord notices by the generation.
void TweenManager::CaptureStart(TweenRecord& record) {
  try {
    switch (record.kind) {
      case TweenKind::Move: {
        record.start = record.fromSet ? record.from : Pack(ReadPosition(record));
        const Vector3 start = AsVector(record.start);
        record.end = Pack(record.relative ? start + AsVector(record.given) : AsVector(record.given));
        break;
      }
      case TweenKind::Path: {
        const Vector3 start = record.fromSet ? AsVector(record.from) : ReadPosition(record);
        BuildPath(record, start);
        break;
      }
      case TweenKind::Rotate: {
        const Vector3 current = record.space == TweenSpace::World ? record.transform->eulerAngles()
                                                                  : record.transform->localEulerAngles();
        const Vector3 start = record.fromSet ? AsVector(record.from) : current;
        const Vector3 given = AsVector(record.given);
        Vector3 end;
        // From 350 to a given 10 the short way is +20, so the end is 370 and the blend does not
        // swing back through 180. A relative 10 gives 360.
        for (int i = 0; i < 3; ++i) end[i] = record.relative ? start[i] + given[i] : start[i] + Mathf::DeltaAngle(start[i], given[i]);
        record.start = Pack(start);
        record.end = Pack(end);
        break;
      }
      case TweenKind::RotateQuaternion: {
        const Quaternion start = record.fromSet ? AsQuaternion(record.from) : ReadRotation(record);
        const Quaternion given = AsQuaternion(record.given);
        record.start = Pack(start);
        // The order matters, since quaternion multiplication does not commute.
        record.end = Pack(record.relative ? start * given : given);
        break;
      }
      case TweenKind::Scale: {
        Vector3 start = record.transform->localScale();
        // From replaces only the masked axes; the others start at the current scale.
        if (record.fromSet) start = MaskedScale(record, start, AsVector(record.from));
        Vector3 target = AsVector(record.given);
        if (record.relative) target = start + target;
        record.start = Pack(start);
        record.end = Pack(MaskedScale(record, start, target));
        break;
      }
      case TweenKind::Punch: {
        Vector3 start;
        switch (record.punchChannel) {
          case PunchChannel::Position: start = record.transform->localPosition(); break;
          case PunchChannel::Scale: start = record.transform->localScale(); break;
          case PunchChannel::Rotation: start = record.transform->localEulerAngles(); break;
        }
        // A punch has no separate end. The swing is added to the start from `given` in
        // ApplyFraction, so start and end are the same.
        record.start = record.end = Pack(start);
        break;
      }
      case TweenKind::FloatValue:
      case TweenKind::VectorValue:
      case TweenKind::ColorValue: {
        if (record.fromSet) {
          record.start = record.from;
        } else if (record.getFloat) {
          record.start = Pack(record.getFloat());
        } else if (record.getVector) {
          record.start = Pack(record.getVector());
        } else if (record.getColor) {
          record.start = Pack(record.getColor());
        }
        record.end = record.given;
        if (record.relative) {
          // Covers all four channels, so a relative color adds its alpha as well.
          for (int i = 0; i < 4; ++i) record.end.v[i] += record.start.v[i];
        }
        break;
      }
      case TweenKind::IntValue:
        // Integers have no getter: without a From value, the start is whatever intStart already
        // holds.
        record.intStart = record.fromSet ? record.intFrom : record.intStart;
        // Turns the offset into an end value: start 5 and offset 3 give 8.
        if (record.relative) record.intEnd += record.intStart;
        break;
      case TweenKind::Sequence:
      case TweenKind::Callback: break;
    }
  } catch (const std::exception& error) {
    Log::Error("a tween's getter threw: {}", error.what());
    KillRecord(record, false);
  }
}

// Writes one eased value to the target, without touching loops or the elapsed time. The target is
// checked again here because Rewind also calls this directly, without RenderRecord's check.
bool TweenManager::ApplyFraction(TweenRecord& record, float fraction) {
  if (!TargetAlive(record)) {
    KillRecord(record, false);
    return false;
  }
  // The eased value may leave 0 to 1, so each blend below must accept that; exact 0 and 1 select
  // the exact start and end.
  const float eased = Evaluate(record.ease, fraction);
  try {
    switch (record.kind) {
      case TweenKind::Move: WritePosition(record, AsVector(Mix(record.start, record.end, eased))); break;
      case TweenKind::Path: WritePosition(record, PathPoint(record, eased)); break;
      case TweenKind::Rotate:
        WriteRotation(record, Quaternion::Euler(AsVector(Mix(record.start, record.end, eased))));
        break;
      case TweenKind::RotateQuaternion:
        WriteRotation(record, SlerpUnclamped(AsQuaternion(record.start), AsQuaternion(record.end), eased));
        break;
      case TweenKind::Scale:
        // Unmasked axes are read afresh at each step, so another tween or game code can change
        // them while this one runs.
        record.transform->SetLocalScale(
            MaskedScale(record, record.transform->localScale(), AsVector(Mix(record.start, record.end, eased))));
        break;
      case TweenKind::Punch: {
        // The curve is 0 at both ends, so a finished punch leaves the target exactly at its
        // captured start.
        const Vector3 value = AsVector(record.start) + AsVector(record.given) * PunchCurve(eased, record.vibrato, record.elasticity);
        switch (record.punchChannel) {
          case PunchChannel::Position: record.transform->SetLocalPosition(value); break;
          case PunchChannel::Scale: record.transform->SetLocalScale(value); break;
          case PunchChannel::Rotation: record.transform->SetLocalEulerAngles(value); break;
        }
        break;
      }
      case TweenKind::FloatValue:
        if (record.setFloat) record.setFloat(Mix(record.start.v[0], record.end.v[0], eased));
        break;
      case TweenKind::VectorValue:
        if (record.setVector) record.setVector(AsVector(Mix(record.start, record.end, eased)));
        break;
      case TweenKind::ColorValue:
        if (record.setColor) record.setColor(AsColor(Mix(record.start, record.end, eased)));
        break;
      case TweenKind::IntValue: {
        int value;
        if (eased == 1.0f) {
          value = static_cast<int>(record.intEnd);
        } else if (eased == 0.0f) {
          value = static_cast<int>(record.intStart);
        } else {
          // The difference is taken in 64 bits, since the span from -2 billion to 2 billion does
          // not fit an int. Blending 0 to 5 at 0.5 gives 2.5, which rounds to the even 2.
          value = Mathf::RoundToInt(static_cast<double>(record.intStart) +
                                    static_cast<double>(record.intEnd - record.intStart) * eased);
        }
        if (record.setInt) record.setInt(value);
        break;
      }
      case TweenKind::Sequence:
      case TweenKind::Callback: break;
    }
  } catch (const std::exception& error) {
    Log::Error("a tween's setter threw: {}", error.what());
    // A throwing setter ends its own tween here, so the exception does not stop the stepping of
    // others.
    KillRecord(record, false);
    return false;
  }
  // A setter is outside code and may have killed this very record, so success is read from the
  // record rather than assumed.
  return record.alive;
}

// Writes `from` directly, without easing or captured values, so it works before the first step. It
// captures nothing itself; CaptureStart later takes the same `from` as the start.
void TweenManager::ApplyFrom(TweenRecord& record) {
  if (!TargetAlive(record)) return;
  try {
    switch (record.kind) {
      case TweenKind::Move:
      case TweenKind::Path: WritePosition(record, AsVector(record.from)); break;
      case TweenKind::Rotate: WriteRotation(record, Quaternion::Euler(AsVector(record.from))); break;
      case TweenKind::RotateQuaternion: WriteRotation(record, AsQuaternion(record.from)); break;
      case TweenKind::Scale:
        record.transform->SetLocalScale(MaskedScale(record, record.transform->localScale(), AsVector(record.from)));
        break;
      case TweenKind::FloatValue:
        if (record.setFloat) record.setFloat(record.from.v[0]);
        break;
      case TweenKind::VectorValue:
        if (record.setVector) record.setVector(AsVector(record.from));
        break;
      case TweenKind::ColorValue:
        if (record.setColor) record.setColor(AsColor(record.from));
        break;
      case TweenKind::IntValue:
        if (record.setInt) record.setInt(static_cast<int>(record.intFrom));
        break;
      // These kinds have no From value to show, so nothing is written.
      case TweenKind::Punch:
      case TweenKind::Sequence:
      case TweenKind::Callback: break;
    }
  } catch (const std::exception& error) {
    Log::Error("a tween's setter threw: {}", error.what());
    KillRecord(record, false);
  }
}

}  // namespace gridlot
