#pragma once
// A camera's view for tests: what it frames on a screen of a given aspect, and the corners of its near plane.
#include <cmath>
#include <vector>

#include "platform/camera.h"

namespace patrol::testing {

// A camera's view, from its world pose and lens, on a screen of the given aspect.
struct Lens {
  Vector3 eye;
  Quaternion rotation;
  float tanHalfHeight, nearClip;

  // The four corners of the near plane on a screen `aspect` wide per unit of height.
  std::vector<Vector3> NearCorners(float aspect) const {
    std::vector<Vector3> corners;
    float h = nearClip * tanHalfHeight, w = h * aspect;
    for (float x : {-w, w})
      for (float y : {-h, h}) corners.push_back(eye + rotation * Vector3{x, y, nearClip});
    return corners;
  }
  bool InFrame(const Vector3& point, float aspect) const {
    Vector3 p = rotation.Inverse() * (point - eye);
    return p.z > nearClip && std::fabs(p.y / p.z) <= tanHalfHeight && std::fabs(p.x / p.z) <= tanHalfHeight * aspect;
  }
};

inline Lens LensOf(const Camera& c) {
  return {c.transform().position(), c.transform().rotation(), std::tan(c.fieldOfView * kDegToRad / 2), c.nearClipPlane};
}

}  // namespace patrol::testing
