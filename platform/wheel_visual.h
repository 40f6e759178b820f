#pragma once
// A vehicle's wheel as it is drawn: it spins with the vehicle's speed and, at the front, turns with the steering.
#include "platform/behaviour.h"
#include "platform/vehicle_kit.h"

namespace patrol {

class WheelVisual : public Behaviour {
 public:
  Ref<VehicleController> vehicle;
  bool steers = false;
  float radius = 0.35f;
  float maxSteerDegrees = 30;

  void Update() override;
  float spinDegrees() const { return spinDegrees_; }

 private:
  float spinDegrees_ = 0;
};

}  // namespace patrol
