#include "platform/engine/math.h"

#include <gtest/gtest.h>

namespace gridlot {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MathTest, RoundingIsHalfToEven) {
  struct Case {
    float value;
    int expected;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {3.49f, 3}, {3.51f, 4}, {-2.5f, -2}};
  for (const auto& test_case : cases) {
    EXPECT_EQ(Mathf::RoundToInt(test_case.value), test_case.expected) << test_case.value;
  }
  EXPECT_EQ(Mathf::RoundToInt(2.5), 2);
}

TEST(MathTest, YawTurnsNorthTowardEast) {
  // Quaternion.Euler(0, a, 0) maps (x, z) to (x cos a + z sin a, -x sin a + z cos a).
  for (float a : {0.0f, 90.0f, 180.0f, 270.0f, -90.0f, 37.0f}) {
    Vector3 v{2, 0, 5};
    float r = a * Mathf::Deg2Rad;
    ExpectNear(Quaternion::Euler(0, a, 0) * v,
               {v.x * std::cos(r) + v.z * std::sin(r), 0, -v.x * std::sin(r) + v.z * std::cos(r)});
  }
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(0, 180, 0) * Vector3::forward(), Vector3::back());
}

TEST(MathTest, GridPlacementOffsetsFollowTheHeading) {
  // A 1x2 car at (3, 5): offset = R(angle) * (w, 0, -l) / 2.
  ExpectNear(Quaternion::Euler(0, 0, 0) * Vector3{1, 0, -2} / 2, {0.5f, 0, -1});
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{1, 0, -2} / 2, {-1, 0, -0.5f});
}

TEST(MathTest, EulerOrderIsZThenXThenY) {
  // Applying z first, then x, then y, each about the world axes.
  Quaternion combined = Quaternion::Euler(30, 60, 45);
  Quaternion stepwise = Quaternion::AngleAxis(60, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(45, Vector3::forward());
  ExpectNear(combined * Vector3{1, 2, 3}, stepwise * Vector3{1, 2, 3});
  // Pitch about x tips the forward axis down for a positive angle (left-handed).
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
}

TEST(MathTest, EulerAnglesRoundTrip) {
  struct Case {
    Vector3 euler;
  } cases[] = {{{0, 90, 0}}, {{0, 270, 0}}, {{10, 200, 30}}, {{350, 45, 5}}, {{0, 0, 0}}};
  for (const auto& test_case : cases) {
    Vector3 back = Quaternion::Euler(test_case.euler).eulerAngles();
    ExpectNear(back, test_case.euler);
  }
  // Negative yaw reads back in [0, 360).
  ExpectNear(Quaternion::Euler(0, -90, 0).eulerAngles(), {0, 270, 0});
}

TEST(MathTest, PlayFieldEqualityUsesSquaredDistance) {
  EXPECT_TRUE(ApproximatelyEqual({1, 2, 3}, {1, 2, 3.000001f}));
  EXPECT_FALSE(ApproximatelyEqual({1, 2, 3}, {1, 2, 3.0001f}));
}

TEST(MathTest, AngleHelpers) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::Repeat360(-90), 270);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 100, 0)), 90, 1e-3);
}

}  // namespace
}  // namespace gridlot
