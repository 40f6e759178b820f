#pragma once
// 4x4 matrices for drawing, column-major as OpenGL reads them.
#include "platform/math.h"

namespace patrol::desktop {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const;
  Vector3 TransformPoint(const Vector3& p) const;
};

// Position, rotation and scale of a drawn thing in the world.
Mat4 Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
// The world seen from a camera pose; the world's forward (+z) becomes the view's -z.
Mat4 ViewMatrix(const Vector3& eye, const Quaternion& rotation);
Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);

}  // namespace patrol::desktop
