#include "platform/third_person_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/main_camera.h"
#include "platform/solid_query.h"

namespace patrol {
namespace {

constexpr float kClearance = 0.4f;   // kept between the pulled-in camera and the wall or vehicle
constexpr float kHeadHeight = 0.7f;  // the line of sight is kept clear from here, above the character's middle
constexpr float kWalkingPace = 3;    // metres per second: the character's full pace
constexpr float kLeastPace = 0.3f;   // metres per second that count as walking

}  // namespace

ThirdPersonCamera* ThirdPersonCamera::Live() { return live_.get(); }

void ThirdPersonCamera::OnDisable() {
  if (live_.get() == this) live_ = nullptr;
  placed_ = false;
}

void ThirdPersonCamera::ToGround(float& x, float& y) const {
  float r = yaw * kDegToRad, c = std::cos(r), s = std::sin(r);
  float east = x * c + y * s, north = -x * s + y * c;
  x = east;
  y = north;
}

void ThirdPersonCamera::Update() {
  bool shown = target && target->activeInHierarchy();
  for (const auto& component : gameObject().components())  // no list made, every frame
    if (Camera* lens = detail::Kinship<Camera>::Of(component.get())) lens->SetEnabled(shown);
  if (!shown) {
    OnDisable();
    return;
  }
  live_ = this;
  Place(*target);
}

void ThirdPersonCamera::Place(const GameObject& character) {
  const GameObject* c = &character;
  Vector3 at = c->transform.position();
  if (!placed_) {  // behind the character, the way it faces
    Vector3 f = c->transform.forward();
    yaw = std::atan2(f.x, f.z) * kRadToDeg;
    last_ = at;
    pendingTurn_ = 0;
  }
  // A walking character draws the camera round behind it, the faster the nearer its full pace.
  Vector3 step = at - last_;
  step.y = 0;
  float dt = static_cast<float>(Engine::Get().time().deltaTime);
  if (placed_ && dt > 0 && step.Magnitude() > kLeastPace * dt) {
    float pace = std::min(step.Magnitude() / dt / kWalkingPace, 1.0f);
    float heading = std::atan2(step.x, step.z) * kRadToDeg;
    float off = std::remainder(heading - yaw, 360.0f);
    // Walking towards the camera does not spin it round: only the sideways part of the walk swings it.
    float swing = followRate * pace * dt * std::sin(off * kDegToRad);
    yaw += std::clamp(swing, -std::fabs(off), std::fabs(off));
  }
  yaw = std::remainder(yaw + pendingTurn_, 360.0f);
  pendingTurn_ = 0;
  last_ = at;
  placed_ = true;

  Quaternion heading = Quaternion::Euler(0, yaw, 0);
  Vector3 head = at + Vector3{0, kHeadHeight, 0};
  Vector3 wanted = at + heading * Vector3{0, 0, -distance} + Vector3{0, height, 0};
  Vector3 way = wanted - head;
  float length = way.Magnitude();
  Vector3 eye = wanted;
  if (length > 1e-4f) {
    float free = FirstSolidAlong(Engine::Get(), head, way / length, length + kClearance, c);
    eye = head + way / length * std::clamp(free - kClearance, 0.0f, length);
  }
  transform().SetPositionAndRotation(eye, LookRotation(at + Vector3{0, lookHeight, 0} - eye));
}

}  // namespace patrol
