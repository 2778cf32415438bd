/*
 * Maps linear progress to eased progress for every curve in Ease. Evaluate answers the two ends
 * itself, so the formulas in EvaluateInside only see t strictly between 0 and 1. The work is done
 * in double and narrowed to float once, on return. The identifier and name lookups both rely on
 * the enum values running from 0 to kEaseCount - 1.
 */
#include "platform/engine/easing.h"

#include <cmath>

namespace gridlot {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBackOvershoot = 1.70158;
constexpr double kElasticPeriod = 0.3;

double Power(double base, int exponent) {
  double result = 1;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

// In/out/in-out forms of t^n.
double PowerIn(double t, int n) { return Power(t, n); }
// The In curve turned round: 1 - In(1 - t). For n = 2 and t = 0.25 that is 1 - 0.75 * 0.75 =
// 0.4375.
double PowerOut(double t, int n) { return 1 - Power(1 - t, n); }
double PowerInOut(double t, int n) {
  // The factor 2^(n-1) makes the first half end at 0.5, where the second begins. For n = 3 at t =
  // 0.5: 4 * 0.125 = 0.5, and 1 - 1/2 = 0.5.
  return t < 0.5 ? Power(2, n - 1) * Power(t, n) : 1 - Power(-2 * t + 2, n) / 2;
}

// Four parabolas of equal steepness. Since n = d * d, each one reaches exactly 1 where it meets
// the next: at t = 2/d the second arc gives n * (0.5/d)^2 + 0.75 = 0.25 + 0.75. Changing one
// constant alone opens a jump.
double BounceOut(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

double ElasticIn(double t, double period) {
  // A quarter period puts the sine at its trough at t = 1, so the negated product ends at exactly
  // 1.
  const double shift = period / 4;
  return -std::pow(2.0, 10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * kPi / period);
}

double ElasticOut(double t, double period) {
  const double shift = period / 4;
  return std::pow(2.0, -10 * t) * std::sin((t - shift) * 2 * kPi / period) + 1;
}

double EvaluateInside(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return PowerIn(t, 2);
    case Ease::OutQuad: return PowerOut(t, 2);
    case Ease::InOutQuad: return PowerInOut(t, 2);
    case Ease::InCubic: return PowerIn(t, 3);
    case Ease::OutCubic: return PowerOut(t, 3);
    case Ease::InOutCubic: return PowerInOut(t, 3);
    case Ease::InQuart: return PowerIn(t, 4);
    case Ease::OutQuart: return PowerOut(t, 4);
    case Ease::InOutQuart: return PowerInOut(t, 4);
    case Ease::InQuint: return PowerIn(t, 5);
    case Ease::OutQuint: return PowerOut(t, 5);
    case Ease::InOutQuint: return PowerInOut(t, 5);
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                     : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    // The formula alone would start at 2^-10, about 0.001; the early return in Evaluate supplies
    // the exact 0.
    case Ease::InExpo: return std::pow(2.0, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
    case Ease::InElastic: return ElasticIn(t, kElasticPeriod);
    case Ease::OutElastic: return ElasticOut(t, kElasticPeriod);
    case Ease::InOutElastic: {
      const double period = kElasticPeriod * 1.5;
      return t < 0.5 ? ElasticIn(2 * t, period) / 2 : (ElasticOut(2 * t - 1, period) + 1) / 2;
    }
    // Dips below 0 first: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
    case Ease::InBack: {
      const double s = kBackOvershoot;
      return t * t * ((s + 1) * t - s);
    }
    case Ease::OutBack: {
      const double s = kBackOvershoot;
      const double u = t - 1;
      return 1 + u * u * ((s + 1) * u + s);
    }
    case Ease::InOutBack: {
      const double s = kBackOvershoot * 1.525;
      const double u = 2 * t;
      if (u < 1) return u * u * ((s + 1) * u - s) / 2;
      const double v = u - 2;
      return (v * v * ((s + 1) * v + s) + 2) / 2;
    }
    case Ease::InBounce: return 1 - BounceOut(1 - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5 ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
  }
  // Reached only for a value that names no curve; it then behaves as Linear.
  return t;
}

// Indexed by the enum's numeric value, so the order must match Ease.
constexpr const char* kNames[kEaseCount] = {
    "Linear",    "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart", "InQuint",      "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine", "InCirc",     "OutCirc",      "InOutCirc", "InExpo",     "OutExpo",
    "InOutExpo", "InElastic", "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce", "InOutBounce"};

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also catches NaN
  if (t >= 1) return 1;
  return static_cast<float>(EvaluateInside(ease, t));
}

// Accepts 0 to 30; -1 or 31 gives nothing, so the cast never makes an Ease without a name.
std::optional<Ease> EaseFromIdentifier(int identifier) {
  if (identifier < 0 || identifier >= kEaseCount) return std::nullopt;
  return static_cast<Ease>(identifier);
}

const char* EaseName(Ease ease) {
  const int index = static_cast<int>(ease);
  return index >= 0 && index < kEaseCount ? kNames[index] : "?";
}

}  // namespace gridlot
