#include "platform/math.h"

#include <algorithm>

namespace patrol {

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = axis.Normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {
// The turn about one of the world axes (0, 1, 2: x, y, z): the same numbers as AngleAxis gives, with no sine or
// cosine to work out for no turn at all (the sine of a zero is that zero, its cosine 1).
Quaternion AboutAxis(float degrees, int axis) {
  const float half = degrees * kDegToRad * 0.5f;
  float s = half, c = 1;
  if (half != 0) {
    s = std::sin(half);
    c = std::cos(half);
  }
  const float zero = 0.0f * s;  // an axis's unit length times the sine, for the two axes it does not turn about
  return {axis == 0 ? s : zero, axis == 1 ? s : zero, axis == 2 ? s : zero, c};
}
}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) { return AboutAxis(y, 1) * AboutAxis(x, 0) * AboutAxis(z, 2); }

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Ry * Rx * Rz: read the angles off the rotation matrix.
  Quaternion q = Normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  if (std::fabs(sinX) < 0.99999f) {
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0;
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // In double precision and through atan2, so that tiny angles come out exact.
  Quaternion na = a.Normalized(), nb = b.Normalized();
  double ax = na.x, ay = na.y, az = na.z, aw = na.w;
  double bx = nb.x, by = nb.y, bz = nb.z, bw = nb.w;
  double rw = aw * bw + ax * bx + ay * by + az * bz;
  double rx = aw * bx - ax * bw - ay * bz + az * by;
  double ry = aw * by + ax * bz - ay * bw - az * bx;
  double rz = aw * bz - ax * by + ay * bx - az * bw;
  double v = std::sqrt(rx * rx + ry * ry + rz * rz);
  return static_cast<float>(2.0 * std::atan2(v, std::fabs(rw)) * 180.0 / 3.14159265358979323846);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  Quaternion to = b;
  float cosom = Dot(a, b);
  if (cosom < 0) {
    cosom = -cosom;
    to = {-b.x, -b.y, -b.z, -b.w};
  }
  float k0, k1;
  if (cosom > 0.9995f) {
    k0 = 1 - t;
    k1 = t;
  } else {
    float omega = std::acos(cosom);
    float s = std::sin(omega);
    k0 = std::sin((1 - t) * omega) / s;
    k1 = std::sin(t * omega) / s;
  }
  return Quaternion{a.x * k0 + to.x * k1, a.y * k0 + to.y * k1, a.z * k0 + to.z * k1, a.w * k0 + to.w * k1}
      .Normalized();
}

}  // namespace patrol
