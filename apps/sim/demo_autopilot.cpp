/*
 * Steers the character or car by writing the shared input state, which the next frame then acts
 * on. The two leg functions write the input once, then let Narrator::RunUntil run frames and
 * correct it after each one until the target is reached or time runs out. A leg that runs out of
 * time clears all input and says what was given up.
 */
#include "apps/sim/demo_autopilot.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "apps/sim/demo.h"
#include "platform/colliders.h"
#include "platform/input.h"

namespace patrol::sim {
namespace {

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

// The speed for turning towards a point `distance` ahead, `error` radians off the nose (a point behind as one
// square to the side), at the autopilot's cornering: on the circle through the point, but no wider than a town
// corner would let it turn, or `speed` if less.
float SpeedForTurn(float distance, float error, float speed) {
  // Past 90 degrees the sine falls again, which would make a point behind look like one nearly
  // ahead.
  const float sine = std::fabs(error) >= 90 * kDegToRad ? 1 : std::sin(std::fabs(error));
  if (sine < 1e-3f) return speed;
  // For a point 40 m off, square to the side, the radius is min(20, 10) / 1 = 10 m, and sqrt(5 *
  // 10) gives about 7.1 m/s.
  const float radius = std::min(distance / 2, AutopilotTuning::kCornerRadius) / sine;
  return std::min(speed, std::max(AutopilotTuning::kTurnSpeed, std::sqrt(AutopilotTuning::kCornering * radius)));
}

}  // namespace

float Autopilot::WalkTowards(const Transform& character, const Vector3& target) {
  InputState& in = Input::State();
  Vector3 to = Flat(target - character.position());
  float left = to.Magnitude();
  // The zero vector near the target also avoids dividing by a zero length.
  Vector3 dir = left > AutopilotTuning::kArrive ? to / left : Vector3{};
  in.moveX = dir.x;  // the stick's axes are the world's: x east, y north
  in.moveY = dir.z;
  return left;
}

float Autopilot::DriveTowards(const Transform& car, const Vector3& velocity, const Vector3& target, float speed) {
  InputState& in = Input::State();
  Vector3 to = Flat(target - car.position());
  // Positive to the right: 12.5 degrees off gives half lock, 25 or more full lock.
  float error = std::atan2(Vector3::Dot(to, car.right()), Vector3::Dot(to, car.forward()));
  in.steer = std::clamp(error * kRadToDeg / AutopilotTuning::kFullLockDegrees, -1.0f, 1.0f);
  speed = SpeedForTurn(to.Magnitude(), error, speed);
  // One signed value feeds both pedals, so they are never pressed together: 1 m/s too slow gives
  // 0.4 throttle, 1 m/s too fast 0.4 brake.
  float pedal = (speed - Vector3::Dot(velocity, car.forward())) * AutopilotTuning::kSpeedGain;
  in.throttle = std::clamp(pedal, 0.0f, 1.0f);
  in.brake = std::clamp(-pedal, 0.0f, 1.0f);
  in.handbrake = false;
  return to.Magnitude();
}

void Autopilot::Halt() {
  InputState& in = Input::State();
  in = {};
  in.handbrake = true;
}

namespace {

bool GiveUp(Narrator& n, const std::string& what, double seconds) {
  Input::State() = {};
  n.Say("demo: gave up " + what + " after " + std::to_string(static_cast<int>(seconds)) + " s");
  return false;
}

}  // namespace

bool WalkLeg(Narrator& n, GameObject& character, const Vector3& target, double seconds) {
  Autopilot::WalkTowards(character.transform, target);
  bool there = n.RunUntil(
      seconds, [&] { return Autopilot::WalkTowards(character.transform, target) <= AutopilotTuning::kArrive; });
  Input::State().moveX = Input::State().moveY = 0;
  return there || GiveUp(n, "walking to the police car", seconds);
}

bool DriveLeg(Narrator& n, GameObject& car, const std::function<Vector3()>& target, float speed, double seconds,
              const std::function<bool()>& arrived, const std::string& what) {
  auto* body = car.GetComponent<Rigidbody>();
  auto steer = [&] { Autopilot::DriveTowards(car.transform, body ? body->velocity : Vector3{}, target(), speed); };
  // RunUntil runs a frame before it first asks, so that frame needs its input now.
  steer();
  const double game = n.app().engine()->time().time;
  const auto wall = std::chrono::steady_clock::now();
  bool done = n.RunUntil(seconds, [&] {
    if (arrived()) return true;
    steer();
    return false;
  });
  n.driving.game += n.app().engine()->time().time - game;
  n.driving.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
  return done || GiveUp(n, what, seconds);
}

}  // namespace patrol::sim
