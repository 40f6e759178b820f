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
  animatedAt_ = -1;  // shown again later, it does not spin or steer for the time it was away
  movedFrom_.reset();
  steerDegrees_ = 0;
}

void WheelVisual::AnimateAll(const Engine& engine) {
  const double now = engine.time().time;
  for (WheelVisual* w : Shown())
    if (&w->gameObject().engine() == &engine) w->Animate(now);
}

float WheelVisual::SteerAlongTheCurve(const GameObject& car, float moved) {
  Vector3 heading = car.transform.forward(), from = headingFrom_;
  constexpr float kLeastMove = 0.001f;  // metres: a car standing keeps its wheels as they are
  if (!steers || std::fabs(moved) < kLeastMove) return steerDegrees_;
  // The turn about the vertical since the last picture, over the way gone: the curve, which the front wheels
  // follow a wheelbase (twice this wheel's distance ahead of the car's middle) ahead of the rear ones.
  float turned = std::atan2(heading.x, heading.z) - std::atan2(from.x, from.z);
  turned = std::remainder(turned, 2 * static_cast<float>(M_PI));
  float wheelbase = 2 * std::fabs(transform().localPosition.z);
  float steer = std::atan(wheelbase * turned / moved) * kRadToDeg;
  return std::clamp(steer, -maxSteerDegrees, maxSteerDegrees);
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
    steerDegrees_ = steers ? std::clamp(v->steerInput, -1.0f, 1.0f) * maxSteerDegrees : 0;
  } else if (const GameObject* car = gameObject().parent()) {
    // A car moved by hand (a cut-scene's stand-in): as fast as it went since the last picture, and along its curve.
    Vector3 at = car->transform.position();
    float moved = movedFrom_ ? Vector3::Dot(at - *movedFrom_, car->transform.forward()) : 0;
    if (dt > 0) speed = moved / dt;
    if (movedFrom_) steerDegrees_ = SteerAlongTheCurve(*car, moved);
    headingFrom_ = car->transform.forward();
    movedFrom_ = at;
  }
  spinDegrees_ = std::fmod(spinDegrees_ + speed / radius * dt * kRadToDeg, 360.0f);
  // Spin about the axle first, then turn about the vehicle's vertical axis.
  transform().localRotation = Quaternion::Euler(spinDegrees_, steerDegrees_, 0);
}

}  // namespace patrol
