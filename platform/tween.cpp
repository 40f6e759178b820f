/*
 * Turns an object from the rotation it has when RotateTo is called to the goal, reusing its one
 * tween component, so a call made midway carries on from the current pose.
 */
#include "platform/tween.h"

#include "platform/engine.h"

namespace patrol {

namespace {
// The default easing: fast at first, slowing to the end.
float EaseOutQuad(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

void RotationTween::Update() {
  if (finished()) return;
  elapsed += Engine::Get().time().deltaTime;
  float t = duration > 0 ? Clamp01(static_cast<float>(elapsed / duration)) : 1.0f;
  transform().SetRotation(t >= 1 ? to : Quaternion::Slerp(from, to, EaseOutQuad(t)));
}

namespace tween {

RotationTween* RotateTo(GameObject& object, const Vector3& eulerDegrees, double seconds) {
  auto* t = object.GetComponent<RotationTween>();
  if (!t) t = object.AddComponent<RotationTween>();
  t->from = object.transform.rotation();
  t->to = Quaternion::Euler(eulerDegrees);
  t->duration = seconds;
  t->elapsed = 0;
  // With no duration the tween already counts as finished and Update returns at once, so the goal
  // is set here.
  if (seconds <= 0) object.transform.SetRotation(t->to);
  return t;
}

}  // namespace tween
}  // namespace patrol
