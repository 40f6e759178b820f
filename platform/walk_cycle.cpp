#include "platform/walk_cycle.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace patrol {
namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kSettleRate = 6;   // how fast the swing follows the pace, per second
constexpr float kArmShare = 0.8f;  // the arms swing this much of the legs' angle
}  // namespace

void WalkCycle::Update() {
  Vector3 at = transform().position();
  Vector3 step = at - last_;
  step.y = 0;
  float dt = static_cast<float>(Engine::Get().time().deltaTime);
  float moved = placed_ ? step.Magnitude() : 0;
  last_ = at;
  placed_ = true;
  if (dt <= 0) return;
  float pace = std::min(moved / dt / fullPace, 1.0f);
  swing_ += (strideDegrees * pace - swing_) * std::min(kSettleRate * dt, 1.0f);
  phase_ = std::fmod(phase_ + moved / cycleLength * kTwoPi, kTwoPi);
  for (size_t i = 0; i < legs.size(); ++i) {
    float side = i % 2 == 0 ? 0 : kTwoPi / 2;
    float angle = swing_ * std::sin(phase_ + side);
    if (legs[i]) legs[i]->transform.localRotation = Quaternion::Euler(angle, 0, 0);
    if (i < arms.size() && arms[i]) arms[i]->transform.localRotation = Quaternion::Euler(-angle * kArmShare, 0, 0);
  }
}

}  // namespace patrol
