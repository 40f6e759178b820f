#pragma once
// The player's controls as one state: move x/y for the on-foot character; throttle, brake, steer and handbrake
// for the vehicle. The runner, the keyboard, a gamepad and the on-screen controls write it; the physics reads it.
// Values are held until changed.
#include "platform/math.h"
#include "platform/vehicle_kit.h"

namespace patrol {

struct InputState {
  float moveX = 0;     // -1 left .. 1 right
  float moveY = 0;     // -1 back .. 1 forward
  float throttle = 0;  // 0..1
  float brake = 0;     // 0..1
  float steer = 0;     // -1 left .. 1 right
  bool handbrake = false;

  // The same state with every axis inside its range.
  InputState Clamped() const {
    auto axis = [](float v) { return v < -1 ? -1.0f : (v > 1 ? 1.0f : v); };
    return {axis(moveX), axis(moveY), Clamp01(throttle), Clamp01(brake), axis(steer), handbrake};
  }
};

// The on-screen steering controls of the phone layout: two buttons, or a wheel turned by a finger.
struct TouchSteering {
  bool leftHeld = false;
  bool rightHeld = false;
  float wheelDegrees = 0;                   // positive clockwise
  static constexpr float kWheelLock = 180;  // the wheel's turn to full lock either way
};

// Steering read from the on-screen controls in the package's controller mode.
inline float SteerFromTouch(MobileControllerMode mode, const TouchSteering& touch) {
  if (mode == MobileControllerMode::SteeringWheel) {
    float s = touch.wheelDegrees / TouchSteering::kWheelLock;
    return s < -1 ? -1.0f : (s > 1 ? 1.0f : s);
  }
  return (touch.rightHeld ? 1.0f : 0.0f) - (touch.leftHeld ? 1.0f : 0.0f);
}

class Input {
 public:
  static InputState& State() { return state_; }
  static void Reset() { state_ = {}; }

 private:
  static inline InputState state_;
};

}  // namespace patrol
