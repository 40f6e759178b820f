#include "platform/main_camera.h"

#include <cmath>

#include "platform/engine.h"

namespace patrol {
namespace {
// The camera found for the hierarchy as it is, so facing behaviours share one walk of the scene until it changes.
struct Found {
  uint64_t version = 0;
  Ref<Camera> camera;
};
Found gFound;

bool Qualifies(const Camera* c) { return c && c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera"); }
}  // namespace

Camera* MainCamera() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  if (gFound.version == engine->structureVersion() && (!gFound.camera || Qualifies(gFound.camera.get())))
    return gFound.camera.get();
  Camera* found = nullptr;
  engine->ForEachObject([&](GameObject& o) {
    if (found || !o.CompareTag("MainCamera")) return;
    for (Camera* c : o.GetComponents<Camera>())
      if (!found && Qualifies(c)) found = c;
  });
  gFound = {engine->structureVersion(), found};
  return found;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.Normalized();
  if (f.Magnitude() == 0) return Quaternion::Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // Looking straight along `up`: any right axis at a right angle to the forward one will do.
  if (r.Magnitude() == 0)
    r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 0, 1}, f).Normalized();
  Vector3 u = Vector3::Cross(f, r);
  // The rotation matrix with columns r, u, f, as a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace patrol
