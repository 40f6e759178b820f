/*
 * Draws the flock without keeping any state: each crow's place, heading and wing angle follow from
 * its number and the time alone. AddCrows appends five shapes a crow to the list and leaves what
 * is already there.
 */
#include "apps/desktop/art/crows.h"

#include <cmath>

namespace patrol::desktop::art {
namespace {

const Color kFeathers{0.07f, 0.07f, 0.09f, 1};
const Color kBeak{0.35f, 0.3f, 0.2f, 1};

}  // namespace

float WingAngle(int crow, double time) {
  double t = time + crow * 0.37;
  // Each crow's glide is shifted by 1.67 s in all. At time 3 crow 0 glides (3 > 2.8), while crow 1
  // is at 4.67, which wraps to 0.67, and flaps.
  bool gliding = std::fmod(t + crow * 1.3, 4.0) > 2.8;  // a second or so of every four
  if (gliding) return 8;
  return static_cast<float>(std::sin(t * 14) * 38);
}

void AddCrows(Vector3 centre, float spread, double time, std::vector<DrawItem>& out) {
  for (int i = 0; i < kCrowCount; ++i) {
    float radius = spread * (0.25f + 0.1f * static_cast<float>(i % 4));
    float speed = 0.35f + 0.05f * static_cast<float>(i % 3);  // turns a second, in radians
    float a = static_cast<float>(time) * speed + static_cast<float>(i) * 0.9f;
    Vector3 at = centre + Vector3{std::cos(a) * radius, std::sin(a * 1.7f + i) * 1.5f, std::sin(a) * radius};
    // At a = 0 the crow is at +x and moving towards +z, where its beak points, so the heading
    // starts at 0.
    float heading = -a / kDegToRad;  // flying round the circle, counter-clockwise seen from above
    Quaternion facing = Quaternion::Euler(0, heading, 0);
    Mat4 bird = Compose(at, facing, {1, 1, 1});
    out.push_back(
        {ShapeKind::Sphere, bird * Compose({}, Quaternion::Identity(), {0.28f, 0.24f, 0.7f}), kFeathers, false});
    out.push_back({ShapeKind::Sphere, bird * Compose({0, 0.06f, 0.38f}, Quaternion::Identity(), {0.2f, 0.2f, 0.22f}),
                   kFeathers, false});
    out.push_back({ShapeKind::Cone,
                   bird * Compose({0, 0.05f, 0.55f}, Quaternion::Euler(90, 0, 0), {0.07f, 0.16f, 0.07f}), kBeak,
                   false});
    float wing = WingAngle(i, time);
    for (float side : {-1.0f, 1.0f}) {
      Quaternion raise = Quaternion::Euler(0, 0, side * -wing);
      Mat4 root = bird * Compose({side * 0.1f, 0.05f, 0}, raise, {1, 1, 1});
      // The box is 0.8 wide and centred 0.4 out, so its inner edge lies on the root and the wing
      // turns about the shoulder, not its middle.
      out.push_back({ShapeKind::Box, root * Compose({side * 0.4f, 0, 0}, Quaternion::Identity(), {0.8f, 0.03f, 0.34f}),
                     kFeathers, false});
    }
  }
}

}  // namespace patrol::desktop::art
