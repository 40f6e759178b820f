#include "platform/physics/vehicle_physics.h"

#include <algorithm>
#include <cmath>

#include "platform/colliders.h"
#include "platform/input.h"

namespace patrol::physics {
namespace {

// Below this speed (m/s, and rad/s turning) a car standing idle counts as still, and may sleep.
constexpr btScalar kSleepSpeed = 0.05f;

float Axis(float v) { return std::clamp(v, -1.0f, 1.0f); }

void ClearInputs(VehicleController& vc) {
  vc.throttleInput = vc.brakeInput = vc.steerInput = 0;
  vc.handbrakeInput = false;
}

// The player's inputs while the vehicle can be controlled, the steering scaled by `steerScale`; else none.
void CopyPlayerInputs(VehicleController& vc, float steerScale) {
  if (!vc.canControl) return ClearInputs(vc);
  InputState in = Input::State().Clamped();
  vc.throttleInput = in.throttle;
  vc.brakeInput = in.brake;
  vc.steerInput = in.steer * steerScale;
  vc.handbrakeInput = in.handbrake;
}

// Full lock in radians at `speed` (m/s): it narrows from the lock at rest to the lock at top speed.
float LockAt(float speed) {
  float t = std::clamp(std::fabs(speed) / VehicleTuning::kTopSpeed, 0.0f, 1.0f);
  return (VehicleTuning::kMaxSteerDegrees + (VehicleTuning::kMinSteerDegrees - VehicleTuning::kMaxSteerDegrees) * t) *
         kDegToRad;
}

}  // namespace

struct VehiclePhysics::Car {
  Ref<VehicleController> controller;
  Ref<Rigidbody> rigidbody;
  btRigidBody* body = nullptr;
  std::unique_ptr<CarWheels> wheels;
  bool player = false;  // the active player vehicle, with the player's tyres
  uint64_t seen = 0;
};

VehiclePhysics::VehiclePhysics() = default;
VehiclePhysics::~VehiclePhysics() = default;

const CarWheels* VehiclePhysics::WheelsOf(const VehicleController& controller) const {
  auto it = cars_.find(&controller);
  return it != cars_.end() ? it->second->wheels.get() : nullptr;
}

void VehiclePhysics::Sync(PhysicsSystem& physics, Engine& engine) {
  ++sync_;
  VehicleController* active = VehicleKit::ActivePlayerVehicle();
  if (lastActive_.get() != active) {
    if (lastActive_) ClearInputs(*lastActive_);  // the vehicle left behind lets go of the pedals
    lastActive_ = active;
  }
  // A body's car is looked up again only when the hierarchy, the body at its place or its solidity changed.
  const std::vector<PhysicsObject*>& bodies = physics.bodies();
  const bool sameHierarchy = listedAt_ == engine.structureVersion() && listed_.size() == bodies.size();
  listedAt_ = engine.structureVersion();
  listed_.resize(bodies.size());
  size_t seen = 0;
  for (size_t i = 0; i < bodies.size(); ++i) {
    PhysicsObject* po = bodies[i];
    Listed& l = listed_[i];
    const bool solid = !po->keys.empty();
    if (!sameHierarchy || l.body != po || l.solid != solid) l = {po, CarOf(*po, solid), solid};
    if (!l.car) continue;
    Car& car = *l.car;
    if (car.body != po->body()) {
      Drop(car, physics);
      Build(car, physics, *po);
    }
    car.player = car.controller.get() == active;
    if (car.player) CopyPlayerInputs(*active, PlayerSteerScale(car));
    if (!po->kinematic) KeepAwakeWhileDriven(car, *car.controller);
    car.seen = sync_;
    ++seen;
  }
  for (auto it = cars_.begin(); seen != cars_.size() && it != cars_.end();) {
    if (it->second->seen == sync_) {
      ++it;
      continue;
    }
    Drop(*it->second, physics);
    it = cars_.erase(it);
  }
  if (active && cars_.count(active) == 0) CopyPlayerInputs(*active, 1);  // not on wheels now
}

// The car on wheels of a body with a vehicle controller and a solid collider, made if it is new; else null.
VehiclePhysics::Car* VehiclePhysics::CarOf(PhysicsObject& po, bool solid) {
  auto* vc = po.frame->GetComponent<VehicleController>();
  if (!vc || !solid) return nullptr;
  std::unique_ptr<Car>& car = cars_[vc];
  if (!car) car = std::make_unique<Car>();
  car->controller = vc;
  return car.get();
}

// How much of full lock the player's steering may ask at the car's speed: no more than a turn that needs the
// player's cornering acceleration, worked out from the wheelbase (tan lock = a x wheelbase / v^2).
float VehiclePhysics::PlayerSteerScale(const Car& car) {
  const float speed = std::fabs(float(car.wheels->ForwardSpeed()));
  if (speed < 1) return 1;
  const float within = std::atan(VehicleTuning::kPlayerCornering * float(car.wheels->Wheelbase()) / (speed * speed));
  return std::min(1.0f, within / LockAt(speed));
}

// A parked or held car (no pedal but the handbrake, wheels straight) may fall asleep once it stands still, and
// wakes when its driver asks for anything or something runs into it; a car being driven stays awake.
void VehiclePhysics::KeepAwakeWhileDriven(Car& car, const VehicleController& vc) {
  const bool idle =
      !vc.enabled() || (vc.throttleInput <= 0 && vc.brakeInput <= 0 && vc.steerInput == 0 && car.wheels->steering == 0);
  const int state = car.body->getActivationState();
  if (!idle && state != DISABLE_DEACTIVATION) {
    car.body->forceActivationState(DISABLE_DEACTIVATION);
  } else if (idle && state == DISABLE_DEACTIVATION) {
    car.body->forceActivationState(ACTIVE_TAG);
    car.body->setDeactivationTime(0);
  }
}

void VehiclePhysics::Build(Car& car, PhysicsSystem& physics, PhysicsObject& po) {
  car.body = po.body();
  car.rigidbody = po.rigidbody;
  car.wheels = std::make_unique<CarWheels>(physics.world(), *car.body, *po.shape, po.mass);
  // Asleep only when truly standing: a car still rolling or settling on its springs stays awake.
  car.body->setSleepingThresholds(kSleepSpeed, kSleepSpeed);
  // A chassis on its wheels turns too slowly for the gyroscopic torque of its own turning to matter.
  car.body->setFlags(car.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

void VehiclePhysics::Drop(Car& car, PhysicsSystem&) {
  car.wheels.reset();
  car.body = nullptr;
}

void VehiclePhysics::Clear(PhysicsSystem& physics) {
  for (auto& [vc, car] : cars_) Drop(*car, physics);
  cars_.clear();
  listed_.clear();
}

void VehiclePhysics::BeforeStep(PhysicsSystem& physics, double step) {
  // The wheels push before the world steps, so that the velocity read after it is not lifted by the springs'
  // last impulse. A car's wheels push only its own chassis and read the others' poses alone, which the step has not
  // moved yet: the order the cars are taken in does not matter.
  bool refreshed = false;
  for (auto& [vc, car] : cars_) {
    if (!car->wheels || !car->controller || car->body->getInvMass() == 0 || !car->body->isActive()) continue;
    if (!refreshed) moving_.Refresh(physics.world());
    refreshed = true;
    Drive(*car, step);
    car->wheels->Update(btScalar(step), moving_, physics.fixedChanges());
  }
}

void VehiclePhysics::Drive(Car& car, double step) {
  VehicleController& vc = *car.controller;
  CarWheels& wheels = *car.wheels;
  const bool driven = vc.enabled();
  const float mass = float(1 / car.body->getInvMass());
  const float speed = float(wheels.ForwardSpeed());  // along the car's forward, negative backwards
  float throttle = driven ? Clamp01(vc.throttleInput) : 0;
  float brake = driven ? Clamp01(vc.brakeInput) : 0;
  float steer = driven ? Axis(vc.steerInput) : 0;
  bool handbrake = driven && vc.handbrakeInput;

  float force = 0;
  if (vc.engineRunning) {
    if (throttle > 0 && speed < VehicleTuning::kTopSpeed) {
      force = throttle * VehicleTuning::kAcceleration * mass;
    } else if (throttle == 0 && brake > 0 && speed < 0.5f) {
      // The brake pedal held at a standstill backs the car up.
      if (speed > -VehicleTuning::kReverseTopSpeed) force = -brake * VehicleTuning::kReverseAcceleration * mass;
      brake = 0;
    }
  }
  // Brakes are the most impulse a wheel may take each step: deceleration x mass x step over four wheels.
  auto impulse = [&](float deceleration, int count) { return deceleration * mass * float(step) / count; };
  float wheelBrake =
      impulse(brake > 0 ? brake * VehicleTuning::kBrakeDeceleration : VehicleTuning::kRollingDeceleration, 4);
  for (int w = 0; w < 4; ++w) {
    bool rear = w >= 2;
    CarWheels::Wheel& wheel = wheels.wheels[w];
    wheel.drive = rear ? force / 2 : 0;
    wheel.brake = rear && handbrake ? impulse(VehicleTuning::kHandbrakeDeceleration, 2) : wheelBrake;
    wheel.grip = !car.player ? VehicleTuning::kTrafficGrip
                 : !rear     ? VehicleTuning::kPlayerFrontGrip
                 : handbrake ? VehicleTuning::kPlayerRearGrip * VehicleTuning::kLockedGrip
                             : VehicleTuning::kPlayerRearGrip;
  }
  // The wheels turn towards the wanted angle at a limited rate.
  float wanted = steer * LockAt(speed);  // positive: towards the car's right
  float most = VehicleTuning::kSteerRate * float(step);
  wheels.steering += std::clamp(wanted - float(wheels.steering), -most, most);
}

}  // namespace patrol::physics
