#include "platform/physics/ai_driving.h"

#include <algorithm>
#include <cmath>

#include "platform/colliders.h"
#include "platform/junction.h"
#include "platform/physics/ai_sight.h"
#include "platform/physics/waypoint_route.h"
#include "platform/vehicle_kit.h"

namespace patrol::physics {
namespace {

// A junction and its centre, worked out once a sync.
struct Crossing {
  const Junction* junction;
  Vector3 centre;

  // As Junction::Contains, from the centre found once.
  bool Contains(const Vector3& point) const {
    const float reach = junction->halfSize;
    return std::fabs(point.x - centre.x) <= reach && std::fabs(point.z - centre.z) <= reach;
  }
};

// Held on the handbrake: the foot brake at a standstill would back the car up.
void Hold(VehicleController& vc) {
  vc.throttleInput = 0;
  vc.steerInput = 0;
  vc.brakeInput = 0;
  vc.handbrakeInput = true;
}

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }
bool NorthSouth(const Vector3& direction) { return std::fabs(direction.z) >= std::fabs(direction.x); }

// Whether `car` must wait for another car at a junction it is coming up to along `axisNorthSouth`.
bool MustYield(const Crossing& crossing, const Seen& self, bool axisNorthSouth, const CarsAround& cars) {
  const Junction& j = *crossing.junction;
  const Vector3 centre = crossing.centre;
  const bool sideRoad = !j.lights && axisNorthSouth != j.mainRoadNorthSouth;
  // Only cars inside the junction or, on a side road, within reach of it matter.
  std::vector<const Seen*> near;
  cars.Near(centre, std::max(j.halfSize, sideRoad ? AiTuning::kYieldReach : 0.0f) + 0.5f, near);
  for (const Seen* o : near) {
    const Seen& other = *o;
    if (&other == &self) continue;
    const Vector3 going = Flat(other.velocity).Magnitude() > 0.5f ? other.velocity : other.forward;
    const bool otherNorthSouth = NorthSouth(going);
    if (otherNorthSouth == axisNorthSouth) continue;  // on this car's road: the lane rules keep them apart
    // A car crossing inside the junction: let it clear.
    if (crossing.Contains(other.at)) return true;
    // On the side road, every car coming along the main road goes first.
    if (sideRoad) {
      Vector3 toCentre = Flat(centre - other.at);
      float distance = toCentre.Magnitude();
      if (distance < AiTuning::kYieldReach && Vector3::Dot(toCentre, going) > 0) return true;
    }
  }
  return false;
}

// The speed the junctions ahead allow: stopped at the line for a red light, an amber one it can stop for, or a
// car it must give way to.
float JunctionSpeed(const Seen& self, float speed, const std::vector<Crossing>& crossings, const CarsAround& cars,
                    double now, float wanted) {
  float allowed = wanted;
  const Vector3 at = self.at, ahead = Flat(self.forward).Normalized();
  const bool northSouth = NorthSouth(ahead);
  for (const Crossing& crossing : crossings) {
    const Junction* j = crossing.junction;
    if (crossing.Contains(at)) continue;  // inside: drive on and clear it
    Vector3 d = Flat(crossing.centre - at);
    float along = Vector3::Dot(d, ahead);
    if (along <= 0 || std::fabs(Vector3::Dot(d, Vector3{ahead.z, 0, -ahead.x})) > j->halfSize) continue;
    float room = along - j->halfSize - AiTuning::kFrontReach;  // from the front bumper to the stop line
    if (room > AiTuning::kJunctionLookAhead || room < -AiTuning::kFrontReach) continue;
    SignalLight light = j->LightFor(northSouth, now);
    bool stop = light == SignalLight::Red;
    // On amber, a car that can stop comfortably before the line does; one too close goes on.
    if (light == SignalLight::Amber) stop = room > speed * speed / (2 * AiTuning::kComfortBraking);
    if (!stop) stop = MustYield(crossing, self, northSouth, cars);
    if (stop) allowed = std::min(allowed, StopWithin(room, wanted));
  }
  return allowed;
}

void Steer(VehicleController& vc, const Seen& self, const Vector3& target, float allowed, float speed) {
  Vector3 to = target - self.at;
  Vector3 f = self.forward;
  float error = std::atan2(Vector3::Dot(to, self.right), Vector3::Dot(to, f)) * kRadToDeg;
  vc.steerInput = std::clamp(error / AiTuning::kFullLockDegrees, -1.0f, 1.0f);
  float pedal = allowed > 0.1f ? (allowed - speed) * AiTuning::kSpeedGain : -1;
  bool rolling = speed > 0.5f;
  vc.throttleInput = std::clamp(pedal, 0.0f, 1.0f);
  vc.brakeInput = rolling ? std::clamp(-pedal, 0.0f, 1.0f) : 0;
  vc.handbrakeInput = !rolling && pedal <= 0;
}

}  // namespace

// The cars among the bodies, with their drivers and routes, are found again only when the hierarchy changed.
void AiDriving::Find(PhysicsSystem& physics, Engine& engine) {
  if (version_ == engine.structureVersion() && bodies_ == physics.bodies()) return;
  version_ = engine.structureVersion();
  bodies_ = physics.bodies();
  cars_.clear();
  for (PhysicsObject* po : bodies_)
    if (auto* vc = po->frame->GetComponent<VehicleController>())
      cars_.push_back({po, vc, po->frame->GetComponent<AiDriver>(), po->frame->GetComponent<WaypointRoute>()});
}

void AiDriving::Sync(PhysicsSystem& physics, Engine& engine) {
  Find(physics, engine);
  std::vector<Seen> cars;
  cars.reserve(cars_.size());
  for (const Car& car : cars_) {
    const Transform& t = car.body->frame->transform;
    const Quaternion turn = t.rotation();
    const Rigidbody* rb = car.body->rigidbody.get();
    cars.push_back({&t, t.position(), turn * Vector3{0, 0, 1}, turn * Vector3{1, 0, 0}, rb ? rb->velocity : Vector3{},
                    cars.size()});
  }
  std::vector<Crossing> crossings;
  for (const Junction* j : Junction::Of(engine)) crossings.push_back({j, j->transform().position()});
  const CarsAround around(cars);
  std::vector<const Seen*> near;
  const double now = engine.time().time;
  for (size_t i = 0; i < cars_.size(); ++i) {
    const Car& car = cars_[i];
    const Seen& self = cars[i];
    if (!car.driver) continue;
    const Vector3* target = car.route ? car.route->Target(self.at) : nullptr;
    if (!car.driver->enabled() || !target) {
      Hold(*car.controller);
      continue;
    }
    const Rigidbody* rb = car.body->rigidbody.get();
    float speed = Vector3::Dot(rb ? rb->velocity : Vector3{}, self.forward);
    float wanted = std::max(0.0f, car.driver->targetSpeed);
    around.Near(self.at, around.LookAheadReach(self), near);
    float allowed = AllowedSpeed(self, near, wanted);
    allowed = std::min(allowed, JunctionSpeed(self, speed, crossings, around, now, wanted));
    Steer(*car.controller, self, *target, allowed, speed);
  }
}

}  // namespace patrol::physics
