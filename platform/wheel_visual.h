#pragma once
// A vehicle's wheel as it is drawn: it spins with the vehicle's speed and, at the front, turns with the steering.
// The wheel of a car without a vehicle (a cut-scene's stand-in) spins as fast as its car is moved and, at the front,
// turns into the curve the car is moved along.
// Only the screen needs this, so the game's frame does not run it: a client that draws calls AnimateAll before
// each picture, and the wheels catch up with the scaled time gone by since they were last drawn.
#include <optional>
#include <vector>

#include "platform/behaviour.h"
#include "platform/vehicle_kit.h"

namespace patrol {

class WheelVisual : public Behaviour {
 public:
  Ref<VehicleController> vehicle;
  bool steers = false;
  float radius = 0.35f;
  float maxSteerDegrees = 30;

  WheelVisual() { wantsUpdate_ = false; }
  ~WheelVisual() override;
  void OnEnable() override;
  void OnDisable() override;

  // Brings every shown wheel of `engine` up to its scaled time.
  static void AnimateAll(const Engine& engine);
  float spinDegrees() const { return spinDegrees_; }
  float steerDegrees() const { return steerDegrees_; }

 private:
  void Animate(double now);

  // Without a vehicle: the steering that takes its car along the curve it was moved on since the last picture.
  float SteerAlongTheCurve(const GameObject& car, float moved);

  float spinDegrees_ = 0, steerDegrees_ = 0;
  double animatedAt_ = -1;            // scaled time of the last picture; below zero: not drawn yet
  std::optional<Vector3> movedFrom_;  // without a vehicle: where its car was at the last picture
  Vector3 headingFrom_;               // and which way it faced
};

}  // namespace patrol
