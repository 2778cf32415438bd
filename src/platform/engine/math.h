/*
 * Value types and inline helpers for scalars, vectors, colours and rotations, small enough to pass
 * by value. Short operations are defined inline, while longer ones are only declared.
 * Interpolations named Lerp clamp t through Clamp01, and the LerpUnclamped ones extrapolate.
 * Vector equality is exact but quaternion equality is tolerant, so the two cannot be relied on in
 * the same way. The hash at the end lets Vector2Int key an unordered container.
 */
#pragma once
// Engine maths, with the conventions the game was designed against: left-handed, y up,
// z north; Euler angles in degrees applied Z, then X, then Y; integer rounding half-to-even.
#include <cmath>
#include <cstdint>
#include <functional>

namespace gridlot {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, far below the spacing of floats near 1, so it works as a tolerance
// only close to zero.
inline constexpr float Epsilon = 1.17549435e-38f;

// Half-to-even ("banker's") rounding: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0.
int RoundToInt(float value);
// Keeps a double's precision up to the rounding; going through float first could turn a value just
// under a half into a half.
int RoundToInt(double value);
float Round(float value);
// Rounds toward minus infinity, unlike a plain cast: -0.5 gives -1, where the cast gives 0.
inline int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
inline int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }
// Low is tested first, and low must not exceed high. NaN fails both tests and comes back
// unchanged.
inline float Clamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }
inline int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
// t outside 0 to 1 stops at the ends: Lerp(10, 20, 1.5) is 20, where LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 rather than a division by zero. The ends may run downward: InverseLerp(20, 10,
// 15) is -5 / -10 = 0.5.
inline float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }
float MoveTowards(float current, float target, float max_delta);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Wraps an angle in degrees into [0, 360).
float Repeat360(float degrees);
float Repeat(float t, float length);
float PingPong(float t, float length);
inline float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
// The tolerance grows with the larger value: near 1000 it is 0.001, so 1000 and 1000.0005 match.
// The Epsilon term covers the strict comparison at zero, where 0 < 0 would otherwise make 0 differ
// from 0.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
};

struct Vector2Int {
  int x = 0, y = 0;
  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
  constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2Int operator*(int s) const { return {x * s, y * s}; }
  Vector2Int& operator+=(Vector2Int o) { x += o.x; y += o.y; return *this; }
  constexpr bool operator==(const Vector2Int&) const = default;
  // Orders by x, then by y, so that Vector2Int can key an ordered container: (1, 9) comes before
  // (2, 0).
  constexpr auto operator<=>(const Vector2Int&) const = default;
  explicit operator Vector2() const { return {float(x), float(y)}; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Exact comparison; the play field's tolerant equality is ApproximatelyEqual().
  constexpr bool operator==(const Vector3&) const = default;
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Gives the zero vector for lengths of 1e-5 or less, so callers must not count on unit length.
  Vector3 normalized() const;
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }  // north
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }    // east
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // In this left-handed frame up cross forward is right: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
  // Swapping the operands flips the sign.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float max_distance);
  static float Angle(Vector3 from, Vector3 to);  // unsigned, degrees
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Play-field equality: the squared length of the difference is below 1e-10.
inline bool ApproximatelyEqual(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// Starts as opaque white, while Vector4 starts at zero. Channels are not clamped, so values above
// 1 are kept.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // Reads 0xRRGGBB: 0xFF8000 gives r = 1, g = 128 / 255 = 0.502, b = 0. Bits above the low 24 are
  // ignored.
  static Color FromHex(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
  static Color Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

// A rotation held as a unit quaternion. The default w of 1 makes it the identity, and the
// operators expect unit length without checking it.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // Rotation by Euler angles in degrees: about z, then x, then y (each about the world axes).
  static Quaternion Euler(float x_degrees, float y_degrees, float z_degrees);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // The conjugate, which equals the inverse only at unit length.
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(Quaternion a, Quaternion b);  // degrees between two rotations
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float max_degrees);
  Quaternion normalized() const;
  // Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) == *this.
  Vector3 eulerAngles() const;

  // a * b turns by b first, then by a, so the operands cannot be swapped freely.
  Quaternion operator*(Quaternion o) const;
  Vector3 operator*(Vector3 v) const;
  // Compares by dot product, which is 1 for identical unit quaternions, so rounding drift is
  // tolerated.
  bool operator==(const Quaternion& o) const { return Dot(*this, o) > 0.999999f; }
};

}  // namespace gridlot

template <>
struct std::hash<gridlot::Vector2Int> {
  // x fills the high 32 bits and y the low ones, so distinct pairs give distinct keys. The
  // uint32_t cast keeps the sign bits of a negative y out of x's half: (1, -1) packs to
  // 0x1FFFFFFFF.
  size_t operator()(const gridlot::Vector2Int& v) const noexcept {
    return std::hash<int64_t>()((int64_t(v.x) << 32) ^ uint32_t(v.y));
  }
};
