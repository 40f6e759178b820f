#pragma once
// Vehicle controllers driven by Bullet raycast vehicles: four wheels on springs, engine force on the rear wheels
// while the engine runs, brakes on all four, a handbrake on the rear ones, steering that narrows with speed.
// The player's input state reaches the active player vehicle only while it has can-control; other vehicles keep
// whatever inputs their drivers write.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <unordered_map>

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
  static constexpr float kWheelRadius = 0.38f;
  static constexpr float kSuspensionRest = 0.3f;
};

class VehiclePhysics : public Actuator {
 public:
  VehiclePhysics();
  ~VehiclePhysics() override;

  void Sync(PhysicsSystem& physics, Engine& engine) override;
  void BeforeStep(PhysicsSystem& physics, double step) override;
  void Clear(PhysicsSystem& physics) override;

  // The raycast vehicle that moves a controller, or null.
  const btRaycastVehicle* VehicleOf(const VehicleController& controller) const;

 private:
  struct Car;
  void Build(Car& car, PhysicsSystem& physics, PhysicsObject& po);
  void Drop(Car& car, PhysicsSystem& physics);
  static void Drive(Car& car, double step);
  static void KeepAwakeWhileDriven(Car& car, const VehicleController& vc);

  std::unordered_map<const VehicleController*, std::unique_ptr<Car>> cars_;
  Ref<VehicleController> lastActive_;
  uint64_t sync_ = 0;
};

}  // namespace patrol::physics
