#pragma once
// AI drivers: a car whose AiDriver is enabled drives its WaypointRoute at the driver's target speed, steering
// towards the next point, slowing behind another car ahead in its lane, waiting for a car crossing in front from
// the right, and obeying the junctions: stopped at the line for a red light (and an amber one it can stop for),
// and on a side road for every car coming along the main road; at any junction for a car still crossing it. A car whose
// AiDriver is disabled (the target car after being rammed) brakes and stays stopped; one without a route waits where it
// is.
#include "platform/physics/physics_system.h"

namespace patrol {
class AiDriver;
class VehicleController;
class WaypointRoute;
}  // namespace patrol

namespace patrol::physics {

struct AiTuning {
  static constexpr float kFullLockDegrees = 30;    // heading error that asks for full steering
  static constexpr float kLookAhead = 25;          // metres ahead in which another car slows this one
  static constexpr float kStopGap = 7;             // centre to centre, where it stops behind another car
  static constexpr float kLaneHalfWidth = 2.5f;    // sideways reach of "ahead in its lane"
  static constexpr float kSpeedGain = 0.5f;        // pedal per m/s of speed error
  static constexpr float kBrakeRamp = 18;          // metres before a stop point over which the speed comes down
  static constexpr float kCrossingLookAhead = 14;  // metres ahead in which a car crossing the road stops this one
  static constexpr float kCrossingHalfWidth = 5;   // sideways reach of "crossing in front"
  static constexpr float kCrossingCosine = 0.7f;   // headings further apart than this count as crossing
  static constexpr float kCrossingSeconds = 3;     // a car due in this car's lane within this long is crossing
  static constexpr float kFrontReach = 2.5f;       // from the car's centre to its front bumper
  static constexpr float kJunctionLookAhead = 30;  // metres before a stop line in which the junction counts
  static constexpr float kYieldReach = 40;         // a main-road car this near a give-way junction goes first
  static constexpr float kComfortBraking = 5;      // m/s^2 a car brakes at for an amber light
};

class AiDriving : public Actuator {
 public:
  void Sync(PhysicsSystem& physics, Engine& engine) override;
  void BeforeStep(PhysicsSystem&, double) override {}
  void Clear(PhysicsSystem&) override {
    bodies_.clear();
    cars_.clear();
  }

 private:
  // A body with a vehicle controller, and its driver and route if it has them.
  struct Car {
    PhysicsObject* body;
    VehicleController* controller;
    AiDriver* driver;
    WaypointRoute* route;
  };
  void Find(PhysicsSystem& physics, Engine& engine);

  std::vector<PhysicsObject*> bodies_;  // the bodies cars_ was found among
  uint64_t version_ = 0;                // and the engine's structure version then
  std::vector<Car> cars_;
};

}  // namespace patrol::physics
