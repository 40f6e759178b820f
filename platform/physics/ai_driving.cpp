#include "platform/physics/ai_driving.h"

#include <algorithm>
#include <cmath>

#include "platform/colliders.h"
#include "platform/physics/waypoint_route.h"
#include "platform/vehicle_kit.h"

namespace patrol::physics {
namespace {

// Held on the handbrake: the foot brake at a standstill would back the car up.
void Hold(VehicleController& vc) {
  vc.throttleInput = 0;
  vc.steerInput = 0;
  vc.brakeInput = 0;
  vc.handbrakeInput = true;
}

// The speed this car may drive at, given the other cars ahead of it in its lane.
float AllowedSpeed(const Transform& self, const std::vector<Transform*>& cars, float wanted) {
  float allowed = wanted;
  const Vector3 at = self.position(), ahead = self.forward(), side = self.right();
  for (const Transform* other : cars) {
    if (other == &self) continue;
    Vector3 d = other->position() - at;
    float along = Vector3::Dot(d, ahead);
    if (along <= 0 || along > AiTuning::kLookAhead || std::fabs(Vector3::Dot(d, side)) > AiTuning::kLaneHalfWidth)
      continue;
    float room = (along - AiTuning::kStopGap) / (AiTuning::kLookAhead - AiTuning::kStopGap);
    allowed = std::min(allowed, wanted * std::clamp(room, 0.0f, 1.0f));
  }
  return allowed;
}

void Steer(VehicleController& vc, const Transform& t, const Vector3& target, float allowed, float speed) {
  Vector3 to = target - t.position();
  Vector3 f = t.forward();
  float error = std::atan2(Vector3::Dot(to, t.right()), Vector3::Dot(to, f)) * kRadToDeg;
  vc.steerInput = std::clamp(error / AiTuning::kFullLockDegrees, -1.0f, 1.0f);
  float pedal = allowed > 0.1f ? (allowed - speed) * AiTuning::kSpeedGain : -1;
  bool rolling = speed > 0.5f;
  vc.throttleInput = std::clamp(pedal, 0.0f, 1.0f);
  vc.brakeInput = rolling ? std::clamp(-pedal, 0.0f, 1.0f) : 0;
  vc.handbrakeInput = !rolling && pedal <= 0;
}

}  // namespace

void AiDriving::Sync(PhysicsSystem& physics, Engine&) {
  std::vector<Transform*> cars;
  for (PhysicsObject* po : physics.bodies())
    if (po->frame->GetComponent<VehicleController>()) cars.push_back(&po->frame->transform);
  for (PhysicsObject* po : physics.bodies()) {
    GameObject& o = *po->frame;
    auto* ai = o.GetComponent<AiDriver>();
    auto* vc = o.GetComponent<VehicleController>();
    if (!ai || !vc) continue;
    auto* route = o.GetComponent<WaypointRoute>();
    const Vector3* target = route ? route->Target(o.transform.position()) : nullptr;
    if (!ai->enabled() || !target) {
      Hold(*vc);
      continue;
    }
    float speed = Vector3::Dot(po->rigidbody ? po->rigidbody->velocity : Vector3{}, o.transform.forward());
    float allowed = AllowedSpeed(o.transform, cars, std::max(0.0f, ai->targetSpeed));
    Steer(*vc, o.transform, *target, allowed, speed);
  }
}

}  // namespace patrol::physics
