// Rotations: Euler turns are the three turns about the world axes, Z first, then X, then Y, to the last bit.
#include "platform/math.h"

#include <gtest/gtest.h>

#include <cstring>

namespace patrol::testing {
namespace {

// Stricter than ==: 0.0f and -0.0f compare equal as floats but differ in their sign bit.
bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(EulerTurn, IsTheTurnsAboutTheWorldAxesToTheLastBit) {
  const Vector3 cases[] = {{0, 0, 0},    {-0.0f, 0, 0},     {0, -0.0f, -0.0f}, {90, 0, 0},     {0, -45, 0},  {0, 0, 30},
                           {12, 34, 56}, {-170, 1e-30f, 0}, {720, 0, -0.0f},   {0, 359.9f, 0}, {1e-7f, 0, 0}};
  for (const Vector3& e : cases) {
    // The rightmost factor acts first on a vector, so this reads Z, X, Y from right to left.
    const Quaternion composed = Quaternion::AngleAxis(e.y, {0, 1, 0}) * Quaternion::AngleAxis(e.x, {1, 0, 0}) *
                                Quaternion::AngleAxis(e.z, {0, 0, 1});
    EXPECT_TRUE(SameBits(Quaternion::Euler(e), composed)) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(EulerTurn, TurnsTheWayTheGameExpects) {
  const Vector3 forward{0, 0, 1};
  // In the last case the X turn takes forward to {0, -1, 0}, which lies on the Y axis, so the Y
  // turn leaves it there. Likewise a Z turn alone can't move forward.
  const struct {
    Vector3 euler, expected;
  } cases[] = {{{0, 90, 0}, {1, 0, 0}}, {{-90, 0, 0}, {0, 1, 0}}, {{0, 0, 90}, {0, 0, 1}}, {{90, 90, 0}, {0, -1, 0}}};
  for (const auto& c : cases) {
    const Vector3 turned = Quaternion::Euler(c.euler) * forward;
    // A tolerance here, since float sines and cosines of 90 degrees needn't come out exact.
    EXPECT_NEAR(Vector3::Distance(turned, c.expected), 0, 1e-5f) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
  }
}

}  // namespace
}  // namespace patrol::testing
