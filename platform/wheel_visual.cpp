#include "platform/wheel_visual.h"

#include <algorithm>
#include <cmath>

#include "platform/colliders.h"
#include "platform/engine.h"

namespace patrol {
namespace {

// The wheels that are enabled and shown, of every engine.
std::vector<WheelVisual*>& Shown() {
  static std::vector<WheelVisual*> wheels;
  return wheels;
}

}  // namespace

WheelVisual::~WheelVisual() { std::erase(Shown(), this); }

void WheelVisual::OnEnable() { Shown().push_back(this); }

void WheelVisual::OnDisable() {
  std::erase(Shown(), this);
  animatedAt_ = -1;  // shown again later, it does not spin for the time it was away
  movedFrom_.reset();
}

void WheelVisual::AnimateAll(const Engine& engine) {
  const double now = engine.time().time;
  for (WheelVisual* w : Shown())
    if (&w->gameObject().engine() == &engine) w->Animate(now);
}

void WheelVisual::Animate(double now) {
  VehicleController* v = vehicle.get();
  const float dt = animatedAt_ < 0 ? 0 : static_cast<float>(std::max(0.0, now - animatedAt_));
  animatedAt_ = now;
  if (radius <= 0) return;
  float speed = 0;
  if (v) {
    auto* body = v->gameObject().GetComponent<Rigidbody>();
    speed = body ? Vector3::Dot(body->velocity, v->transform().forward()) : 0;
  } else if (const GameObject* car = gameObject().parent()) {
    // A car moved by hand (a cut-scene's stand-in): as fast as it went since the last picture.
    Vector3 at = car->transform.position();
    if (dt > 0 && movedFrom_) speed = Vector3::Dot(at - *movedFrom_, car->transform.forward()) / dt;
    movedFrom_ = at;
  }
  spinDegrees_ = std::fmod(spinDegrees_ + speed / radius * dt * kRadToDeg, 360.0f);
  float steer = steers && v ? std::clamp(v->steerInput, -1.0f, 1.0f) * maxSteerDegrees : 0;
  // Spin about the axle first, then turn about the vehicle's vertical axis.
  transform().localRotation = Quaternion::Euler(spinDegrees_, steer, 0);
}

}  // namespace patrol
