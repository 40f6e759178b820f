/*
 * Builds the model, view and projection transforms for drawing. Points are column vectors, so in a
 * product the right-hand matrix applies first. A Mat4 starts as the identity, and the builders
 * write only the entries they need to change.
 */
#include "apps/desktop/gl_math.h"

#include <cmath>

namespace patrol::desktop {

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
      r.at(row, col) = s;
    }
  return r;
}

// Ignores the bottom row and does not divide by w, so it suits Compose and ViewMatrix results but
// not a projection.
Vector3 Mat4::TransformPoint(const Vector3& p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Mat4 Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  Vector3 axes[3] = {rotation * Vector3{scale.x, 0, 0}, rotation * Vector3{0, scale.y, 0},
                     rotation * Vector3{0, 0, scale.z}};
  Mat4 r;
  for (int col = 0; col < 3; ++col) {
    r.at(0, col) = axes[col].x;
    r.at(1, col) = axes[col].y;
    r.at(2, col) = axes[col].z;
  }
  r.at(0, 3) = position.x;
  r.at(1, 3) = position.y;
  r.at(2, 3) = position.z;
  return r;
}

Mat4 ViewMatrix(const Vector3& eye, const Quaternion& rotation) {
  // The inverse of a rotation is its transpose, so the camera's axes become rows. With no rotation
  // and the eye at the origin, a point at z = 5 lands at -5.
  Vector3 rows[3] = {rotation * Vector3{1, 0, 0}, rotation * Vector3{0, 1, 0}, -(rotation * Vector3{0, 0, 1})};
  Mat4 v;
  for (int row = 0; row < 3; ++row) {
    v.at(row, 0) = rows[row].x;
    v.at(row, 1) = rows[row].y;
    v.at(row, 2) = rows[row].z;
    v.at(row, 3) = -Vector3::Dot(rows[row], eye);
  }
  return v;
}

Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
  float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
  Mat4 p;
  p.at(0, 0) = f / aspect;
  p.at(1, 1) = f;
  // Depth maps to -1 at the near plane and 1 at the far one. With planes 1 and 3 the entries are
  // -2 and -3: z = -3 gives 6 - 3 = 3, divided by w = 3.
  p.at(2, 2) = (farClip + nearClip) / (nearClip - farClip);
  p.at(2, 3) = 2 * farClip * nearClip / (nearClip - farClip);
  p.at(3, 2) = -1;
  // Clears the identity's 1, so that w is exactly -z.
  p.at(3, 3) = 0;
  return p;
}

}  // namespace patrol::desktop
