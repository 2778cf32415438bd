/*
 * Implements the longer scalar, vector and quaternion operations. DeltaAngle and PingPong build on
 * Repeat, and Euler on AngleAxis and the quaternion product. Lengths too small to divide by are
 * caught and give a zero vector, an identity rotation or a zero angle. Rotations are expected to
 * be of unit length; LookRotation and the nearly linear case of Slerp normalise their results to
 * keep them so.
 */
#include "platform/engine/math.h"

#include <algorithm>

namespace gridlot {

namespace Mathf {

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour.
int RoundToInt(double value) { return static_cast<int>(std::nearbyint(value)); }
int RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }
float Round(float value) { return std::nearbyint(value); }

float MoveTowards(float current, float target, float max_delta) {
  // Returning the target itself stops overshoot and lets callers compare with it exactly.
  if (std::fabs(target - current) <= max_delta) return target;
  return current + Sign(target - current) * max_delta;
}

// floor makes negatives wrap upward: -30 over 360 gives -30 + 360 = 330. The clamp holds float
// error inside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Repeat360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // Adding 360 to a tiny negative remainder can round to 360 itself, which must read as 0.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Rises for one length and falls for the next: t = 5 with length 3 gives 3 - |5 - 3| = 1.
  return length - std::fabs(t - length);
}

}  // namespace Mathf

Vector3 Vector3::normalized() const {
  float length = magnitude();
  return length > 1e-5f ? *this / length : zero();
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float max_distance) {
  Vector3 delta = target - current;
  float distance = delta.magnitude();
  // The zero test keeps a negative max_distance from reaching a division by zero.
  if (distance <= max_distance || distance == 0.0f) return target;
  return current + delta / distance * max_distance;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

// The standard (Hamilton) formulas hold in a left-handed frame too; with them a positive angle
// about y turns north (+z) toward east (+x), which is what "clockwise seen from above" needs.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 unit = axis.normalized();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x_degrees, float y_degrees, float z_degrees) {
  return AngleAxis(y_degrees, Vector3::up()) * AngleAxis(x_degrees, Vector3::right()) *
         AngleAxis(z_degrees, Vector3::forward());
}

Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::normalized() const {
  float length = std::sqrt(x * x + y * y + z * z + w * w);
  if (length < 1e-12f) return identity();
  return {x / length, y / length, z / length, w / length};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped. Angles below about
  // 0.16 degrees come out as 0.
  float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
  return dot > 0.999999f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float dot = Dot(a, b);
  // Negating b keeps its rotation but picks the shorter way round.
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  // Nearly equal rotations make sin_theta too small to divide by, so they are blended linearly and
  // normalised.
  if (dot > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(dot);
  float sin_theta = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / sin_theta;
  float wb = std::sin(t * theta) / sin_theta;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float max_degrees) {
  float angle = Angle(from, to);
  // Also avoids dividing by zero below. With 90 degrees to go and 30 allowed, Slerp gets t = 1/3.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, max_degrees / angle));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  // Forward is parallel to up, so their cross product is zero; with the default up, right is still
  // perpendicular and serves instead.
  if (r.sqrMagnitude() == 0.0f) r = Vector3::right();
  Vector3 u = Vector3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by a component known to be large enough. A half turn about y has a trace
  // of -1 and takes the m11 branch: s = 4, y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Vector3 Quaternion::eulerAngles() const {
  // M = Ry * Rx * Rz; read x from M12 = -sin x, y from column 2, z from row 1.
  Quaternion q = normalized();
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float sin_x = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  // With x at 90 or -90 degrees, y and z turn about the same line, so z is set to 0 and y carries
  // the whole turn.
  if (std::fabs(sin_x) > 0.99999f) {
    ex = std::asin(sin_x);
    ey = std::atan2(-m20, m00);
    ez = 0;
  } else {
    ex = std::asin(sin_x);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  }
  auto wrap = [](float radians) {
    float degrees = Mathf::Repeat360(radians * Mathf::Rad2Deg);
    // Snap values a float step below a whole angle, so 89.99999 reads as 90.
    float nearest = std::nearbyint(degrees);
    if (std::fabs(degrees - nearest) < 1e-4f) degrees = nearest;
    return degrees >= 360.0f ? 0.0f : degrees;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace gridlot
