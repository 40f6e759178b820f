#pragma once
// The demo's autopilot: a small steering controller that writes the player's input state, as a player's thumbs
// would, to walk the character or drive the active vehicle towards a point.
#include <functional>
#include <string>

#include "platform/object.h"

namespace patrol::sim {

struct AutopilotTuning {
  static constexpr float kFullLockDegrees = 25;  // heading error that asks for full steering
  static constexpr float kSpeedGain = 0.4f;      // pedal per m/s of speed error
  static constexpr float kArrive = 1;            // metres from a walking target that count as there
  static constexpr float kCornering = 5;         // m/s^2 sideways it takes a turn at, slowing down for it
  static constexpr float kTurnSpeed = 3;         // m/s it slows to at most, however tight the turn
  static constexpr float kCornerRadius = 10;     // metres: the circle a square turn in town leaves room for
};

class Autopilot {
 public:
  // Move input straight towards `target`, with nothing pressed once within the arrive distance; the flat
  // distance left.
  static float WalkTowards(const Transform& character, const Vector3& target);
  // Steering towards `target` and the pedals for `speed` (m/s) given the car's `velocity`, slower where reaching
  // the target takes a tight turn; the flat distance left.
  static float DriveTowards(const Transform& car, const Vector3& velocity, const Vector3& target, float speed);
  // Every input let go but the handbrake.
  static void Halt();
};

class Narrator;

// Runs frames while the character walks to `target` by the move input; false, with a line saying so, when it
// is not there after `seconds`.
bool WalkLeg(Narrator& n, GameObject& character, const Vector3& target, double seconds);
// Runs frames while `car` is driven towards `target()` at `speed` (m/s) until `arrived` holds; false, with a line
// saying what was given up, after `seconds`. The pedals and steering are left as they were at the end.
bool DriveLeg(Narrator& n, GameObject& car, const std::function<Vector3()>& target, float speed, double seconds,
              const std::function<bool()>& arrived, const std::string& what);

}  // namespace patrol::sim
