#pragma once
// AI drivers: a car whose AiDriver is enabled drives its WaypointRoute at the driver's target speed, steering
// towards the next point and slowing behind another car ahead in its lane. A car whose AiDriver is disabled
// (the target car after being rammed) brakes and stays stopped; one without a route waits where it is.
#include "platform/physics/physics_system.h"

namespace patrol::physics {

struct AiTuning {
  static constexpr float kFullLockDegrees = 30;  // heading error that asks for full steering
  static constexpr float kLookAhead = 25;        // metres ahead in which another car slows this one
  static constexpr float kStopGap = 7;           // centre to centre, where it stops behind another car
  static constexpr float kLaneHalfWidth = 2.5f;  // sideways reach of "ahead in its lane"
  static constexpr float kSpeedGain = 0.5f;      // pedal per m/s of speed error
};

class AiDriving : public Actuator {
 public:
  void Sync(PhysicsSystem& physics, Engine& engine) override;
  void BeforeStep(PhysicsSystem&, double) override {}
  void Clear(PhysicsSystem&) override {}
};

}  // namespace patrol::physics
