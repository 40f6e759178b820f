#include "platform/wheel_visual.h"

#include <algorithm>
#include <cmath>

#include "platform/colliders.h"
#include "platform/engine.h"

namespace patrol {

void WheelVisual::Update() {
  VehicleController* v = vehicle.get();
  if (!v || radius <= 0) return;
  auto* body = v->gameObject().GetComponent<Rigidbody>();
  float speed = body ? Vector3::Dot(body->velocity, v->transform().forward()) : 0;
  float dt = static_cast<float>(Engine::Get().time().deltaTime);
  spinDegrees_ = std::fmod(spinDegrees_ + speed / radius * dt * kRadToDeg, 360.0f);
  float steer = steers ? std::clamp(v->steerInput, -1.0f, 1.0f) * maxSteerDegrees : 0;
  // Spin about the axle first, then turn about the vehicle's vertical axis.
  transform().localRotation = Quaternion::Euler(spinDegrees_, steer, 0);
}

}  // namespace patrol
