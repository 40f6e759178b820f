#pragma once
// A wheel's spring and damper: how hard it holds the chassis up, per kilogram of the car, from how far the spring
// is squeezed and how fast it is squeezed or let out.
#include <algorithm>

namespace patrol::physics {

struct Suspension {
  float restLength = 0.3f;          // metres from the mount to the wheel's centre, unloaded
  float travel = 0.4f;              // metres the wheel may move either way from rest
  float stiffness = 20;             // m/s^2 per metre squeezed
  float compressionDamping = 4.4f;  // m/s^2 per m/s while squeezing
  float reboundDamping = 2.3f;      // m/s^2 per m/s while letting out

  // The spring's length with the wheel's centre `reach` metres below its mount, within its travel.
  float LengthAt(float reach) const { return std::clamp(reach, restLength - travel, restLength + travel); }

  // The push along the ground's normal, in m/s^2 of the car: the spring at `length`, its mount moving at `rate`
  // m/s away from the ground (negative: towards it), with the spring at `lean` times the normal's slant (1 when
  // the spring stands square on the ground). A spring never pulls.
  float Push(float length, float rate, float lean) const {
    const float along = rate * lean;
    const float damping = along < 0 ? compressionDamping : reboundDamping;
    return std::max(0.0f, stiffness * (restLength - length) * lean - damping * along);
  }
};

}  // namespace patrol::physics
