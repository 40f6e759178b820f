#pragma once
// Vehicle controllers on four wheels each (CarWheels): springs, engine force on the rear wheels
// while the engine runs, brakes on all four, a handbrake on the rear ones, steering that narrows with speed.
// The player's input state reaches the active player vehicle only while it has can-control, its steering narrowed
// further at speed to the turn the car's road tyres hold; other vehicles keep whatever inputs their drivers write.
#include <memory>
#include <unordered_map>

#include "platform/physics/car_wheels.h"
#include "platform/physics/physics_system.h"
#include "platform/vehicle_kit.h"

namespace patrol::physics {

struct VehicleTuning {
  static constexpr float kTopSpeed = 80 / 3.6f;  // m/s; the engine pulls no further
  static constexpr float kReverseTopSpeed = 20 / 3.6f;
  static constexpr float kAcceleration = 3.5f;  // m/s^2 of engine force at full throttle
  static constexpr float kReverseAcceleration = 2;
  static constexpr float kBrakeDeceleration = 8;      // full brakes: about 30 m from 80 km/h
  static constexpr float kHandbrakeDeceleration = 6;  // on the rear wheels alone
  static constexpr float kRollingDeceleration = 0.4f;
  static constexpr float kMaxSteerDegrees = 35;  // at rest
  static constexpr float kMinSteerDegrees = 6;   // at top speed
  static constexpr float kSteerRate = 2.5f;      // radians per second the wheels turn towards the wanted angle
  // The player's car: at speed its full lock asks no more than this sideways acceleration (m/s^2) of the turn its
  // wheels point into, a little more than its front tyres hold, so that at the limit it runs wide instead of
  // spinning; its tyres grip less at the front than at the rear (friction coefficients).
  static constexpr float kPlayerCornering = 9;
  static constexpr float kPlayerFrontGrip = 0.85f;
  static constexpr float kPlayerRearGrip = 1.2f;
  static constexpr float kLockedGrip = 0.6f;  // of its grip, a rear tyre the handbrake holds still slides on
  // Traffic keeps a grip its drivers need for town corners taken at cruising speed.
  static constexpr float kTrafficGrip = 10;
};

class VehiclePhysics : public Actuator {
 public:
  VehiclePhysics();
  ~VehiclePhysics() override;

  void Sync(PhysicsSystem& physics, Engine& engine) override;
  void BeforeStep(PhysicsSystem& physics, double step) override;
  void Clear(PhysicsSystem& physics) override;

  // The wheels that move a controller, or null.
  const CarWheels* WheelsOf(const VehicleController& controller) const;

 private:
  struct Car;
  // A body as last seen, and its car on wheels or null.
  struct Listed {
    PhysicsObject* body = nullptr;
    Car* car = nullptr;
    bool solid = false;
  };
  Car* CarOf(PhysicsObject& po, bool solid);
  void Build(Car& car, PhysicsSystem& physics, PhysicsObject& po);
  void Drop(Car& car, PhysicsSystem& physics);
  static void Drive(Car& car, double step);
  static float PlayerSteerScale(const Car& car);
  static void KeepAwakeWhileDriven(Car& car, const VehicleController& vc);

  std::unordered_map<const VehicleController*, std::unique_ptr<Car>> cars_;
  std::vector<Listed> listed_;  // this sync's bodies, in their order
  uint64_t listedAt_ = 0;       // the engine's structure version then
  MovingSolids moving_;         // what the wheels may meet that moves, refreshed each step
  Ref<VehicleController> lastActive_;
  uint64_t sync_ = 0;
};

}  // namespace patrol::physics
