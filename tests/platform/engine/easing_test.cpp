/*
 * Pins the easing curves to reference numbers and to properties that hold between samples. Table
 * values fix the shape at four points, exact endpoint checks cover clamping, and the mirror and
 * small-step checks catch errors that the sparse table could miss. Several tests turn integers
 * into curves by a cast, so they rely on identifiers running without gaps from 0 to kEaseCount -
 * 1. The last test ties those numbers to names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/easing.h"

namespace gridlot {
namespace {

// One row of expected results; entry i of the array belongs to entry i of kSamplePoints, so the
// two must keep the same order.
struct EaseCase {
  Ease ease;
  float at[4];  // values at t = 0.1, 0.25, 0.5, 0.75
};

// Reference values from the closed forms of the standard curves (amplitude 1 and period 0.3
// for Elastic, 0.45 for its InOut; overshoot 1.70158 for Back, x1.525 for its InOut).
constexpr float kSamplePoints[4] = {0.1f, 0.25f, 0.5f, 0.75f};
// Rows can be checked by hand. OutQuad at 0.25 is 1 - 0.75² = 0.4375, and InOutQuad there is 2 ×
// 0.25² = 0.125. The Back and Elastic rows leave the range 0 to 1 on purpose.
const EaseCase kCases[] = {
    {Ease::Linear, {0.1000000f, 0.2500000f, 0.5000000f, 0.7500000f}},
    {Ease::InQuad, {0.0100000f, 0.0625000f, 0.2500000f, 0.5625000f}},
    {Ease::OutQuad, {0.1900000f, 0.4375000f, 0.7500000f, 0.9375000f}},
    {Ease::InOutQuad, {0.0200000f, 0.1250000f, 0.5000000f, 0.8750000f}},
    {Ease::InCubic, {0.0010000f, 0.0156250f, 0.1250000f, 0.4218750f}},
    {Ease::OutCubic, {0.2710000f, 0.5781250f, 0.8750000f, 0.9843750f}},
    {Ease::InOutCubic, {0.0040000f, 0.0625000f, 0.5000000f, 0.9375000f}},
    {Ease::InQuart, {0.0001000f, 0.0039062f, 0.0625000f, 0.3164062f}},
    {Ease::OutQuart, {0.3439000f, 0.6835938f, 0.9375000f, 0.9960938f}},
    {Ease::InOutQuart, {0.0008000f, 0.0312500f, 0.5000000f, 0.9687500f}},
    {Ease::InQuint, {0.0000100f, 0.0009766f, 0.0312500f, 0.2373047f}},
    {Ease::OutQuint, {0.4095100f, 0.7626953f, 0.9687500f, 0.9990234f}},
    {Ease::InOutQuint, {0.0001600f, 0.0156250f, 0.5000000f, 0.9843750f}},
    {Ease::InSine, {0.0123117f, 0.0761205f, 0.2928932f, 0.6173166f}},
    {Ease::OutSine, {0.1564345f, 0.3826834f, 0.7071068f, 0.9238795f}},
    {Ease::InOutSine, {0.0244717f, 0.1464466f, 0.5000000f, 0.8535534f}},
    {Ease::InCirc, {0.0050126f, 0.0317542f, 0.1339746f, 0.3385622f}},
    {Ease::OutCirc, {0.4358899f, 0.6614378f, 0.8660254f, 0.9682458f}},
    {Ease::InOutCirc, {0.0101021f, 0.0669873f, 0.5000000f, 0.9330127f}},
    {Ease::InExpo, {0.0019531f, 0.0055243f, 0.0312500f, 0.1767767f}},
    {Ease::OutExpo, {0.5000000f, 0.8232233f, 0.9687500f, 0.9944757f}},
    {Ease::InOutExpo, {0.0019531f, 0.0156250f, 0.5000000f, 0.9843750f}},
    {Ease::InElastic, {0.0019531f, -0.0055243f, -0.0156250f, 0.0883883f}},
    {Ease::OutElastic, {1.2500000f, 0.9116117f, 1.0156250f, 1.0055243f}},
    {Ease::InOutElastic, {0.0003392f, 0.0119694f, 0.5000000f, 0.9880306f}},
    {Ease::InBack, {-0.0143142f, -0.0641366f, -0.0876975f, 0.1825903f}},
    {Ease::OutBack, {0.4088280f, 0.8174097f, 1.0876975f, 1.0641366f}},
    {Ease::InOutBack, {-0.0375186f, -0.0996818f, 0.5000000f, 1.0996818f}},
    {Ease::InBounce, {0.0118750f, 0.0273438f, 0.2343750f, 0.5273438f}},
    {Ease::OutBounce, {0.0756250f, 0.4726562f, 0.7656250f, 0.9726562f}},
    {Ease::InOutBounce, {0.0300000f, 0.1171875f, 0.5000000f, 0.8828125f}},
};

TEST(EasingTest, EveryCurveMatchesReferenceValues) {
  // Raising the curve count without adding a row stops the test here instead of leaving the new
  // curve unchecked.
  ASSERT_EQ(std::size(kCases), static_cast<size_t>(kEaseCount));
  for (const EaseCase& test_case : kCases) {
    for (int i = 0; i < 4; ++i) {
      // The table is rounded to seven decimals, so the tolerance leaves room for that and for
      // float rounding, but little else.
      EXPECT_NEAR(Evaluate(test_case.ease, kSamplePoints[i]), test_case.at[i], 2e-6f)
          << EaseName(test_case.ease) << " at " << kSamplePoints[i];
    }
  }
}

TEST(EasingTest, EndpointsAreExactAndInputIsClamped) {
  for (int id = 0; id < kEaseCount; ++id) {
    const Ease ease = static_cast<Ease>(id);
    // Compared exactly, because an animation must finish on its target. Some closed forms miss it:
    // InExpo as 2^(10(t - 1)) would give about 0.001 at t = 0, so the ends need their own
    // handling.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << EaseName(ease);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << EaseName(ease);
    // NaN compares false against both limits and would slip through an ordinary clamp; the
    // required result is the start value.
    EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << EaseName(ease);
  }
}

TEST(EasingTest, InAndOutMirrorEachOtherAndInOutPassesTheMiddle) {
  // Families are laid out In, Out, InOut from identifier 1 on.
  for (int in = 1; in < kEaseCount; in += 3) {
    const Ease ease_in = static_cast<Ease>(in), ease_out = static_cast<Ease>(in + 1);
    for (float t = 0.05f; t < 1.0f; t += 0.05f) {
      // An Out curve is its In curve turned half round: InQuad(0.25) = 0.0625, and 1 -
      // OutQuad(0.75) = 1 - 0.9375 gives the same. The relation holds at any t, so the rounding
      // gathered by the loop variable does no harm.
      EXPECT_NEAR(Evaluate(ease_in, t), 1.0f - Evaluate(ease_out, 1.0f - t), 1e-5f) << EaseName(ease_in) << " " << t;
    }
    EXPECT_NEAR(Evaluate(static_cast<Ease>(in + 2), 0.5f), 0.5f, 1e-6f) << EaseName(static_cast<Ease>(in + 2));
  }
}

TEST(EasingTest, CurvesHaveNoJumps) {
  // A wrong constant in a piecewise curve (bounce segments, an early clamp near the end)
  // shows up as a step between neighbouring samples.
  constexpr int kSamples = 20000;  // the steepest curves (Circ at its ends) move 0.01 per sample
  for (int id = 0; id < kEaseCount; ++id) {
    const Ease ease = static_cast<Ease>(id);
    float previous = Evaluate(ease, 0.0f);
    for (int i = 1; i <= kSamples; ++i) {
      // Dividing the integer each time avoids accumulated error and makes the last sample exactly
      // 1, so a jump at the very end is seen too.
      const float value = Evaluate(ease, static_cast<float>(i) / kSamples);
      // Near its steep end Circ moves by sqrt(1 - (1 - 0.00005)²) ≈ 0.01 in one sample, which
      // leaves a small margin below the limit.
      EXPECT_LT(std::fabs(value - previous), 0.012f) << EaseName(ease) << " at " << static_cast<float>(i) / kSamples;
      previous = value;
    }
  }
}

TEST(EasingTest, OutBackOvershootsByAboutTenPercent) {
  float peak = 0, peak_at = 0;
  for (int i = 0; i <= 10000; ++i) {
    const float t = i / 10000.0f;
    if (const float value = Evaluate(Ease::OutBack, t); value > peak) {
      peak = value;
      peak_at = t;
    }
  }
  // The slope is zero at t = 1 - 2 × 1.70158 / (3 × 2.70158) ≈ 0.58, where the curve stands near
  // 1.10. It is so flat there that the position gets a wider tolerance than the height.
  EXPECT_NEAR(peak, 1.0998f, 1e-3f);
  EXPECT_NEAR(peak_at, 0.58f, 0.01f);
}

// Reordering the enumeration would make a stored number select another curve, so numbers and names
// are pinned together.
TEST(EasingTest, IdentifiersAreTheStoredNumbers) {
  const struct {
    int identifier;
    const char* name;
  } cases[] = {{0, "Linear"},     {1, "InQuad"},     {3, "InOutQuad"},  {4, "InCubic"},    {9, "InOutQuart"},
               {10, "InQuint"},   {13, "InSine"},    {15, "InOutSine"}, {16, "InCirc"},    {19, "InExpo"},
               {22, "InElastic"}, {24, "InOutElastic"}, {25, "InBack"}, {26, "OutBack"},   {28, "InBounce"},
               {30, "InOutBounce"}};
  for (const auto& test_case : cases) {
    const auto ease = EaseFromIdentifier(test_case.identifier);
    // Stops before the dereference below, which would be undefined on an empty optional.
    ASSERT_TRUE(ease.has_value()) << test_case.identifier;
    EXPECT_EQ(static_cast<int>(*ease), test_case.identifier);
    EXPECT_EQ(std::string(EaseName(*ease)), test_case.name);
  }
  // The values just outside each end give an empty result rather than an invalid enumerator.
  EXPECT_FALSE(EaseFromIdentifier(-1).has_value());
  EXPECT_FALSE(EaseFromIdentifier(31).has_value());
}

}  // namespace
}  // namespace gridlot
