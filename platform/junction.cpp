/*
 * Keeps one process-wide list of enabled junctions, which the enable and disable hooks edit and Of
 * filters by engine; each light is worked out from the given time alone, with no stored phase.
 */
#include "platform/junction.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace patrol {
namespace {

std::vector<Junction*>& Shown() {
  static std::vector<Junction*> junctions;
  return junctions;
}

}  // namespace

// Finds nothing if OnDisable already ran; otherwise it keeps a dangling pointer out of the list.
Junction::~Junction() { std::erase(Shown(), this); }
void Junction::OnEnable() { Shown().push_back(this); }
void Junction::OnDisable() { std::erase(Shown(), this); }

SignalLight Junction::LightFor(bool northSouth, double t) const {
  if (!lights) return SignalLight::Green;
  const double cycle = cycleSeconds();
  if (cycle <= 0) return SignalLight::Green;
  double at = std::fmod(t + cycleOffset, cycle);
  // fmod keeps the sign of its first argument, so a negative sum is moved up into the cycle.
  if (at < 0) at += cycle;
  const double half = cycle / 2;
  // The first half of the cycle belongs to the north-south road, the second to the east-west one.
  const bool ownHalf = northSouth ? at < half : at >= half;
  if (!ownHalf) return SignalLight::Red;
  // With the default times half is 14: at 25 the east-west road is 11 into its half, so amber.
  const double into = northSouth ? at : at - half;
  if (into < greenSeconds) return SignalLight::Green;
  if (into < greenSeconds + amberSeconds) return SignalLight::Amber;
  return SignalLight::Red;
}

bool Junction::Contains(const Vector3& point, float margin) const {
  const Vector3 c = transform().position();
  const float reach = halfSize + margin;
  return std::fabs(point.x - c.x) <= reach && std::fabs(point.z - c.z) <= reach;
}

std::vector<const Junction*> Junction::Of(const Engine& engine) {
  std::vector<const Junction*> out;
  for (const Junction* j : Shown())
    if (&j->gameObject().engine() == &engine) out.push_back(j);
  return out;
}

}  // namespace patrol
