#include "platform/walk_cycle.h"

#include <algorithm>
#include <cmath>

#include "platform/animator.h"
#include "platform/engine.h"

namespace patrol {
namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kSettleRate = 6;   // how fast the swing follows the pace, per second
constexpr float kArmShare = 0.8f;  // the arms swing this much of the legs' angle
constexpr float kFallRate = 200;   // degrees a second as it falls
constexpr float kLying = 90;
constexpr float kLyingLift = 0.15f;
// Degrees of swing below which the figure has come to rest: the swing dies away towards 0 without reaching it.
constexpr float kAtRest = 1e-3f;  // metres its back lies above its feet, so that it lies on the ground
}  // namespace

// Turns every part of the figure about the feet, backwards round its own x axis, from where the parts stood.
void WalkCycle::Fall(float dt) {
  if (rest_.empty())
    for (const auto& child : gameObject().children())
      rest_.push_back({Ref<GameObject>(child.get()), child->transform.localPosition, child->transform.localRotation});
  if (fallen_ >= kLying) return;
  fallen_ = std::min(fallen_ + kFallRate * dt, kLying);
  Quaternion tip = Quaternion::Euler(-fallen_, 0, 0);
  Vector3 pivot{0, -feet, 0};
  Vector3 lift{0, kLyingLift * fallen_ / kLying, 0};
  for (const Rest& r : rest_) {
    if (!r.part) continue;
    r.part->transform.localPosition = pivot + tip * (r.position - pivot) + lift;
    r.part->transform.localRotation = tip * r.rotation;
  }
}

void WalkCycle::Update() {
  if (const auto* a = gameObject().GetComponent<Animator>(); a && a->GetBool("hit")) {
    Fall(static_cast<float>(Engine::Get().time().deltaTime));
    return;
  }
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
  if (std::fabs(swing_) < kAtRest) swing_ = 0;
  phase_ = std::fmod(phase_ + moved / cycleLength * kTwoPi, kTwoPi);
  for (size_t i = 0; i < legs.size(); ++i) {
    // A figure at rest swings by nothing whatever its phase: its limbs hang straight, with no sine or turn to work
    // out (the turn by a zero angle is the identity, to the bit).
    Quaternion leg = Quaternion::Identity(), arm = Quaternion::Identity();
    if (swing_ != 0) {
      float angle = swing_ * std::sin(phase_ + (i % 2 == 0 ? 0 : kTwoPi / 2));
      leg = Quaternion::Euler(angle, 0, 0);
      arm = Quaternion::Euler(-angle * kArmShare, 0, 0);
    }
    if (legs[i]) legs[i]->transform.localRotation = leg;
    if (i < arms.size() && arms[i]) arms[i]->transform.localRotation = arm;
  }
}

}  // namespace patrol
